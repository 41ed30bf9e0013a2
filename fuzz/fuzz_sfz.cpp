// Reads one SFZ text per input with the bank reader, in a private folder that holds a few
// small sample files (one in another case, one in a folder) and a second copy of the text to
// include, and checks what the reader promises to the program above it:
// - only a bank that cannot be opened is a failure; everything inside it is a problem value;
// - each sample it lists names a file that is there, plays at least one frame, has a loop
//   inside its frames, a number no larger than its regions and a player;
// - a problem names a file that is there (the bank, or any file an #include reaches, a sample
//   file too), at a line that file has.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "bank/sfz_reader.hpp"
#include "fuzz_workspace.hpp"

namespace {

using namespace rondo::fuzz;

// A WAVE file of four 16-bit frames, enough for the reader, which never decodes one.
const bytes tiny_wave{'R', 'I', 'F', 'F', 44, 0, 0, 0, 'W', 'A', 'V', 'E', 'f',
                      'm', 't', ' ', 16,  0,  0, 0, 1, 0,   1,   0,   34,  86,
                      0,   0,   68,  172, 0,  0, 2, 0, 16,  0,   'd', 'a', 't',
                      'a', 8,   0,   0,   0,  0, 0, 1, 0,   2,   0,   3,   0};

std::size_t lines_in(std::span<const std::uint8_t> text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static workspace space;
  static const bool made = [] {
    fs::create_directories(space.dir / "samples");
    write_file(space.dir / "a.wav", tiny_wave);
    write_file(space.dir / "Piano C4.WAV", tiny_wave);
    write_file(space.dir / "samples" / "b.wav", tiny_wave);
    return true;
  }();
  require(made, "the sample files are made");
  const std::span<const std::uint8_t> text(data, size);
  write_file(space.dir / "bank.sfz", text);
  write_file(space.dir / "part.sfz", text);

  const rondo::sfz_bank bank = rondo::read_sfz((space.dir / "bank.sfz").string());
  for (const rondo::played_sample& s : bank.samples) {
    require(fs::is_regular_file(s.source.file), "a listed sample's file is there");
    require(s.source.coding == rondo::sample_coding::sound_file, "a sample is a sound file");
    require(!s.source.frames || *s.source.frames > 0, "a sample plays a frame");
    require(!s.loop || (s.loop->start < s.loop->end &&
                        (!s.source.frames || s.loop->end <= *s.source.frames)),
            "a loop lies inside the played frames");
    require(!(s.loop && s.loop_from_file), "one loop or the file's");
    require(s.variant >= 1 && !s.players.empty() && !s.name.empty(), "a sample is named");
    require(s.number < size, "a sample's number is a region's");
  }
  for (const rondo::sfz_problem& p : bank.problems) {
    const fs::path named(p.file);
    require(fs::is_regular_file(named), "a problem names a file that is there");
    require(p.line <= lines_in(read_file(named)), "a problem's line is in its file");
  }
  return 0;
}
