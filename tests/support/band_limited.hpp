#pragma once

// Signals whose spectrum the tests know: fades that keep a tone's clicks out of the upper band,
// white noise, and a low-pass whose response is known, so that what it leaves of white noise
// above a frequency is too.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace rondo::test {

// 10 ms raised-cosine fades at both ends: a tone that starts at full level clicks, and the
// click's spectrum reaches every rate's edge, as it would in a real conversion.
inline std::vector<double> faded(std::vector<double> x, std::uint32_t rate) {
  const std::size_t fade = std::min<std::size_t>(rate / 100, x.size() / 2);
  for (std::size_t n = 0; n < fade; ++n) {
    const double gain =
        0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(n) / static_cast<double>(fade));
    x[n] *= gain;
    x[x.size() - 1 - n] *= gain;
  }
  return x;
}

inline std::vector<double> white_noise(std::size_t frames, double rms, std::uint32_t seed) {
  std::mt19937 generator(seed);
  std::normal_distribution<double> normal(0.0, rms);
  std::vector<double> x(frames);
  for (double& sample : x) {
    sample = normal(generator);
  }
  return x;
}

inline std::vector<double> sum(std::vector<double> a, const std::vector<double>& b) {
  for (std::size_t n = 0; n < a.size(); ++n) {
    a[n] += b[n];
  }
  return a;
}

// A Blackman-windowed sinc of 511 taps at `hz`, applied twice, whole: what comes out is
// band-limited from its first frame to its last, more than 140 dB down from 520 Hz above `hz`.
// Its power response is known, so what it leaves of white noise above a frequency is too.
class low_pass {
 public:
  low_pass(std::uint32_t rate, double hz) : rate_{rate}, h_(taps) {
    const double cutoff = hz / rate;
    for (std::size_t n = 0; n < taps; ++n) {
      const double t = static_cast<double>(n) - static_cast<double>(taps / 2);
      const double sinc =
          t == 0.0 ? 2.0 * cutoff
                   : std::sin(2.0 * std::numbers::pi * cutoff * t) / (std::numbers::pi * t);
      const double phase = 2.0 * std::numbers::pi * static_cast<double>(n) / (taps - 1);
      h_[n] = sinc * (0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2.0 * phase));
    }
  }

  std::vector<double> operator()(std::vector<double> x) const {
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<double> y(x.size() + taps - 1);
      for (std::size_t n = 0; n < x.size(); ++n) {
        for (std::size_t k = 0; k < taps; ++k) {
          y[n + k] += h_[k] * x[n];
        }
      }
      x = std::move(y);
    }
    return x;
  }

  // The share of white noise's power above `hz` that the two passes leave, in dB.
  double noise_share_above_db(double hz) const {
    double above = 0.0;
    double all = 0.0;
    for (double f = 0.5; f < rate_ / 2.0; f += 1.0) {
      std::complex<double> response = 0.0;
      for (std::size_t k = 0; k < taps; ++k) {
        response +=
            h_[k] * std::polar(1.0, -2.0 * std::numbers::pi * f / rate_ * static_cast<double>(k));
      }
      const double power = std::pow(std::norm(response), 2.0);
      all += power;
      if (f > hz) {
        above += power;
      }
    }
    return 10.0 * std::log10(above / all);
  }

 private:
  static constexpr std::size_t taps = 511;
  std::uint32_t rate_;
  std::vector<double> h_;
};

}  // namespace rondo::test
