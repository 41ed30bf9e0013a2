#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "sound/mono_signal.hpp"

namespace rondo {

// Counts the samples of a conversion that lie beyond full scale (1.0) before they are
// quantised, which the quantiser can only clip, and the highest magnitude seen, block after
// block.
class clip_meter {
 public:
  void add(std::span<const double> samples);

  std::uint64_t clipped() const { return clipped_; }
  double peak() const { return peak_.peak(); }
  // The peak in dB relative to full scale; nullopt for silence.
  std::optional<double> peak_dbfs() const;

 private:
  std::uint64_t clipped_ = 0;
  peak_tracker peak_;
};

}  // namespace rondo
