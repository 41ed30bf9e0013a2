#pragma once

namespace rondo {

// Makes a fault in any thread (an access violation, an illegal instruction) end the process at
// once with the fault's own code as its status, even one met while the process ends, so that a
// run that crashed is never taken for one that succeeded. A POSIX system ends such a process by
// the fault's signal already. Windows hands an unhandled fault to the debugger it is told to
// start, and the one of wine ends the process with status 0 as often as not. Called once, first.
void end_faults_with_their_code() noexcept;

}  // namespace rondo
