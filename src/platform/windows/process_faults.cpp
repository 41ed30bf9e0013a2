#include "platform/process_faults.hpp"

#include <windows.h>

namespace rondo {

namespace {

// The filter that was there before: the C runtime's, which resumes the exceptions that carry a
// C++ throw through the system's unwinder and passes faults to the handlers of signal().
LPTOP_LEVEL_EXCEPTION_FILTER previous_filter = nullptr;

// Runs in the thread that faulted, with the heap in whatever state the fault left it: it
// allocates nothing and calls nothing that could.
LONG WINAPI end_with_fault(EXCEPTION_POINTERS* fault) {
  if (previous_filter != nullptr) {
    const LONG action = previous_filter(fault);
    if (action != EXCEPTION_CONTINUE_SEARCH) {
      return action;
    }
  }
  ::TerminateProcess(::GetCurrentProcess(), fault->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void end_faults_with_their_code() noexcept {
  previous_filter = ::SetUnhandledExceptionFilter(end_with_fault);
}

}  // namespace rondo
