#pragma once

#include <cstdint>
#include <span>

namespace rondo {

enum class fade_shape : std::uint8_t {
  equal_gain,   // gains 1 - t and t: for halves that correlate (the same note)
  equal_power,  // gains cos(πt/2) and sin(πt/2): for halves that do not (noise, an ensemble)
};

// Halves that correlate at least this much are faded with equal gain. At √2 - 1 the two shapes
// miss a steady level by the same amount at the middle of the fade (1.5 dB, one below, the other
// above); for any other correlation the shape chosen misses it by less.
inline constexpr double equal_gain_correlation = 0.41421356237309505;

// The sums the correlation of the two halves is made of, added block by block in frame order:
// a fade too long to hold at once gets the very figure that the whole halves give.
class halves_sums {
 public:
  void add(std::span<const double> tail, std::span<const double> before);
  // From -1 to 1; 0 where either half is silent.
  double correlation() const;

 private:
  double cross_ = 0.0;
  double tail_energy_ = 0.0;
  double before_energy_ = 0.0;
};

// The correlation of the two halves a crossfade blends, from -1 to 1; 0 where either is silent.
double halves_correlation(std::span<const double> tail, std::span<const double> before);

fade_shape fade_shape_for(double correlation);
fade_shape fade_shape_for(std::span<const double> tail, std::span<const double> before);

// Frame k of a fade of `frames` frames: the tail's frame faded out, the frame before the start
// faded in.
double faded_frame(std::uint64_t k, std::uint64_t frames, fade_shape shape, double tail,
                   double before);

// Fades the loop's last F frames (`tail`) into the F frames before the loop start (`before`):
// frame k of the tail becomes gain_out·tail[k] + gain_in·before[k] with t = (k + 1) / F, so the
// loop's last frame is the frame before its start and at the wrap the audio goes on as it does
// at the loop start. Returns the shape used. The spans are equally
// long.
fade_shape crossfade_into_start(std::span<double> tail, std::span<const double> before);

// The frames a crossfade of `wanted` frames can have: no more than the audio before the loop,
// nor than the loop.
std::uint64_t fitting_crossfade(std::uint64_t wanted, std::uint64_t loop_start,
                                std::uint64_t loop_length);

// The frames of a crossfade `milliseconds` long (frames_for_ms).
std::uint64_t crossfade_frames(std::uint32_t milliseconds, std::uint32_t rate);

}  // namespace rondo
