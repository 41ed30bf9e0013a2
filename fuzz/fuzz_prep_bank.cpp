// Drives one whole kvxprep run per input over a SoundFont bank (the reader, each sample read from
// the bank by seeking, the conversion and the bank's folder of outputs) in a private folder, and
// checks what a run promises about a bank:
// - the bank is never changed;
// - the run ends with 0 or 1, and a failure says why;
// - whatever is written is a whole .kvx file in the bank's folder, named "NNNN NAME.kvx": a bank
//   that cannot be read, or a sample that fails, leaves nothing half-written.
//
// Input layout: the first byte chooses the options, the rest is the bank.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_workspace.hpp"
#include "kvx/kvx_inspection.hpp"
#include "kvxprep/run_kvxprep.hpp"

namespace {

using namespace rondo::fuzz;

// The copy at the bank's own rate, a conversion with a loop, one gain for the set, and the plan.
const std::array<std::vector<std::string_view>, 4> option_sets{{
    {},
    {"-r", "11025"},
    {"--normalize=set", "-b", "8"},
    {"-n"},
}};

// What the run printed on its diagnostics.
struct captured {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* file = open_memstream(&text, &size);

  captured() { require(file != nullptr, "a memory stream opens"); }
  ~captured() { std::free(text); }
  captured(const captured&) = delete;
  captured& operator=(const captured&) = delete;

  std::size_t close() {
    std::fclose(file);
    file = nullptr;
    return size;
  }
};

bool sample_file_name(const std::string& name) {
  return name.size() >= 8 &&
         std::all_of(name.begin(), name.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }) &&
         name.ends_with(".kvx");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static workspace space;
  if (size == 0) {
    return 0;
  }
  const std::vector<std::string_view>& options = option_sets[data[0] % option_sets.size()];
  const std::span<const std::uint8_t> bank(data + 1, size - 1);
  const fs::path input = space.dir / "in.sf2";
  const fs::path folder = space.dir / "in";
  fs::remove_all(folder);
  write_file(input, bank);

  const std::string input_name = input.string();
  std::vector<std::string_view> arguments = options;
  arguments.insert(arguments.end(), {"-q", "-j", "1"});
  arguments.push_back(input_name);
  captured diagnostics;
  const int status = rondo::run_kvxprep(arguments, space.console, diagnostics.file);
  const std::size_t said = diagnostics.close();

  require(std::ranges::equal(read_file(input), bank), "the bank is unchanged");
  require(status == 0 || status == 1, "a bank's run ends with 0 or 1");
  require(status == 0 || said > 0, "a failure has a message");
  std::size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(space.dir)) {
    ++entries;
    require(entry.path() == input || entry.path() == folder, "outputs stay in the bank's folder");
  }
  require(entries <= 2, "nothing but the bank and its folder");
  if (!fs::exists(folder)) {
    return 0;
  }
  require(options != option_sets[3], "a dry run writes nothing");
  for (const auto& entry : fs::directory_iterator(folder)) {
    require(sample_file_name(entry.path().filename().string()),
            "an output is named by its sample's number");
    const bytes made = read_file(entry.path());
    const rondo::kvx_summary summary = rondo::inspect_kvx(
        std::span(made).first(std::min<std::size_t>(made.size(), 256)), made.size());
    require(summary.valid(), "the .kvx header holds together");
    require(made.size() == 256 + summary.body_length, "the .kvx is 256 + data bytes");
  }
  return 0;
}
