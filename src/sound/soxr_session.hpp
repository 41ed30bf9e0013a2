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
class soxr_session {
 public:
  // Rates may be any positive numbers; only their ratio matters.
  soxr_session(double in_rate, double out_rate);

  // Appends to `out` all the output that `in` makes available.
  void feed(std::span<const double> in, std::vector<double>& out);
  // Appends the rest of the output, as if silence followed the input.
  void drain(std::vector<double>& out);

 private:
  struct closer {
    void operator()(::soxr* handle) const;
  };
  std::unique_ptr<::soxr, closer> handle_;
  double ratio_;
};

// The input frames on either side of an output frame that the filter at `ratio` (out / in)
// reads, with a margin: twice the measured reach of 136 output frames going down, 136 input
// frames going up, plus 64.
std::uint64_t filter_reach(double ratio);

}  // namespace rondo
