#pragma once

// Runs a program in a directory and captures what it writes and how it ends.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace rondo::test {

struct program_result {
  int exit_status = -1;  // -1 when the program did not exit normally
  std::string out;
  std::string err;
};

struct run_options {
  std::filesystem::path directory = ".";
  // A file size limit for the program, with SIGXFSZ ignored so that writes fail instead.
  rlim_t file_size_limit = RLIM_INFINITY;
  // NAME=value entries set for the program on top of the test's own environment.
  std::vector<std::string> environment = {};
};

inline std::string drain(int descriptor) {
  std::string text;
  char block[4096];
  ssize_t got = 0;
  while ((got = ::read(descriptor, block, sizeof block)) > 0) {
    text.append(block, static_cast<std::size_t>(got));
  }
  ::close(descriptor);
  return text;
}

inline program_result run_program(const std::string& program, const std::vector<std::string>& args,
                                  const run_options& options = {}) {
  // Everything the child needs is made before the fork: the tests run programs from several
  // threads, and only async-signal-safe calls are allowed between fork and exec.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view name(*entry, std::string_view(*entry).find('='));
    const bool overridden = std::ranges::any_of(options.environment, [&](const std::string& e) {
      return e.starts_with(name) && e.size() > name.size() && e[name.size()] == '=';
    });
    if (!overridden) {
      environment.emplace_back(*entry);
    }
  }
  environment.insert(environment.end(), options.environment.begin(), options.environment.end());
  std::vector<char*> envp;
  for (std::string& entry : environment) {
    envp.push_back(entry.data());
  }
  envp.push_back(nullptr);
  const rlimit limit{options.file_size_limit, options.file_size_limit};
  int out_pipe[2];
  int err_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0) {
    return {};
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out_pipe[1], STDOUT_FILENO);
    ::dup2(err_pipe[1], STDERR_FILENO);
    if (::chdir(options.directory.c_str()) != 0) {
      ::_exit(127);
    }
    if (options.file_size_limit != RLIM_INFINITY) {
      std::signal(SIGXFSZ, SIG_IGN);
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  program_result result;
  std::thread err_reader([&] { result.err = drain(err_pipe[0]); });
  result.out = drain(out_pipe[0]);
  err_reader.join();
  int status = 0;
  ::waitpid(child, &status, 0);
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace rondo::test
