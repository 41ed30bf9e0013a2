#include "sound/loop_resampler.hpp"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "sound/soxr_session.hpp"

namespace rondo {

namespace {

// At the ratio out_frames / in_frames, the output grid meets whole input frames every
// `period` input frames: the loop's L'/L for its periodic conversion, out_rate / in_rate for the
// frames before it.
struct rate_grid {
  std::uint64_t in_frames;
  std::uint64_t out_frames;
  std::uint64_t period;
  std::uint64_t period_out;  // output frames per period

  rate_grid(std::uint64_t in, std::uint64_t out) : in_frames{in}, out_frames{out} {
    const std::uint64_t common = std::gcd(in_frames, out_frames);
    period = in_frames / common;
    period_out = out_frames / common;
  }

  double ratio() const { return static_cast<double>(out_frames) / static_cast<double>(in_frames); }

  // The whole number of periods that covers the filter's reach: context frames fed ahead of the
  // frames wanted, so that the output frame at the wanted start falls on a whole index.
  std::uint64_t lead_in() const {
    const std::uint64_t reach = filter_reach(ratio());
    return (reach + period - 1) / period * period;
  }

  std::uint64_t out_at(std::uint64_t in_frame) const { return in_frame / period * period_out; }
};

// Converts the input frames that `frame(i)` gives for i in [0, frames), keeping output frames
// [first, first + count). The input is made block by block, so that only the output kept takes
// memory, however many periods of context the filter needs.
template <typename Frame>
std::vector<double> resample_part(const rate_grid& grid, std::uint64_t frames, Frame frame,
                                  std::uint64_t first, std::uint64_t count) {
  soxr_session session(static_cast<double>(grid.in_frames), static_cast<double>(grid.out_frames));
  std::vector<double> kept;
  kept.reserve(static_cast<std::size_t>(count));
  std::vector<double> in;
  std::vector<double> out;
  std::uint64_t made = 0;
  const auto keep = [&] {
    for (const double sample : out) {
      if (made >= first && made < first + count) {
        kept.push_back(sample);
      }
      ++made;
    }
    out.clear();
  };
  constexpr std::uint64_t block = 16384;
  for (std::uint64_t at = 0; at < frames && made < first + count; at += block) {
    in.resize(static_cast<std::size_t>(std::min(block, frames - at)));
    for (std::size_t i = 0; i < in.size(); ++i) {
      in[i] = frame(at + i);
    }
    session.feed(in, out);
    keep();
  }
  if (made < first + count) {
    session.drain(out);
    keep();
  }
  if (kept.size() != count) {
    throw std::logic_error("resample_looped: the resampler made too few frames");
  }
  return kept;
}

// One period of the loop: the loop repeated, with whole grid periods of it on both sides for
// the filter, keeping the output period that starts at the lead-in's end.
std::vector<double> convert_period(std::span<const double> loop, const rate_grid& grid) {
  const std::uint64_t lead = grid.lead_in();
  const std::uint64_t length = loop.size();
  // Frame i lies at input time i - lead from the loop start.
  const auto frame = [&](std::uint64_t i) {
    return loop[static_cast<std::size_t>((i + length - lead % length) % length)];
  };
  return resample_part(grid, lead + length + lead, frame, grid.out_at(lead), grid.out_frames);
}

// The frames before the loop, output frame k at input time s - (s' - k) / r. A linear-phase
// filter is symmetric, so they are made by converting the audio backwards from the loop start,
// with the loop, repeated, as what came before: the filter then hears the loop the frames lead
// into, whatever the file holds behind it.
std::vector<double> convert_before_loop(std::span<const double> mono, std::uint64_t start,
                                        std::span<const double> loop, std::uint64_t out_frames,
                                        const rate_grid& grid) {
  // At rates with a small common divisor the lead-in is up to a second of the loop repeated:
  // work, but no memory, since only the output kept is stored.
  const std::uint64_t lead = grid.lead_in();
  const std::uint64_t length = loop.size();
  // Frame i lies at input time start + lead - i: up to i = lead, inside the loop as it repeats;
  // past frame 0 of the file, silence.
  const auto frame = [&](std::uint64_t i) {
    if (i <= lead) {
      return loop[static_cast<std::size_t>((lead - i) % length)];
    }
    return i - lead <= start ? mono[static_cast<std::size_t>(start - (i - lead))] : 0.0;
  };
  // Whole periods back to the earliest output frame, which lies within half an output frame of
  // input time 0, then the filter's reach past it.
  const std::uint64_t span_in = (out_frames / grid.period_out + 1) * grid.period;
  const std::uint64_t frames = lead + 1 + span_in + filter_reach(grid.ratio());
  // Output frame out_at(lead) is the loop start itself; the ones after it go back in time.
  std::vector<double> before =
      resample_part(grid, frames, frame, grid.out_at(lead) + 1, out_frames);
  std::ranges::reverse(before);
  return before;
}

}  // namespace

looped_sound resample_looped(std::span<const double> mono, source_loop loop, std::uint32_t in_rate,
                             std::uint32_t out_rate) {
  if (loop.start > loop.last || loop.last >= mono.size()) {
    throw std::invalid_argument("resample_looped: the loop is not inside the signal");
  }
  const loop_layout layout = converted_loop(loop, in_rate, out_rate);
  const auto loop_frames = mono.subspan(static_cast<std::size_t>(loop.start),
                                        static_cast<std::size_t>(loop_length(loop)));

  looped_sound result;
  result.loop_start = layout.start;
  result.first_input_time =
      static_cast<double>(loop.start) - static_cast<double>(layout.start) * in_rate / out_rate;
  if (layout.start > 0) {
    result.samples = convert_before_loop(mono, loop.start, loop_frames, layout.start,
                                         rate_grid(in_rate, out_rate));
  }
  const std::vector<double> period =
      convert_period(loop_frames, rate_grid(loop_frames.size(), layout.length));
  result.samples.insert(result.samples.end(), period.begin(), period.end());
  return result;
}

}  // namespace rondo
