#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kvxprep/sound_readers.hpp"
#include "sound/frames.hpp"
#include "sound/loop_resampler.hpp"

namespace rondo {

// The loop's last frames crossfaded into the audio before its start, made once and laid over
// the mono signal wherever it is read: only these frames change. The halves are read in blocks,
// twice (once for their correlation, which chooses the fade's shape, once to fade them), and a
// fade longer than held_frames is kept in a scratch file: its memory does not grow with it.
// Made before any path runs, from whichever source the conversion reads, and laid over by each.
class faded_tail {
 public:
  faded_tail(mono_source& source, source_loop loop, std::uint64_t frames, const std::string& input);

  std::uint64_t first() const { return first_; }

  // Frames [at, at + block.size()) with the faded ones in place.
  void lay_over(std::uint64_t at, std::span<double> block) const;

 private:
  // 1 MiB of doubles a block; a fade of up to 8 MiB of them is held.
  static constexpr std::uint64_t fade_block_frames = std::uint64_t{1} << 17U;
  static constexpr std::uint64_t held_frames = std::uint64_t{1} << 20U;

  std::uint64_t first_;
  std::uint64_t frames_;
  std::vector<double> held_;
  // mutable: reading the scratch file back changes nothing the fade is.
  mutable std::optional<spilled_source> spilled_;
};

}  // namespace rondo
