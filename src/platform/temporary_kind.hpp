#pragma once

namespace rondo {

// How the file written aside comes to be: unnamed where the file system allows it (then even
// SIGKILL leaves nothing behind), or under a hidden name beside the target from the start.
// Windows has no unnamed files: there every output is written under a hidden name.
enum class temporary_kind { unnamed, named };

}  // namespace rondo
