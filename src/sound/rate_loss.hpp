#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace rondo {

// How much of a sample a conversion to a lower rate takes away: the energy that lies above the
// output's band edge, over the sample's whole energy, in dB. 0 dB is all of it; minus infinity
// is none, as for every rate at or above the input's own, and for silence.
//
// The band edge is that of libsoxr's filter at the very high quality kvxprep converts with, at
// every ratio of rates: it passes the power of a tone whole up to 0.93 of the output's Nyquist
// frequency and none from 0.975 on, and between them its power falls through one half at
// conversion_band_edge, as steeply on the one side as on the other. What a sample holds in that
// stretch is taken as much above the edge as it is kept below it, so that for a spectrum that
// is smooth across the stretch, the energy above the edge is what the conversion takes away
// (within a few tenths of a dB, on noise and on the notes of a real instrument alike); the end
// of the flat passband (0.913, as the library names it) would count all of the stretch as lost,
// and say 3 dB too much of a note whose harmonic lies in it.
//
// The energies come from a Welch estimate of the power spectrum of the mono signal: segments of
// segment_frames(in_rate) frames, each windowed with a periodic Hann window, half a segment
// apart, their power spectra summed. The signal counts as silence before its first frame and
// after its last, and the segments start half a segment before it, so that every frame, the
// first and the last too, lies in two segments and counts with a weight between one half and
// one: a drum's attack is measured as fully as its body, and a sample shorter than a segment as
// well as a long one.
//
// kissfft computes in single precision, the only build Debian ships: its rounding puts a pure
// tone's loss near -140 dB, far below any figure that decides anything.
//
// A segment spans the same time at every rate, so that a bin is at most 23.4 Hz wide: fft_size
// frames at full_resolution_rate (768 kHz, the highest input rate kvxprep converts), the power
// of two that is as long or longer at a lower rate (2048 frames at 44.1 or 48 kHz). That
// resolves the lowest rate's edge (4135 Hz gives 1884 Hz) at any input rate: Hann's leakage is
// below -80 dB 17 bins (400 Hz) from a tone, so a tone 21 % below that edge counts as kept, and
// below -60 dB, the default bound of --rate auto, 7 bins (160 Hz) from it. A longer segment
// would only sharpen what no figure that decides anything needs: a transform costs per frame
// what the logarithm of its size does, and one of 2048 frames, whose half is a power of four,
// is kissfft's quickest of all (40 % under one of 65536 frames).
//
// Fed block by block, in any blocks (the figures do not depend on how the signal is cut), it
// keeps one segment, its window, the transform's tables and the summed spectrum: a fixed
// footprint() for any length (at most 1 MiB, at 768 kHz), all of it taken when it is made,
// and one real FFT every half segment. A signal shorter than half a segment is measured with
// the smallest power of two (at least min_fft_size) that holds it twice over, in the same two
// segments: a drum hit costs two small transforms, not two of the full size.
class rate_loss_meter {
 public:
  static constexpr std::size_t fft_size = 32768;
  static constexpr std::size_t min_fft_size = 1024;
  static constexpr std::uint32_t full_resolution_rate = 768000;

  // The frames of a segment for a signal at `in_rate`: a power of two from min_fft_size to
  // fft_size.
  static std::size_t segment_frames(std::uint32_t in_rate);

  // Where libsoxr's very-high-quality filter passes half a tone's power, over the output's
  // Nyquist frequency: measured on tones, the same to 0.0003 from 44100 to 4135 Hz and from
  // 768 kHz to 11025 Hz.
  static constexpr double conversion_band_edge = 0.9501;

  explicit rate_loss_meter(std::uint32_t in_rate);
  ~rate_loss_meter();
  rate_loss_meter(const rate_loss_meter&) = delete;
  rate_loss_meter& operator=(const rate_loss_meter&) = delete;

  // The frames that follow those added before. None may be added after the first loss_db().
  void add(std::span<const double> block);

  // The loss of a conversion to `out_rate`, in dB: below 0, or minus infinity. The first call
  // ends the signal.
  double loss_db(std::uint32_t out_rate);

  // The bytes the meter holds, the same for every length of signal.
  std::size_t footprint() const;

 private:
  // kissfft's types stay out of this header.
  struct state;
  void transform_segment();
  void transform_short_signal();
  void finish();

  std::uint32_t in_rate_;
  std::unique_ptr<state> state_;
  std::uint64_t frames_ = 0;  // frames added
  // Where the segment being filled starts, in frames from the signal's first: the first one
  // starts half a segment before it.
  std::int64_t segment_start_;
  bool finished_ = false;
};

// The loss of each of `out_rates`, in the same order, for a signal held whole.
std::vector<double> rate_losses_db(std::span<const double> mono, std::uint32_t in_rate,
                                   std::span<const std::uint32_t> out_rates);

}  // namespace rondo
