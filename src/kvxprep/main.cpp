#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "kvxprep/run_kvxprep.hpp"
#include "util/memory_reuse.hpp"
#include "util/process_signals.hpp"
#include "util/wide_text.hpp"

#ifdef _WIN32
int wmain(int argc, wchar_t* argv[]) {
  rondo::prepare_process_signals();
  rondo::keep_freed_memory_for_reuse();
  const std::vector<std::string> utf8 = rondo::utf8_arguments(argc, argv);
  const std::vector<std::string_view> arguments(utf8.begin(), utf8.end());
  return rondo::run_kvxprep(arguments, stdout, stderr);
}
#else
int main(int argc, char* argv[]) {
  rondo::prepare_process_signals();
  rondo::keep_freed_memory_for_reuse();
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return rondo::run_kvxprep(arguments, stdout, stderr);
}
#endif
