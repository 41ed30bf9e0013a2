#pragma once

namespace rondo {

// Sets the signal dispositions of a program that writes files, once, before any other thread
// starts: SIGINT, SIGTERM and SIGHUP remove the files still being written and then end the
// process by the same signal (one that the caller had set to be ignored, as nohup does, stays
// ignored); SIGXFSZ and SIGPIPE are ignored, so that a write past the file size limit and a
// message to a closed pipe fail as calls, and the run reports them or goes on. The three are
// blocked in every thread and taken by one thread of their own; where that thread cannot start,
// the process ends with a message and status 1 before anything is written. On Windows, Ctrl-C
// and Ctrl-Break remove those files and end the process with STATUS_CONTROL_C_EXIT.
void prepare_process_signals() noexcept;

}  // namespace rondo
