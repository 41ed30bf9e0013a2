#include "util/process_signals.hpp"

#include <pthread.h>

#include <csignal>

#include "util/pending_files.hpp"

namespace rondo {

namespace {

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void end_by_signal(int number) {
  clean_up_pending_files();
  struct sigaction by_default {};
  by_default.sa_handler = SIG_DFL;
  sigemptyset(&by_default.sa_mask);
  ::sigaction(number, &by_default, nullptr);
  // Blocked while its handler runs: raised now, it ends the process once it is let through.
  ::raise(number);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, number);
  ::pthread_sigmask(SIG_UNBLOCK, &just_this, nullptr);
}

void set_disposition(int number, void (*handler)(int)) noexcept {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // A second signal of the three waits until the files are gone.
  for (const int other : ending_signals) {
    sigaddset(&action.sa_mask, other);
  }
  ::sigaction(number, &action, nullptr);
}

}  // namespace

void prepare_process_signals() noexcept {
  set_disposition(SIGXFSZ, SIG_IGN);
  set_disposition(SIGPIPE, SIG_IGN);
  for (const int number : ending_signals) {
    struct sigaction current {};
    if (::sigaction(number, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
      set_disposition(number, end_by_signal);
    }
  }
}

}  // namespace rondo
