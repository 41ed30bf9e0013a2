#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sound/soxr_session.hpp"

namespace rondo {

// Converts a mono signal that arrives in blocks; memory depends on the block size only.
//
// For N input frames in all, it produces exactly scaled_frames(N, in_rate, out_rate) output
// frames (N × out / in rounded half up), so the body length is known before the audio is read:
// whatever libsoxr makes beyond that is dropped, and any shortfall is made up with silence,
// both at the very end. The output does not depend on how the input is cut into blocks.
// At equal rates the samples pass through unchanged.
class stream_resampler {
 public:
  stream_resampler(std::uint32_t in_rate, std::uint32_t out_rate);

  // The output that this block completes; valid until the next call.
  std::span<const double> process(std::span<const double> in);
  // The last of the output. Nothing may be processed after it.
  std::span<const double> finish();

  std::uint64_t frames_in() const { return frames_in_; }
  std::uint64_t frames_out() const { return frames_out_; }

 private:
  std::span<const double> emit();

  std::uint32_t in_rate_;
  std::uint32_t out_rate_;
  std::optional<soxr_session> session_;  // none at equal rates
  std::vector<double> block_;
  std::uint64_t frames_in_ = 0;
  std::uint64_t frames_out_ = 0;
  bool finished_ = false;
};

}  // namespace rondo
