#pragma once

// Measures of test signals: the least-squares fit of a tone at a known frequency, and levels in
// dB. Frequencies are in cycles per frame.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <span>
#include <string>
#include <vector>

namespace rondo::test {

// A figure in dB with one decimal, as a test records it among its properties.
inline std::string figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

inline double db(double ratio) {
  return 20.0 * std::log10(ratio);
}

inline double rms(std::span<const double> x) {
  double sum = 0.0;
  for (const double v : x) {
    sum += v * v;
  }
  return x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
}

inline std::vector<double> make_tone(std::size_t frames, double cycles, double amplitude,
                                     double phase = 0.0) {
  std::vector<double> x(frames);
  for (std::size_t n = 0; n < frames; ++n) {
    x[n] = amplitude * std::sin(2.0 * std::numbers::pi * cycles * static_cast<double>(n) + phase);
  }
  return x;
}

// A held note of 441 Hz at 44100 Hz, steady until frame `vibrato_onset`, then with a vibrato of
// ±40 cents at 5.5 Hz, one cycle of it every `vibrato_frames` frames: a loop of whole vibrato
// cycles from the onset plays the vibrato on without a step, though the steady tone before the
// loop is unlike the loop's end over 10 ms (a seam near -9 dB).
inline constexpr std::size_t vibrato_onset = 4410;
inline constexpr std::size_t vibrato_frames = 8000;

inline std::vector<double> held_vibrato(std::size_t frames, double amplitude) {
  const double carrier = 2.0 * std::numbers::pi / 100.0;
  const double wobble = 2.0 * std::numbers::pi / static_cast<double>(vibrato_frames);
  // The phase's swing: the pitch's swing in Hz over the vibrato's rate in Hz.
  const double depth = 441.0 * (std::exp2(40.0 / 1200.0) - 1.0) / (44100.0 / vibrato_frames);
  std::vector<double> x(frames);
  for (std::size_t n = 0; n < frames; ++n) {
    const double t = static_cast<double>(n) - static_cast<double>(vibrato_onset);
    x[n] = amplitude * std::sin(carrier * t + (t > 0.0 ? depth * std::sin(wobble * t) : 0.0));
  }
  return x;
}

struct tone_fit {
  double amplitude;
  double residual_rms;  // what is left after taking the tone and any DC out
  double phase;         // x ≈ amplitude · sin(θ + phase), in radians

  // The tone's rms over what is left, in dB.
  double clean_db() const { return db(amplitude / std::numbers::sqrt2 / residual_rms); }
};

// Fits a·cos θ + b·sin θ + c, where θ = theta(n) is the tone's phase at frame n as the signal
// should carry it: a tone whose pitch changes on the way still fits as one.
template <typename Theta>
tone_fit fit_tone_along(std::span<const double> x, Theta theta) {
  std::array<std::array<double, 4>, 3> m{};  // normal equations, right-hand side in column 3
  const auto basis = [&theta](std::size_t n) {
    const double phase = theta(n);
    return std::array<double, 3>{std::cos(phase), std::sin(phase), 1.0};
  };
  for (std::size_t n = 0; n < x.size(); ++n) {
    const auto b = basis(n);
    for (std::size_t i = 0; i < 3; ++i) {
      for (std::size_t j = 0; j < 3; ++j) {
        m[i][j] += b[i] * b[j];
      }
      m[i][3] += b[i] * x[n];
    }
  }
  // Gauss-Jordan; the matrix is well conditioned over more than a cycle.
  for (std::size_t p = 0; p < 3; ++p) {
    for (std::size_t i = 0; i < 3; ++i) {
      if (i == p) {
        continue;
      }
      const double f = m[i][p] / m[p][p];
      for (std::size_t j = p; j < 4; ++j) {
        m[i][j] -= f * m[p][j];
      }
    }
  }
  const std::array<double, 3> c{m[0][3] / m[0][0], m[1][3] / m[1][1], m[2][3] / m[2][2]};
  double sum = 0.0;
  for (std::size_t n = 0; n < x.size(); ++n) {
    const auto b = basis(n);
    const double r = x[n] - (c[0] * b[0] + c[1] * b[1] + c[2] * b[2]);
    sum += r * r;
  }
  // a·cos θ + b·sin θ = A·sin(θ + φ) with a = A sin φ, b = A cos φ.
  return {std::hypot(c[0], c[1]), std::sqrt(sum / static_cast<double>(x.size())),
          std::atan2(c[0], c[1])};
}

// Fits a·cos + b·sin + c at the given frequency.
inline tone_fit fit_tone(std::span<const double> x, double cycles) {
  return fit_tone_along(x, [cycles](std::size_t n) {
    return 2.0 * std::numbers::pi * cycles * static_cast<double>(n);
  });
}

}  // namespace rondo::test
