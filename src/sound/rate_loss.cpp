#include "sound/rate_loss.hpp"

#include <kiss_fftr.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

#include "base/contract.hpp"
#include "base/failure.hpp"

namespace rondo {

namespace {

constexpr std::size_t largest_size = rate_loss_meter::fft_size;

// The periodic Hann window of `size` frames. Taken at every (size / M)th frame it is the window
// of M frames, for any power of two M up to size. Windows half a segment apart add up to one.
std::unique_ptr<float[]> hann_window(std::size_t size) {
  // A quarter of the cosines: the window is symmetric, and one half mirrors the other about a
  // level of one half.
  auto w = std::make_unique_for_overwrite<float[]>(size);
  const std::size_t half = size / 2;
  for (std::size_t n = 0; n <= size / 4; ++n) {
    const double cosine =
        std::cos(2.0 * std::numbers::pi * static_cast<double>(n) / static_cast<double>(size));
    w[n] = static_cast<float>(0.5 - 0.5 * cosine);
    w[half - n] = static_cast<float>(0.5 + 0.5 * cosine);
  }
  for (std::size_t n = 1; n < half; ++n) {
    w[size - n] = w[n];
  }
  w[half] = 1.0f;
  return w;
}

// The bytes kissfft's tables take for a transform of `size` frames.
std::size_t fft_bytes(std::size_t size) {
  std::size_t bytes = 0;
  kiss_fftr_alloc(static_cast<int>(size), 0, nullptr, &bytes);
  return bytes;
}

}  // namespace

std::size_t rate_loss_meter::segment_frames(std::uint32_t in_rate) {
  expects(in_rate > 0, "rate_loss_meter: no input rate");
  // The segment of the highest rate, scaled to this one and up to a power of two: never fewer
  // frames a hertz than there.
  const std::uint64_t scaled =
      (std::uint64_t{largest_size} * std::min(in_rate, full_resolution_rate) +
       full_resolution_rate - 1) /
      full_resolution_rate;
  return std::max(min_fft_size, static_cast<std::size_t>(std::bit_ceil(scaled)));
}

struct rate_loss_meter::state {
  explicit state(std::size_t frames)
      : full(frames),
        half(frames / 2),
        fft_room(fft_bytes(frames)),
        fft_memory(std::make_unique_for_overwrite<std::max_align_t[]>(
            (fft_room + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t))),
        window(hann_window(frames)),
        segment(std::make_unique<float[]>(frames)),
        windowed(std::make_unique_for_overwrite<float[]>(frames)),
        spectrum(std::make_unique_for_overwrite<kiss_fft_cpx[]>(half + 1)),
        power(std::make_unique<double[]>(half + 1)),
        filled(half) {}

  std::size_t full;  // frames of a segment
  std::size_t half;
  // Room for the tables of the segment's transform, which fit any smaller one too; they are made
  // in it when a transform of that size is first needed.
  std::size_t fft_room;
  std::unique_ptr<std::max_align_t[]> fft_memory;
  kiss_fftr_cfg fft = nullptr;
  std::size_t size = 0;  // of the transforms made, 0 before the first
  std::unique_ptr<float[]> window;
  std::unique_ptr<float[]> segment;  // unwindowed
  std::unique_ptr<float[]> windowed;
  std::unique_ptr<kiss_fft_cpx[]> spectrum;
  std::unique_ptr<double[]> power;  // summed, 0 to Nyquist
  std::size_t filled;               // the lead-in of silence first

  // Prepares the transform of `frames` frames, the same one for every segment.
  void use_size(std::size_t frames) {
    if (size == frames) {
      return;
    }
    expects(size == 0, "rate_loss_meter: two transform sizes");
    std::size_t room = fft_room;
    fft = kiss_fftr_alloc(static_cast<int>(frames), 0, fft_memory.get(), &room);
    if (fft == nullptr) {
      report_library_failure();
    }
    size = frames;
  }

