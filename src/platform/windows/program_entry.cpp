// The main of every program: the command line comes in UTF-16 and goes on in UTF-8.
#include <string>
#include <string_view>
#include <vector>

#include "platform/program_main.hpp"
#include "text/wide_text.hpp"

int wmain(int argc, wchar_t* argv[]) {
  rondo::make_process_safe();
  const std::vector<std::string> utf8 = rondo::utf8_arguments(argc, argv);
  const std::vector<std::string_view> arguments(utf8.begin(), utf8.end());
  return rondo::program_main(arguments);
}
