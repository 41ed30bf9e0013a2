#pragma once

#include <span>
#include <string_view>

namespace rondo {

// The entry point that each program's main.cpp defines. The one main of all programs (wmain on
// Windows, where the command line comes in UTF-16) hands it the arguments behind the program's
// name, in UTF-8 on Windows and as their bytes elsewhere; what it returns is the exit status.
// Before it, a fault is made to end the process with its own code (process_faults.hpp) and a
// closed standard descriptor is opened on the null device (standard_descriptors.hpp).
int program_main(std::span<const std::string_view> arguments);

// What the main of each system does first, before it reads its arguments: a fault is made to
// end the process with its own code and a closed standard descriptor is opened on the null
// device.
void make_process_safe() noexcept;

}  // namespace rondo
