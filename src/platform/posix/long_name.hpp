#pragma once

#include <sys/stat.h>

#include <string>

#include "base/failure.hpp"

// A name as long as a folder tree is deep: the system takes at most PATH_MAX bytes in one call,
// so a longer name is followed one folder at a time, each opened relative to the one before,
// as the system itself would follow it.
namespace rondo::long_name {

// As ::open(name, flags); -1 with errno set where it fails.
int open(const std::string& name, int flags);

// As ::stat(name, &status); false with errno set where it fails.
bool stat(const std::string& name, struct stat& status);

// The cause of a failed open or read, by errno, in the words the messages have for it. A socket
// does not open at all (ENXIO), where a FIFO or a device opens: it is no regular file either.
input_cause input_cause_of(int error);

}  // namespace rondo::long_name
