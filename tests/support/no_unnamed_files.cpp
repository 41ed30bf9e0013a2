// Loaded ahead of a program (LD_PRELOAD), this makes every open with O_TMPFILE fail as a file
// system without unnamed files does (EOPNOTSUPP), so that the program writes aside under a
// hidden name, which only its own clean-up removes when a signal ends it. Everything else goes
// through to the C library unchanged.

#include <dlfcn.h>
#include <fcntl.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>

namespace {

bool unnamed(int flags) {
  return (flags & O_TMPFILE) == O_TMPFILE;
}

// The mode is there only when the flags ask for one.
mode_t mode_of(int flags, va_list arguments) {
  return (flags & O_CREAT) != 0 || unnamed(flags) ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

using open_function = int (*)(const char*, int, ...);
using openat_function = int (*)(int, const char*, int, ...);

// The C library's own function, looked up on first use; a race only looks it up twice.
template <typename Function>
Function next(std::atomic<Function>& found, const char* name) {
  Function function = found.load(std::memory_order_relaxed);
  if (function == nullptr) {
    function = reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
    found.store(function, std::memory_order_relaxed);
  }
  return function;
}

std::atomic<open_function> real_open{nullptr};
std::atomic<openat_function> real_openat{nullptr};

int refused() {
  errno = EOPNOTSUPP;
  return -1;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = mode_of(flags, arguments);
  va_end(arguments);
  return unnamed(flags) ? refused() : next(real_open, "open")(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = mode_of(flags, arguments);
  va_end(arguments);
  return unnamed(flags) ? refused() : next(real_openat, "openat")(folder, path, flags, mode);
}

// With 64-bit file offsets the two are one function.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));
int openat64(int folder, const char* path, int flags, ...) __attribute__((alias("openat")));

}  // extern "C"
