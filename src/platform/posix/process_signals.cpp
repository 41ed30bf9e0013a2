#include "platform/process_signals.hpp"

#include <pthread.h>
#include <unistd.h>

#include <csignal>

#include "platform/pending_files.hpp"
#include "platform/process_start.hpp"

namespace rondo {

namespace {

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

// The ending signals the process takes: those its caller did not ignore.
sigset_t taken_signals;

// A signal arrives as an ordinary event here, so the cleaning may take the registry's lock:
// no worker is ever stopped half-way through a change to it.
extern "C" void* take_ending_signals(void*) {
  int number = 0;
  while (::sigwait(&taken_signals, &number) != 0) {
  }
  clean_up_pending_files();
  struct sigaction by_default {};
  by_default.sa_handler = SIG_DFL;
  sigemptyset(&by_default.sa_mask);
  ::sigaction(number, &by_default, nullptr);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, number);
  ::pthread_sigmask(SIG_UNBLOCK, &just_this, nullptr);
  ::raise(number);
  // Not reached: the signal's default action ends the process.
  ::_exit(128 + number);
}

void ignore(int number) noexcept {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  ::sigaction(number, &action, nullptr);
}

}  // namespace

void prepare_process_signals() noexcept {
  ignore(SIGXFSZ);
  ignore(SIGPIPE);
  sigemptyset(&taken_signals);
  for (const int number : ending_signals) {
    struct sigaction current {};
    if (::sigaction(number, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
      sigaddset(&taken_signals, number);
    }
  }
  // Blocked before any thread starts, so that every thread has them blocked from its start.
  ::pthread_sigmask(SIG_BLOCK, &taken_signals, nullptr);
  pthread_attr_t attributes;
  pthread_t thread;
  if (::pthread_attr_init(&attributes) != 0 ||
      ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) != 0 ||
      ::pthread_create(&thread, &attributes, take_ending_signals, nullptr) != 0) {
    end_before_start(start_failure::signal_thread);
  }
  ::pthread_attr_destroy(&attributes);
}

}  // namespace rondo
