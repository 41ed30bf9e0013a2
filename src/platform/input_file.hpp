#pragma once

// The operating system's side of an input_stream: the calls on the descriptor of a file that is
// being read, one set per system.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace rondo::input_file {

// Reads up to count bytes; 0 at the end of the file and after a read error, as a C stream
// would see it, with failed set for the error.
std::size_t read_some(int descriptor, std::uint8_t* into, std::size_t count, bool& failed);

// Moves to the given offset from the start of the file.
bool seek(int descriptor, std::uint64_t offset);

// The file's length as it is now; none when the system does not tell.
std::optional<std::uint64_t> length(int descriptor);

void close(int descriptor);

// The descriptor of the named regular file, opened for reading. Anything else is reported as
// the input not found, with its cause.
int open_regular(const std::string& name);

}  // namespace rondo::input_file
