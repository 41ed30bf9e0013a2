#pragma once

namespace rondo {

// The first call of every program, before it opens anything: the standard descriptors are made
// safe (see standard_descriptors.hpp), then the signals are prepared (process_signals.hpp).
void prepare_process() noexcept;

enum class start_failure { no_null_device, signal_thread };

// Ends a process that cannot start safely, with a message on standard error (where there is
// one) and status 1.
[[noreturn]] void end_before_start(start_failure why) noexcept;

}  // namespace rondo
