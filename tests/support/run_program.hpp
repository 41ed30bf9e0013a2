#pragma once

// Runs a program in a directory, as a user's shell would, and captures what it writes and how it
// ends.

#ifdef _WIN32
#include "support/run_program_windows.hpp"
#else

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace rondo::test {

using file_size = rlim_t;
inline constexpr file_size no_file_size_limit = RLIM_INFINITY;

struct program_result {
  int exit_status = -1;  // as a shell reports it: the exit code, or 128 + the ending signal
  std::string out;
  std::string err;
};

inline constexpr unsigned closed_input = 1U << STDIN_FILENO;
inline constexpr unsigned closed_output = 1U << STDOUT_FILENO;
inline constexpr unsigned closed_error = 1U << STDERR_FILENO;

// How a run is disturbed, the way a user or the system may do it.
struct run_conditions {
  // A signal sent once the file the program writes has grown past its first block.
  int interrupt = 0;
  bool closed_stdout = false;  // standard output is a pipe whose reader is gone from the start
  bool unprivileged = false;   // as the user nobody where the tests run as root
  // The standard descriptors closed when the program starts, as `2>&-` leaves them: bit d for
  // descriptor d (closed_input, closed_output, closed_error).
  unsigned closed = 0;
  // At most this many processes and threads (ulimit -u). The program then runs as a user id of
  // its own, whose processes are only this run's, so that the limit means the same wherever the
  // tests run; only root can do that.
  rlim_t process_limit = RLIM_INFINITY;
  // A library loaded ahead of every other (LD_PRELOAD) that makes the system fail as asked.
  std::string preload = {};
};

struct run_options {
  std::filesystem::path directory = ".";
  rlim_t file_size_limit = RLIM_INFINITY;
  // Variables changed from the test's own environment: set to a value, or removed (none).
  std::map<std::string, std::optional<std::string>> environment = {};
  run_conditions conditions = {};
  // Standard error, or standard output, on a raw pseudo-terminal of its own, as in a user's
  // shell, instead of a pipe: for what a program says only to a terminal.
  bool error_on_terminal = false;
  bool output_on_terminal = false;
};

// The test's environment with the changes made, as execve takes it.
inline std::vector<std::string> environment_with(
    const std::map<std::string, std::optional<std::string>>& changes) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (!changes.contains(text.substr(0, text.find('=')))) {
      entries.push_back(text);
    }
  }
  for (const auto& [name, value] : changes) {
    if (value) {
      entries.push_back(name + "=" + *value);
    }
  }
  return entries;
}

// A raw pseudo-terminal: the end this process reads, and the end the program writes to; both -1
// when none could be opened.
struct terminal_ends {
  int reader = -1;
  int writer = -1;
};

inline terminal_ends raw_terminal() {
  const int reader = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  char name[128];
  if (reader < 0 || ::grantpt(reader) != 0 || ::unlockpt(reader) != 0 ||
      ::ptsname_r(reader, name, sizeof name) != 0) {
    if (reader >= 0) {
      ::close(reader);
    }
    return {};
  }
  const int writer = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios raw{};
  if (writer < 0 || ::tcgetattr(writer, &raw) != 0) {
    ::close(reader);
    if (writer >= 0) {
      ::close(writer);
    }
    return {};
  }
  ::cfmakeraw(&raw);
  ::tcsetattr(writer, TCSANOW, &raw);
  return terminal_ends{reader, writer};
}

// Everything a pipe or a terminal gives until its writers are gone: a terminal whose other end
// is closed reads what is left and then fails.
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

struct user_ids {
  uid_t user;
  gid_t group;
};

// The user nobody, when this process is root and so passes every permission check.
inline std::optional<user_ids> unprivileged_user() {
  if (::geteuid() != 0) {
    return std::nullopt;
  }
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> text(4096);
  if (::getpwnam_r("nobody", &entry, text.data(), text.size(), &found) != 0 || found == nullptr) {
    return std::nullopt;
  }
  return user_ids{found->pw_uid, found->pw_gid};
}

// A user id that no account has, one for each test process.
inline user_ids user_of_its_own() {
  return {static_cast<uid_t>(200000 + ::getpid() % 100000), static_cast<gid_t>(65534)};
}

