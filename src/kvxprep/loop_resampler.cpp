#include "kvxprep/loop_resampler.hpp"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "kvxprep/soxr_session.hpp"

namespace rondo {

namespace {

// At ratio L'/L, the output grid meets whole input frames every `grid_period` input frames.
struct periodic_grid {
  std::uint64_t in_frames;   // L
  std::uint64_t out_frames;  // L'
  std::uint64_t grid_period;
  std::uint64_t grid_out;  // output frames per grid period

  explicit periodic_grid(loop_layout layout, std::uint64_t loop_frames)
      : in_frames{loop_frames}, out_frames{layout.length} {
    const std::uint64_t common = std::gcd(in_frames, out_frames);
    grid_period = in_frames / common;
    grid_out = out_frames / common;
  }

  double ratio() const { return static_cast<double>(out_frames) / static_cast<double>(in_frames); }

  // The whole number of grid periods that covers the filter's reach: context frames fed ahead of
  // the frames wanted, so that the output frame at the wanted start falls on a whole index.
  std::uint64_t lead_in() const {
    const std::uint64_t reach = filter_reach(ratio());
    return (reach + grid_period - 1) / grid_period * grid_period;
  }

  std::uint64_t out_at(std::uint64_t in_frame) const { return in_frame / grid_period * grid_out; }
};

std::vector<double> resample_all(const periodic_grid& grid, std::span<const double> in) {
  soxr_session session(static_cast<double>(grid.in_frames), static_cast<double>(grid.out_frames));
  std::vector<double> out;
  out.reserve(static_cast<std::size_t>(static_cast<double>(in.size()) * grid.ratio()) + 1024);
  session.feed(in, out);
  session.drain(out);
  return out;
}

// One period of the loop: the repeated loop, with enough periods' worth on both sides for the
// filter, converted as a whole, keeping the output period that starts at the lead-in's end.
std::vector<double> convert_period(std::span<const double> loop, const periodic_grid& grid) {
  const std::uint64_t lead = grid.lead_in();
  const std::uint64_t length = grid.in_frames;
  std::vector<double> repeated(static_cast<std::size_t>(lead + length + lead));
  for (std::uint64_t i = 0; i < repeated.size(); ++i) {
    repeated[i] = loop[static_cast<std::size_t>((i + length - lead % length) % length)];
  }
  const std::vector<double> out = resample_all(grid, repeated);
  const auto first = static_cast<std::ptrdiff_t>(grid.out_at(lead));
  return {out.begin() + first, out.begin() + first + static_cast<std::ptrdiff_t>(grid.out_frames)};
}

// The frames before the loop, output frame k at input time s - (s' - k) L / L'. A linear-phase
// filter is symmetric, so they are made by converting the audio backwards from the loop start,
// with the loop's start, repeated, as what came before: the filter then hears the loop the
// frames lead into, whatever the file holds behind it.
std::vector<double> convert_before_loop(std::span<const double> mono, source_loop loop,
                                        std::uint64_t out_frames, const periodic_grid& grid) {
  const std::uint64_t lead = grid.lead_in();
  const std::uint64_t start = loop.start;
  const std::uint64_t length = grid.in_frames;
  // Far enough back for the earliest output frame's filter; past frame 0 the input is silence.
  const std::uint64_t span_in =
      (out_frames * grid.in_frames + grid.out_frames - 1) / grid.out_frames;
  const std::uint64_t back = std::max(span_in, start) + filter_reach(grid.ratio());
  std::vector<double> reversed(static_cast<std::size_t>(lead + 1 + back), 0.0);
  for (std::uint64_t i = 0; i <= lead; ++i) {
    // Input time start + (lead - i), inside the loop as it repeats.
    reversed[i] = mono[static_cast<std::size_t>(start + (lead - i) % length)];
  }
  for (std::uint64_t j = 1; j <= start; ++j) {
    reversed[lead + j] = mono[static_cast<std::size_t>(start - j)];
  }
  const std::vector<double> out = resample_all(grid, reversed);
  // Output index at_loop is the loop start itself; the ones after it go back in time.
  const std::uint64_t at_loop = grid.out_at(lead);
  std::vector<double> before(static_cast<std::size_t>(out_frames));
  for (std::uint64_t k = 0; k < out_frames; ++k) {
    before[k] = out[static_cast<std::size_t>(at_loop + out_frames - k)];
  }
  return before;
}

}  // namespace

looped_sound resample_looped(std::span<const double> mono, source_loop loop, std::uint32_t in_rate,
                             std::uint32_t out_rate) {
  if (loop.start > loop.last || loop.last >= mono.size()) {
    throw std::invalid_argument("resample_looped: the loop is not inside the signal");
  }
  const loop_layout layout = converted_loop(loop, in_rate, out_rate);
  const periodic_grid grid(layout, loop_length(loop));
  const auto loop_frames =
      mono.subspan(static_cast<std::size_t>(loop.start), static_cast<std::size_t>(grid.in_frames));

  looped_sound result;
  result.loop_start = layout.start;
  result.first_input_time =
      static_cast<double>(loop.start) - static_cast<double>(layout.start) / grid.ratio();
  if (layout.start > 0) {
    result.samples = convert_before_loop(mono, loop, layout.start, grid);
  }
  const std::vector<double> period = convert_period(loop_frames, grid);
  result.samples.insert(result.samples.end(), period.begin(), period.end());
  return result;
}

}  // namespace rondo
