// Drives one whole kvxprep run per input (command line, the sound file through libsndfile, the
// plan, the conversion and the output) on a real file in a private folder, and checks what a
// run promises to a user who has only the one copy of a sample:
// - a failure says why, ends with status 1 and leaves nothing behind;
// - a success leaves exactly one output: a .kvx of 256 + data bytes whose header holds together
//   (or, with --wave, a RIFF WAVE file);
// - the input is never changed.
//
// Input layout: the first byte chooses the options, the rest is the sound file. The reading
// itself is libsndfile's; small inputs keep the fuzzing on kvxprep's own code.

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

// Each set takes another path through the plan: the copy, the looped and the streamed
// conversion, 8 bits, gain, a channel, a loop from the command line, a budget, the WAVE output,
// the loop search and the crossfade. make_prep_corpus.py reads the number of sets from here.
const std::array<std::vector<std::string_view>, 10> option_sets{{
    {},
    {"-r", "22050"},
    {"-b", "8", "--normalize"},
    {"--loop", "none", "-r", "4135"},
    {"--keep-tail", "-c", "2", "-r", "44100"},
    {"--loop", "3", "-b", "16"},
    {"--fit", "2K"},
    {"--wave", "-r", "11025"},
    {"--find-loop", "--crossfade", "2", "-r", "22050"},
    {"--loop", "20", "--crossfade", "1", "--normalize"},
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

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::ranges::sort(names);
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static workspace space;
  if (size == 0) {
    return 0;
  }
  const std::vector<std::string_view>& options = option_sets[data[0] % option_sets.size()];
  const bool wave = std::ranges::find(options, "--wave") != options.end();
  const std::span<const std::uint8_t> sound(data + 1, size - 1);
  const fs::path input = space.dir / "in.snd";
  const fs::path output = space.dir / (wave ? "in.prep.wav" : "in.kvx");
  for (const std::string& name : names_in(space.dir)) {
    fs::remove(space.dir / name);
  }
  write_file(input, sound);

  const std::string input_name = input.string();
  std::vector<std::string_view> arguments = options;
  arguments.push_back("-j");
  arguments.push_back("1");
  arguments.push_back(input_name);
  captured diagnostics;
  const int status = rondo::run_kvxprep(arguments, space.console, diagnostics.file);
  const std::size_t said = diagnostics.close();

  const bytes after = read_file(input);
  require(std::ranges::equal(after, sound), "the input is unchanged");
  require(status == 0 || status == 1, "a sound file's run ends with 0 or 1");
  if (status == 1) {
    require(said > 0, "a failure has a message");
    require(names_in(space.dir) == std::vector<std::string>{"in.snd"}, "a failure leaves nothing");
    return 0;
  }
  const std::vector<std::string> expected_names =
      wave ? std::vector<std::string>{"in.prep.wav", "in.snd"}
           : std::vector<std::string>{"in.kvx", "in.snd"};
  require(names_in(space.dir) == expected_names, "a success leaves its one output");
  const bytes made = read_file(output);
  if (wave) {
    require(made.size() >= 44 && std::equal(made.begin(), made.begin() + 4, "RIFF"),
            "--wave writes a RIFF file");
    return 0;
  }
  const rondo::kvx_summary summary = rondo::inspect_kvx(
      std::span(made).first(std::min<std::size_t>(made.size(), 256)), made.size());
  require(summary.valid(), "the .kvx header holds together");
  require(made.size() == 256 + summary.body_length, "the .kvx is 256 + data bytes");
  require(summary.fields.sample_count > 0, "a .kvx holds at least one sample");
  return 0;
}
