#include "util/windows/file_identity.hpp"

#include <io.h>

namespace rondo {

file_identity identity_of(const BY_HANDLE_FILE_INFORMATION& information) noexcept {
  // The index arrives in halves: high 1 and low 2 give 0x100000002. The high half is widened
  // first, since a 32-bit value cannot be shifted by 32.
  return file_identity{
      information.dwVolumeSerialNumber,
      (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

std::optional<file_identity> identify(int descriptor) {
  // The descriptor still owns this handle, so it is not closed here, unlike the one identify_named
  // opens.
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
  BY_HANDLE_FILE_INFORMATION information{};
  if (handle == INVALID_HANDLE_VALUE || ::GetFileInformationByHandle(handle, &information) == 0) {
    return std::nullopt;
  }
  return identity_of(information);
}

}  // namespace rondo
