#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rondo {

// How a sample's frames are stored, and so how kvxprep reads them.
enum class sample_coding : std::uint8_t {
  bank_pcm16,   // 16-bit little-endian frames in the bank's own sample data
  bank_pcm24,   // the same, with the low byte of each frame in the bank's 24-bit data
  bank_vorbis,  // an Ogg Vorbis stream inside the bank's sample data, decoded by libsndfile
  sound_file,   // a sound file of its own that libsndfile reads (WAVE, FLAC, ...)
};

// Where one sample's frames are. Offsets are in bytes from the start of `file`; frames count
// from the start of the sample as stored (for a sound file, of the whole file).
struct sample_source {
  sample_coding coding = sample_coding::sound_file;
  std::string file;               // the bank, or the sound file a region names
  std::uint64_t data_offset = 0;  // bank_*: the first byte of the sample's data
  std::uint64_t data_bytes = 0;   // bank_*: its length in bytes (16-bit data, or the Vorbis stream)
  std::uint64_t low_offset = 0;   // bank_pcm24: the first of its low bytes
  // bank_pcm16, bank_pcm24: the other half of a stereo pair, read as a second channel where a
  // program mixes the pair (its 16-bit data and its low bytes); data_bytes counts one channel's.
  std::optional<std::uint64_t> right_offset = std::nullopt;
  std::uint64_t right_low_offset = 0;
  std::uint64_t first_frame = 0;                       // the first frame played
  std::optional<std::uint64_t> frames = std::nullopt;  // played; none: to the end of the source

  friend bool operator==(const sample_source&, const sample_source&) = default;
};

// A loop in frames of the played sample (counted from first_frame), the end exclusive.
struct sample_loop {
  std::uint64_t start = 0;
  std::uint64_t end = 0;

  friend bool operator==(const sample_loop&, const sample_loop&) = default;
};

// One output a bank gives: a sample as it is played. Two zones or regions that play one sample
// differently (looped and not, other offsets) give one each; the second and later ones of a
// sample carry a `variant` of 2, 3, ...
struct played_sample {
  std::uint32_t number = 0;  // the sample's number in the bank; SFZ: its first region's
  std::uint32_t variant = 1;
  std::string name;        // the bank's own name for it (SFZ: the sound file's stem), as it stands
  std::uint32_t rate = 0;  // frames per second; 0 where the source file says (SFZ)
  sample_source source;
  // none: played without a loop. SFZ without loop opcodes, a loop_mode that loops: the sound
  // file's own loop counts, which kvxprep reads from the file (`loop_from_file`).
  std::optional<sample_loop> loop = std::nullopt;
  bool loop_from_file = false;
  std::optional<std::uint8_t> root_key = std::nullopt;
  // Who plays it: SoundFont instrument names, SFZ key ranges ("c3-e3"), in the bank's order.
  std::vector<std::string> players;
  // SoundFont: the numbers of those instruments, as `players` names them.
  std::vector<std::uint32_t> instruments;

  friend bool operator==(const played_sample&, const played_sample&) = default;
};

}  // namespace rondo
