#pragma once

namespace rondo {

enum class start_failure { no_null_device, signal_thread };

// Ends a process that cannot start safely, before it has opened or written anything: with a
// message on standard error (where there is one) and status 1.
[[noreturn]] void end_before_start(start_failure why) noexcept;

}  // namespace rondo
