#include "platform/windows/file_identity.hpp"

#include <io.h>

#include "platform/windows/system_name.hpp"

namespace rondo {

file_identity identity_of(const BY_HANDLE_FILE_INFORMATION& information) noexcept {
  return file_identity{
      information.dwVolumeSerialNumber,
      (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

std::optional<file_identity> identify(int descriptor) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
  BY_HANDLE_FILE_INFORMATION information{};
  if (handle == INVALID_HANDLE_VALUE || ::GetFileInformationByHandle(handle, &information) == 0) {
    return std::nullopt;
  }
  return identity_of(information);
}

std::optional<file_identity> identify(std::FILE* stream) {
  return identify(::_fileno(stream));
}

// Opened for its attributes alone, sharing everything, so that no other program is disturbed;
// a folder opens only with backup semantics.
std::optional<file_identity> identify_named(const std::string& name) {
  return identify_system_name(system_name(name));
}

std::optional<file_identity> identify_system_name(const std::wstring& name) {
  const HANDLE handle = ::CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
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
  return identity_of(information);
}

}  // namespace rondo
