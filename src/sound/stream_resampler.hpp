#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "base/contract.hpp"
#include "sound/soxr_session.hpp"

namespace rondo {

// Converts a mono signal that arrives in blocks; memory depends on the block size only, and the
// output comes in pieces of at most soxr_session::output_piece frames, whatever the ratio.
//
// For N input frames in all, it produces exactly scaled_frames(N, in_rate, out_rate) output
// frames (N × out / in rounded half up), so the body length is known before the audio is read:
// whatever libsoxr makes beyond that is dropped, and any shortfall is made up with silence,
// both at the very end. The output does not depend on how the input is cut into blocks.
// At equal rates the samples pass through unchanged.
class stream_resampler {
 public:
  stream_resampler(std::uint32_t in_rate, std::uint32_t out_rate);

  // Hands `use` the output that this block completes, piece by piece.
  template <typename Use>
  void process(std::span<const double> in, Use&& use) {
    expects(!finished_, "stream_resampler: input after the end");
    frames_in_ += in.size();
    if (!session_) {
      emit(in, use);
      return;
    }
    session_->feed(in, [&](std::span<const double> piece) { emit(piece, use); });
  }

  // The last of the output. Nothing may be processed after it.
  template <typename Use>
  void finish(Use&& use) {
    expects(!finished_, "stream_resampler: finished twice");
    finished_ = true;
    const std::uint64_t total = total_frames();
    if (session_) {
      session_->drain([&](std::span<const double> piece) {
        emit(piece.first(static_cast<std::size_t>(
                 std::min<std::uint64_t>(piece.size(), total - frames_out_))),
             use);
      });
    }
    static constexpr std::array<double, 1024> silence{};
    while (frames_out_ < total) {
      emit(std::span<const double>(silence).first(static_cast<std::size_t>(
               std::min<std::uint64_t>(silence.size(), total - frames_out_))),
           use);
    }
  }

 private:
  std::uint64_t total_frames() const;

  template <typename Use>
  void emit(std::span<const double> piece, Use& use) {
    // The filter's delay keeps the output of every block behind the count of the input so far,
    // so the total is only ever trimmed or padded in finish().
    expects(finished_ || frames_out_ + piece.size() <= total_frames(),
            "stream_resampler: output ahead of the input");
    if (piece.empty()) {
      return;
    }
    frames_out_ += piece.size();
    use(piece);
  }

  std::uint32_t in_rate_;
  std::uint32_t out_rate_;
  std::optional<soxr_session> session_;  // none at equal rates
  std::uint64_t frames_in_ = 0;
  std::uint64_t frames_out_ = 0;
  bool finished_ = false;
};

}  // namespace rondo
