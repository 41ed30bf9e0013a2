#include "sound/loop_resampler.hpp"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "base/contract.hpp"
#include "sound/soxr_session.hpp"

namespace rondo {

namespace {

constexpr std::uint64_t block = 16384;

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

// Converts the input frames that `fill(i, into)` gives (frames [i, i + into.size())) for i in
// [0, frames), handing `keep(m, piece)` the output frames from m on that lie in
// [first, first + count). The input is made block by block and the output passed on as it
// comes, so that memory holds a block of each, however long the part or its context.
template <typename Fill, typename Keep>
void resample_part(const rate_grid& grid, std::uint64_t frames, Fill fill, std::uint64_t first,
                   std::uint64_t count, Keep keep) {
  soxr_session session(static_cast<double>(grid.in_frames), static_cast<double>(grid.out_frames));
  std::vector<double> in;
  std::uint64_t made = 0;
  const auto pass_on = [&](std::span<const double> out) {
    const std::uint64_t from = std::max(made, first);
    const std::uint64_t to = std::min(made + out.size(), first + count);
    if (from < to) {
      keep(from,
           out.subspan(static_cast<std::size_t>(from - made), static_cast<std::size_t>(to - from)));
    }
    made += out.size();
  };
  for (std::uint64_t at = 0; at < frames && made < first + count; at += block) {
    in.resize(static_cast<std::size_t>(std::min(block, frames - at)));
    fill(at, std::span<double>(in));
    session.feed(in, pass_on);
  }
  if (made < first + count) {
    session.drain(pass_on);
  }
  if (made < first + count) {
    throw std::logic_error("resample_looped: the resampler made too few frames");
  }
}

// Frames of the loop, `length` long from `loop_start` in the source, read forwards from loop
// position `position` on, round and round.
void read_round(mono_source& source, std::uint64_t loop_start, std::uint64_t length,
                std::uint64_t position, std::span<double> into) {
  while (!into.empty()) {
    const auto run =
        static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), length - position));
    source.read(loop_start + position, into.first(run));
    into = into.subspan(run);
    position = 0;
  }
}

// into[k] = frame `last` - k of the source, for k in [0, into.size()).
void read_backwards(mono_source& source, std::uint64_t last, std::span<double> into) {
  source.read(last + 1 - into.size(), into);
  std::ranges::reverse(into);
}

// One period of the loop as it is converted, grid.in_frames long (the loop's repeats): the loop
// repeated, with whole grid periods of it on both sides for the filter, keeping the output
// period that starts at the lead-in's end.
void convert_period(mono_source& source, source_loop loop, std::uint64_t out_start,
                    const rate_grid& grid, placed_output& out) {
  const std::uint64_t lead = grid.lead_in();
  const std::uint64_t length = loop_length(loop);
  // Frame i lies at input time i - lead from the loop start.
  const auto fill = [&](std::uint64_t i, std::span<double> into) {
    read_round(source, loop.start, length, (i + length - lead % length) % length, into);
  };
  const std::uint64_t first = grid.out_at(lead);
  resample_part(grid, lead + grid.in_frames + lead, fill, first, grid.out_frames,
                [&](std::uint64_t made, std::span<const double> piece) {
                  out.put(out_start + (made - first), piece);
                });
}

// The frames before the loop, output frame k at input time s - (s' - k) / r. A linear-phase
// filter is symmetric, so they are made by converting the audio backwards from the loop start,
// with the loop, repeated, as what came before: the filter then hears the loop the frames lead
// into, whatever the file holds behind it. They come out last frame first, and are put in place
// a piece at a time, each turned round.
void convert_before_loop(mono_source& source, source_loop loop, std::uint64_t out_frames,
                         const rate_grid& grid, placed_output& out) {
  // At rates with a small common divisor the lead-in is up to a second of the loop repeated:
  // work, but no memory, since only a block is held.
  const std::uint64_t lead = grid.lead_in();
  const std::uint64_t length = loop_length(loop);
  const std::uint64_t start = loop.start;
  // Frame i lies at input time start + lead - i: up to i = lead, inside the loop as it repeats;
  // past frame 0 of the file, silence.
  const auto fill = [&](std::uint64_t i, std::span<double> into) {
    while (!into.empty() && i <= lead) {
      // Loop positions (lead - i) % length downwards, as far as the loop's own frame 0.
      const std::uint64_t position = (lead - i) % length;
      const auto run = static_cast<std::size_t>(
          std::min<std::uint64_t>({into.size(), position + 1, lead - i + 1}));
      read_backwards(source, start + position, into.first(run));
      into = into.subspan(run);
      i += run;
    }
    if (!into.empty() && i - lead <= start) {
      const auto run =
          static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), start - (i - lead) + 1));
      read_backwards(source, start - (i - lead), into.first(run));
      into = into.subspan(run);
    }
    std::ranges::fill(into, 0.0);
  };
  // Whole periods back to the earliest output frame, which lies within half an output frame of
  // input time 0, then the filter's reach past it.
  const std::uint64_t span_in = (out_frames / grid.period_out + 1) * grid.period;
  const std::uint64_t frames = lead + 1 + span_in + filter_reach(grid.ratio());
  // Output frame out_at(lead) is the loop start itself; the ones after it go back in time.
  const std::uint64_t first = grid.out_at(lead) + 1;
  std::vector<double> turned;
  resample_part(grid, frames, fill, first, out_frames,
                [&](std::uint64_t made, std::span<const double> piece) {
                  turned.assign(piece.rbegin(), piece.rend());
                  out.put(out_frames - (made - first) - piece.size(), turned);
                });
}

class memory_source final : public mono_source {
 public:
  explicit memory_source(std::span<const double> mono) : mono_{mono} {}
  void read(std::uint64_t first, std::span<double> into) override {
    const auto from = mono_.subspan(static_cast<std::size_t>(first), into.size());
    std::ranges::copy(from, into.begin());
  }

 private:
  std::span<const double> mono_;
};

class gathered_output final : public placed_output {
 public:
  explicit gathered_output(std::vector<double>& samples) : samples_{samples} {}
  void put(std::uint64_t first, std::span<const double> samples) override {
    std::ranges::copy(samples, samples_.begin() + static_cast<std::ptrdiff_t>(first));
  }

 private:
  std::vector<double>& samples_;
};

}  // namespace

void resample_looped(mono_source& source, source_loop loop, std::uint32_t in_rate,
                     std::uint32_t out_rate, std::uint32_t repeats, placed_output& out) {
  const loop_layout layout = converted_loop(loop, in_rate, out_rate, repeats);
  if (layout.start > 0) {
    convert_before_loop(source, loop, layout.start, rate_grid(in_rate, out_rate), out);
  }
  convert_period(source, loop, layout.start, rate_grid(loop_length(loop) * repeats, layout.length),
                 out);
}

looped_sound resample_looped(std::span<const double> mono, source_loop loop, std::uint32_t in_rate,
                             std::uint32_t out_rate, std::uint32_t repeats) {
  expects(loop.start <= loop.last && loop.last < mono.size(),
          "resample_looped: the loop is not inside the signal");
  const loop_layout layout = converted_loop(loop, in_rate, out_rate, repeats);
  looped_sound result;
  result.loop_start = layout.start;
  result.first_input_time =
      static_cast<double>(loop.start) - static_cast<double>(layout.start) * in_rate / out_rate;
  result.samples.resize(static_cast<std::size_t>(layout.start + layout.length));
  memory_source source(mono);
  gathered_output out(result.samples);
  resample_looped(source, loop, in_rate, out_rate, repeats, out);
  return result;
}

}  // namespace rondo
