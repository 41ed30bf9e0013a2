#include "util/program_main.hpp"

#include <string>
#include <vector>

#include "util/process_faults.hpp"
#include "util/standard_descriptors.hpp"
#include "util/wide_text.hpp"

#ifdef _WIN32
int wmain(int argc, wchar_t* argv[]) {
  rondo::end_faults_with_their_code();
  rondo::open_missing_standard_descriptors();
  const std::vector<std::string> utf8 = rondo::utf8_arguments(argc, argv);
  const std::vector<std::string_view> arguments(utf8.begin(), utf8.end());
  return rondo::program_main(arguments);
}
#else
int main(int argc, char* argv[]) {
  rondo::end_faults_with_their_code();
  rondo::open_missing_standard_descriptors();
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return rondo::program_main(arguments);
}
#endif
