// A program that faults in one of several threads while the others run, as a worker of kvxprep
// would, with the fault handling of the programs in place. The test of that handling runs it.

#include <chrono>
#include <thread>
#include <vector>

#include "platform/process_faults.hpp"

int main() {
  rondo::end_faults_with_their_code();
  std::vector<std::jthread> threads;
  for (int i = 0; i < 15; ++i) {
    threads.emplace_back([i] {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (i == 7) {
        __builtin_trap();
      }
    });
  }
  return 0;
}