// Whether every folder on the way to this one lets others through: else the user nobody cannot
// reach what lies in it, as when the tree is cloned below /root.
inline bool others_may_enter(const std::filesystem::path& folder) {
  std::error_code error;
  for (std::filesystem::path at = std::filesystem::weakly_canonical(folder, error);;
       at = at.parent_path()) {
    struct stat status {};
    if (::stat(at.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0) {
      return false;
    }
    if (at == at.root_path() || at.empty()) {
      return true;
    }
  }
}

// Runs as the user nobody start a copy of the program in a folder of mode 0755 in the system's
// temporary folder: the build folder itself may lie where nobody cannot enter. One copy per
// program and test process, removed when the process ends.
class programs_for_others {
 public:
  static std::string copy_of(const std::string& program) {
    static programs_for_others copies;
    const std::lock_guard<std::mutex> lock(copies.mutex_);
    if (copies.folder_.empty()) {
      std::string pattern =
          (std::filesystem::temp_directory_path() / "rondo-programs-XXXXXX").string();
      if (::mkdtemp(pattern.data()) == nullptr) {
        return program;
      }
      copies.folder_ = pattern;
      std::filesystem::permissions(copies.folder_, std::filesystem::perms(0755));
    }
    const std::filesystem::path copy = copies.folder_ / std::filesystem::path(program).filename();
    std::error_code error;
    std::filesystem::copy_file(program, copy, std::filesystem::copy_options::skip_existing, error);
    std::filesystem::permissions(copy, std::filesystem::perms(0755), error);
    return error ? program : copy.string();
  }

  programs_for_others(const programs_for_others&) = delete;
  programs_for_others& operator=(const programs_for_others&) = delete;

 private:
  programs_for_others() = default;
  ~programs_for_others() {
    std::error_code ignored;
    if (!folder_.empty()) {
      std::filesystem::remove_all(folder_, ignored);
    }
  }

  std::mutex mutex_;
  std::filesystem::path folder_;
};

// Whether the process has a regular file below the folder open for writing that holds at least
// size bytes: the output, written aside or in place, whatever its name. Descriptors to anything
// else, such as a log the test itself was given, never count.
inline bool writes_a_file_of(pid_t process, off_t size, const std::string& folder) {
  const std::filesystem::path open_files = "/proc/" + std::to_string(process) + "/fd";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(open_files, error)) {
    struct stat status {};
    if (::stat(entry.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size < size) {
      continue;
    }
    // An unnamed file shows as "FOLDER/#INODE (deleted)", a hidden one by its own name.
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (error || !target.starts_with(folder + "/")) {
      continue;
    }
    std::ifstream info(open_files.parent_path() / "fdinfo" / entry.path().filename());
    std::string key;
    unsigned long flags = 0;
    while (info >> key && key != "flags:") {
    }
    if (info >> std::oct >> flags && (flags & O_ACCMODE) == O_WRONLY) {
      return true;
    }
  }
  return false;
}

// The variables a preloaded library needs beside the test's own changes. The address sanitizer
// wants its own library first in line unless told otherwise.
inline std::map<std::string, std::optional<std::string>> with_preload(
    std::map<std::string, std::optional<std::string>> changes, const std::string& library) {
  if (library.empty()) {
    return changes;
  }
  changes["LD_PRELOAD"] = library;
  const char* const sanitizer = std::getenv("ASAN_OPTIONS");
  std::string options = sanitizer != nullptr ? sanitizer : "";
  changes["ASAN_OPTIONS"] = options + (options.empty() ? "" : ":") + "verify_asan_link_order=0";
  return changes;
}

// Every descriptor above 2 closed in the child, whatever the test process was given by whoever
// started it. Async-signal-safe: close_range, or closing one by one up to the limit read before
// the fork.
inline void close_inherited_descriptors(int most_descriptors) noexcept {
  if (::close_range(3, ~0U, 0) == 0) {
    return;
  }
  for (int descriptor = 3; descriptor < most_descriptors; ++descriptor) {
    ::close(descriptor);
  }
}

inline int descriptor_limit() {
  rlimit open_files{};
  constexpr rlim_t most_tried = 1 << 16;
  if (::getrlimit(RLIMIT_NOFILE, &open_files) != 0 || open_files.rlim_cur > most_tried) {
    return static_cast<int>(most_tried);
  }
  return static_cast<int>(open_files.rlim_cur);
}

inline program_result run_program(const std::string& given_program,
                                  const std::vector<std::string>& args,
                                  const run_options& options = {}) {
  // Everything the child needs is made before the fork: the tests run programs from several
  // threads, and only async-signal-safe calls are allowed between fork and exec.
  const run_conditions& how = options.conditions;
  const bool limited = how.process_limit != RLIM_INFINITY;
  const std::optional<user_ids> nobody = how.unprivileged ? unprivileged_user() : std::nullopt;
  const bool drop = limited || nobody.has_value();
  const user_ids drop_to = limited ? user_of_its_own() : nobody.value_or(user_ids{0, 0});
  const rlimit processes{how.process_limit, how.process_limit};
  const std::string program = drop ? programs_for_others::copy_of(given_program) : given_program;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  std::vector<std::string> environment =
      environment_with(with_preload(options.environment, how.preload));
  std::vector<char*> envp;
  for (std::string& entry : environment) {
    envp.push_back(entry.data());
  }
  envp.push_back(nullptr);
  const rlimit limit{options.file_size_limit, options.file_size_limit};
  const int most_descriptors = descriptor_limit();
  std::error_code no_folder;
  const std::string folder =
      std::filesystem::weakly_canonical(std::filesystem::absolute(options.directory), no_folder)
          .string();
  int out_pipe[2];
  int err_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0) {
    return {};
  }
  const terminal_ends terminal = options.error_on_terminal ? raw_terminal() : terminal_ends{};
  const terminal_ends out_terminal = options.output_on_terminal ? raw_terminal() : terminal_ends{};
  if ((options.error_on_terminal && terminal.reader < 0) ||
      (options.output_on_terminal && out_terminal.reader < 0)) {
    return {};
  }
  if (how.closed_stdout) {
    ::close(out_pipe[0]);
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(options.output_on_terminal ? out_terminal.writer : out_pipe[1], STDOUT_FILENO);
    ::dup2(options.error_on_terminal ? terminal.writer : err_pipe[1], STDERR_FILENO);
    close_inherited_descriptors(most_descriptors);
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
      if ((how.closed & (1U << descriptor)) != 0) {
        ::close(descriptor);
      }
    }
    // A shell starts a program with these at their defaults and nothing blocked, whatever the
    // test process has set for itself.
    struct sigaction by_default {};
    by_default.sa_handler = SIG_DFL;
    for (const int number : {SIGPIPE, SIGXFSZ, SIGINT, SIGTERM, SIGHUP}) {
      ::sigaction(number, &by_default, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (::chdir(options.directory.c_str()) != 0) {
      ::_exit(127);
    }
    if (options.file_size_limit != RLIM_INFINITY) {
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (limited && ::setrlimit(RLIMIT_NPROC, &processes) != 0) {
      ::_exit(126);
    }
    if (drop && (::setgroups(0, nullptr) != 0 || ::setgid(drop_to.group) != 0 ||
                 ::setuid(drop_to.user) != 0)) {
      ::_exit(126);
    }
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  if (options.error_on_terminal) {
    ::close(terminal.writer);
    ::close(err_pipe[0]);
  }
  if (options.output_on_terminal) {
    ::close(out_terminal.writer);
    ::close(out_pipe[0]);
  }
  const int err_reader_end = options.error_on_terminal ? terminal.reader : err_pipe[0];
  const int out_reader_end = options.output_on_terminal ? out_terminal.reader : out_pipe[0];
  std::atomic<bool> ended{false};
  std::thread interrupter;
  if (how.interrupt != 0) {
    interrupter = std::thread([&] {
      constexpr off_t first_block = off_t{1} << 20;
      while (!ended) {
        if (writes_a_file_of(child, first_block, folder)) {
          ::kill(child, how.interrupt);
          return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
  }
  program_result result;
  std::thread err_reader([&] { result.err = drain(err_reader_end); });
  if (!how.closed_stdout) {
    result.out = drain(out_reader_end);
  }
  err_reader.join();
  // Waited for, but not reaped before the interrupter has stopped looking at it.
  siginfo_t end{};
  ::waitid(P_PID, static_cast<id_t>(child), &end, WEXITED | WNOWAIT);
  ended = true;
  if (interrupter.joinable()) {
    interrupter.join();
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  result.exit_status = WIFEXITED(status)     ? WEXITSTATUS(status)
                       : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                             : -1;
  return result;
}

}  // namespace rondo::test

#endif
