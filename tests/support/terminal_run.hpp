#pragma once

// Runs a program with its standard error on a pseudo-terminal, as a user's shell does, or on a
// pipe, as a script does: for what a program says only to a terminal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace rondo::test {

struct run_result {
  std::string out;
  std::string err;
  int status = -1;
};

// Everything a descriptor gives until its writers are gone, or, for a terminal that this
// process holds open too, until it stays quiet.
inline std::string drain_output(int descriptor, bool terminal) {
  std::string text;
  char block[4096];
  for (;;) {
    if (terminal) {
      pollfd ready{descriptor, POLLIN, 0};
      if (::poll(&ready, 1, 200) <= 0) {
        break;
      }
    }
    const ssize_t got = ::read(descriptor, block, sizeof block);
    if (got <= 0) {
      break;
    }
    text.append(block, static_cast<std::size_t>(got));
  }
  return text;
}

// A program in the folder, with the environment given on top of the C locale, its standard
// error on a raw pseudo-terminal or on a pipe.
inline run_result run_with_error_on(
    const char* program, const std::filesystem::path& folder, const std::vector<std::string>& args,
    const std::vector<std::pair<std::string, std::string>>& environment, bool error_on_terminal) {
  int out_pipe[2];
  int err_pipe[2];
  if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) {
    ADD_FAILURE() << "no pipe";
    return {};
  }
  int master = -1;
  int slave = -1;
  if (error_on_terminal) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
      ADD_FAILURE() << "no pseudo-terminal";
      return {};
    }
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out_pipe[1], STDOUT_FILENO);
    ::dup2(error_on_terminal ? slave : err_pipe[1], STDERR_FILENO);
    if (::chdir(folder.c_str()) != 0) {
      ::_exit(126);
    }
    ::setenv("LC_ALL", "C", 1);
    for (const auto& [name, value] : environment) {
      ::setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& arg : args) {
      argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    ::execv(program, argv.data());
    ::_exit(127);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  run_result result;
  result.out = drain_output(out_pipe[0], false);
  int status = 0;
  ::waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.err = error_on_terminal ? drain_output(master, true) : drain_output(err_pipe[0], false);
  for (const int descriptor : {out_pipe[0], err_pipe[0], master, slave}) {
    if (descriptor >= 0) {
      ::close(descriptor);
    }
  }
  return result;
}

}  // namespace rondo::test