  // Adds the power spectrum of windowed[0, size).
  void transform() {
    kiss_fftr(fft, windowed.get(), spectrum.get());
    for (std::size_t k = 0; k <= size / 2; ++k) {
      const double re = spectrum[k].r;
      const double im = spectrum[k].i;
      power[k] += re * re + im * im;
    }
  }
};

rate_loss_meter::rate_loss_meter(std::uint32_t in_rate)
    : in_rate_{in_rate},
      state_{std::make_unique<state>(segment_frames(in_rate))},
      segment_start_{-static_cast<std::int64_t>(state_->half)} {}

rate_loss_meter::~rate_loss_meter() = default;

void rate_loss_meter::add(std::span<const double> block) {
  expects(!finished_, "rate_loss_meter: frames after the figures");
  state& s = *state_;
  while (!block.empty()) {
    const std::size_t taken = std::min(block.size(), s.full - s.filled);
    std::transform(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(taken),
                   s.segment.get() + s.filled,
                   [](double sample) { return static_cast<float>(sample); });
    s.filled += taken;
    frames_ += taken;
    block = block.subspan(taken);
    if (s.filled == s.full) {
      transform_segment();
    }
  }
}

void rate_loss_meter::transform_segment() {
  state& s = *state_;
  s.use_size(s.full);
  std::transform(s.segment.get(), s.segment.get() + s.full, s.window.get(), s.windowed.get(),
                 [](float sample, float weight) { return sample * weight; });
  s.transform();
  // The second half is the next segment's first.
  std::copy(s.segment.get() + s.half, s.segment.get() + s.full, s.segment.get());
  s.filled = s.half;
  segment_start_ += static_cast<std::int64_t>(s.half);
}

void rate_loss_meter::transform_short_signal() {
  state& s = *state_;
  const auto frames = static_cast<std::size_t>(frames_);
  const std::size_t size = std::max(min_fft_size, std::bit_ceil(2 * frames));
  s.use_size(size);
  const std::size_t step = s.full / size;
  const float* signal = s.segment.get() + s.half;
  // The segment that ends half a segment after the signal's start, then the one that starts
  // with it: the whole signal lies in each.
  for (const std::size_t offset : {size / 2, std::size_t{0}}) {
    std::fill(s.windowed.get(), s.windowed.get() + size, 0.0f);
    for (std::size_t n = 0; n < frames; ++n) {
      s.windowed[offset + n] = signal[n] * s.window[(offset + n) * step];
    }
    s.transform();
  }
}

void rate_loss_meter::finish() {
  finished_ = true;
  if (frames_ == 0) {
    return;
  }
  state& s = *state_;
  if (frames_ < s.half) {
    transform_short_signal();
    return;
  }
  // Every segment that holds a frame of the signal, with the silence after it.
  while (segment_start_ < static_cast<std::int64_t>(frames_)) {
    std::fill(s.segment.get() + s.filled, s.segment.get() + s.full, 0.0f);
    transform_segment();
  }
}

double rate_loss_meter::loss_db(std::uint32_t out_rate) {
  if (!finished_) {
    finish();
  }
  constexpr double none = -std::numeric_limits<double>::infinity();
  const state& s = *state_;
  if (out_rate >= in_rate_ || s.size == 0) {
    return none;
  }
  // Bin k stands for the band from k - 1/2 to k + 1/2 bins: those above the edge are lost, and
  // of the one the edge falls in the part above it. In a one-sided spectrum every bin but 0 and
  // Nyquist stands for its mirror image as well.
  const double edge_bin = conversion_band_edge * static_cast<double>(out_rate) / 2.0 *
                          static_cast<double>(s.size) / static_cast<double>(in_rate_);
  const auto edge_home = static_cast<std::size_t>(std::floor(edge_bin + 0.5));
  const std::size_t nyquist = s.size / 2;
  double total = 0.0;
  double lost = 0.0;
  for (std::size_t k = 0; k <= nyquist; ++k) {
    const double energy = (k == 0 || k == nyquist ? 1.0 : 2.0) * s.power[k];
    total += energy;
    if (k > edge_home) {
      lost += energy;
    } else if (k == edge_home) {
      lost += energy * (static_cast<double>(k) + 0.5 - edge_bin);
    }
  }
  if (lost <= 0.0) {
    return none;
  }
  return 10.0 * std::log10(lost / total);
}

std::size_t rate_loss_meter::footprint() const {
  const state& s = *state_;
  return sizeof(*this) + sizeof(state) +
         (s.fft_room + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t) *
             sizeof(std::max_align_t) +
         3 * s.full * sizeof(float) + (s.half + 1) * (sizeof(kiss_fft_cpx) + sizeof(double));
}

std::vector<double> rate_losses_db(std::span<const double> mono, std::uint32_t in_rate,
                                   std::span<const std::uint32_t> out_rates) {
  rate_loss_meter meter(in_rate);
  meter.add(mono);
  std::vector<double> losses;
  losses.reserve(out_rates.size());
  for (const std::uint32_t rate : out_rates) {
    losses.push_back(meter.loss_db(rate));
  }
  return losses;
}

}  // namespace rondo
