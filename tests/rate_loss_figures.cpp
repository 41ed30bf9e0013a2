// Prints the loss of each kvx rate for a sound file: its mono mix read with libsndfile in
// kvxprep's blocks and fed to the loss meter, then one line per rate, and the seconds spent in
// the meter alone. bench/bench_rate_loss.py times it beside kvxprep's own conversion.

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "kvx/header_layout.hpp"
#include "sound/mono_signal.hpp"
#include "sound/rate_loss.hpp"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rate_loss_figures SOUND_FILE\n");
    return 2;
  }
  SF_INFO info{};
  SNDFILE* sound = sf_open(argv[1], SFM_READ, &info);
  if (sound == nullptr || info.channels <= 0 || info.samplerate <= 0) {
    std::fprintf(stderr, "rate_loss_figures: %s: %s\n", argv[1], sf_strerror(sound));
    return 1;
  }
  const auto channels = static_cast<std::uint32_t>(info.channels);
  // 1 MiB of doubles a block, as kvxprep reads, whatever the channel count.
  const std::size_t frames = std::max<std::size_t>(1, 131072 / channels);
  std::vector<double> block(frames * channels);
  std::vector<double> mono(frames);
  // The meter's making counts too: it computes its window and the transform's twiddles.
  const auto made = std::chrono::steady_clock::now();
  rondo::rate_loss_meter meter(static_cast<std::uint32_t>(info.samplerate));
  std::chrono::steady_clock::duration in_meter = std::chrono::steady_clock::now() - made;
  sf_count_t read = 0;
  while ((read = sf_readf_double(sound, block.data(), static_cast<sf_count_t>(frames))) > 0) {
    const auto count = static_cast<std::size_t>(read);
    rondo::mix_to_mono(std::span<const double>(block).first(count * channels), channels,
                       std::nullopt, std::span<double>(mono).first(count),
                       rondo::non_finite_rule::measured);
    const auto start = std::chrono::steady_clock::now();
    meter.add(std::span<const double>(mono).first(count));
    in_meter += std::chrono::steady_clock::now() - start;
  }
  sf_close(sound);
  std::vector<std::uint32_t> rates;
  for (const rondo::rate_entry& entry : rondo::rate_code_table) {
    rates.push_back(entry.sample_rate);
  }
  std::sort(rates.begin(), rates.end());
  const auto start = std::chrono::steady_clock::now();
  std::vector<double> losses;
  for (const std::uint32_t rate : rates) {
    losses.push_back(meter.loss_db(rate));
  }
  in_meter += std::chrono::steady_clock::now() - start;
  for (std::size_t i = 0; i < rates.size(); ++i) {
    std::printf("%u %.2f\n", rates[i], losses[i]);
  }
  std::printf("meter_seconds %.6f\n", std::chrono::duration<double>(in_meter).count());
  return 0;
}
