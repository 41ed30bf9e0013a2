#include "util/file_identity.hpp"

#include <io.h>
#include <windows.h>

namespace rondo {

std::optional<file_identity> identify(int descriptor) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
  BY_HANDLE_FILE_INFORMATION information{};
  if (handle == INVALID_HANDLE_VALUE || ::GetFileInformationByHandle(handle, &information) == 0) {
    return std::nullopt;
  }
  return file_identity{
      information.dwVolumeSerialNumber,
      (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

}  // namespace rondo
