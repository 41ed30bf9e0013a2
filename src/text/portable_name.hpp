#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rondo {

// The longest own name that every file system takes is 255 UTF-16 units (NTFS, exFAT, FAT's
// long names) or 255 bytes (ext4, APFS); a name of at most this many UTF-8 bytes fits both.
inline constexpr std::size_t portable_name_bytes = 255;

// A file's own name made from any bytes (a name a bank gives its sample) so that every file
// system takes it and it still reads as it did: each character that one of them refuses in a
// name (/ \ : * ? " < > |, control characters, bytes that are no UTF-8) becomes "_"; the dots
// and spaces that Windows drops from a name's end are dropped; a name that Windows keeps for a
// device (CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, in any case and with any extension)
// gets "_" behind its first part; and the name is cut, at a character's end, to `most_bytes`.
// Empty stays empty.
std::string portable_file_name(std::string_view name, std::size_t most_bytes = portable_name_bytes);

}  // namespace rondo
