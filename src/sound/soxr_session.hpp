#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// libsoxr's own handle type, so that its header stays out of ours.
struct soxr;

namespace rondo {

// One mono libsoxr resampler at its very-high-quality, linear-phase setting, on doubles. Its
// output is aligned to its input: output frame k lies at input time k × in_rate / out_rate.
//
// The output comes in pieces of at most output_piece frames, whatever the ratio: the input is
// offered in parts small enough for that, so memory does not grow with the ratio.
class soxr_session {
 public:
  static constexpr std::size_t output_piece = 16384;

  // Rates may be any positive numbers; only their ratio matters.
  soxr_session(double in_rate, double out_rate);

  // Hands `use` all the output that `in` makes available, piece by piece; each piece is valid
  // until `use` returns.
  template <typename Use>
  void feed(std::span<const double> in, Use&& use) {
    while (!in.empty() || last_full_) {
      use(step(in));
    }
  }
  // The rest of the output, as if silence followed the input.
  template <typename Use>
  void drain(Use&& use) {
    for (std::span<const double> piece = drain_step(); !piece.empty(); piece = drain_step()) {
      use(piece);
    }
  }

 private:
  // One call of libsoxr: takes what of `in` it can (dropping it from `in`) and gives its output.
  std::span<const double> step(std::span<const double>& in);
  std::span<const double> drain_step();

  struct closer {
    void operator()(::soxr* handle) const;
  };
  std::unique_ptr<::soxr, closer> handle_;
  double ratio_;
  std::size_t most_input_;  // per call, so that its output fits a piece
  std::vector<double> out_;
  bool last_full_ = false;  // the last call filled its output: libsoxr may hold more
};

// The input frames on either side of an output frame that the filter at `ratio` (out / in)
// reads, with a margin: twice the measured reach of 136 output frames going down, 136 input
// frames going up, plus 64.
std::uint64_t filter_reach(double ratio);

}  // namespace rondo
