#include "util/path_identity.hpp"

#include <windows.h>

#include "util/wide_text.hpp"

namespace rondo {

std::optional<file_identity> identity_at(const std::string& name) {
  // Attributes alone, shared every way, so that looking at a file never keeps another program
  // from it; the backup flag lets a folder open too.
  const std::wstring wide_name = utf16_of<wchar_t>(name);
  const HANDLE handle = ::CreateFileW(wide_name.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return std::nullopt;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = ::GetFileInformationByHandle(handle, &information) != 0;
  ::CloseHandle(handle);
  if (!known) {
    return std::nullopt;
  }
  return file_identity{
      information.dwVolumeSerialNumber,
      (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

}  // namespace rondo
