// The loss of each kvx rate, measured on signals whose spectrum the tests make: tones, noise
// low-passed here, a DC offset, an impulse, silence.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "kvx/header_layout.hpp"
#include "sound/rate_loss.hpp"
#include "sound/stream_resampler.hpp"
#include "support/band_limited.hpp"
#include "support/case_table.hpp"
#include "support/signal_measure.hpp"

namespace rondo {
namespace {

constexpr double none = -std::numeric_limits<double>::infinity();

std::vector<std::uint32_t> kvx_rates() {
  std::vector<std::uint32_t> rates;
  for (const rate_entry& entry : rate_code_table) {
    rates.push_back(entry.sample_rate);
  }
  std::sort(rates.begin(), rates.end());
  return rates;
}

// The highest frequency a conversion to `rate` keeps whole, in Hz.
double band_edge_hz(std::uint32_t rate) {
  return rate_loss_meter::conversion_band_edge * rate / 2.0;
}

std::vector<double> tone(std::uint32_t rate, std::size_t frames, double hz, double amplitude) {
  return test::make_tone(frames, hz / rate, amplitude);
}

// The loss a row expects at one rate: within [low, high] dB; none is minus infinity itself.
struct expected_loss {
  double low;
  double high;
};
constexpr expected_loss nothing_lost{none, none};
constexpr expected_loss below(double db) {
  return {none, db};
}
constexpr expected_loss near(double db, double tolerance) {
  return {db - tolerance, std::min(0.0, db + tolerance)};
}

struct loss_case {
  std::string name;
  std::uint32_t in_rate;
  std::function<std::vector<double>()> signal;
  std::function<expected_loss(std::uint32_t out_rate)> expected;
};

using test::faded;
using test::low_pass;
using test::operator<<;
using test::sum;
using test::white_noise;

class RateLoss : public ::testing::TestWithParam<loss_case> {};

TEST_P(RateLoss, OfEachKvxRate) {
  const loss_case& row = GetParam();
  const std::vector<double> signal = row.signal();
  const std::vector<std::uint32_t> rates = kvx_rates();
  const std::vector<double> losses = rate_losses_db(signal, row.in_rate, rates);
  for (std::size_t i = 0; i < rates.size(); ++i) {
    const expected_loss want = row.expected(rates[i]);
    EXPECT_TRUE(losses[i] >= want.low && losses[i] <= want.high)
        << rates[i] << " Hz loses " << losses[i] << " dB, not within [" << want.low << ", "
        << want.high << "]";
  }
}

// Half of each tone's energy, in dB, for the two tones below: 0.5 and 0.25 in amplitude.
const double upper_share_db = 10.0 * std::log10(0.25 * 0.25 / (0.5 * 0.5 + 0.25 * 0.25));

INSTANTIATE_TEST_SUITE_P(
    Signals, RateLoss,
    ::testing::Values(
        // A tone 90 dB above a white noise floor: nothing lost where the band holds the tone,
        // all of it where it does not.
        loss_case{"ToneAbove3kHzNoise", 48000,
                  [] {
                    return sum(faded(tone(48000, 96000, 3000.0, 0.5), 48000),
                               white_noise(96000, 0.5 / std::numbers::sqrt2 * 3.16e-5, 1));
                  },
                  [](std::uint32_t rate) {
                    return band_edge_hz(rate) > 3000.0 ? below(-80.0) : near(0.0, 0.05);
                  }},
        // At the highest input rate, a tone 400 Hz below the lowest rate's edge stays apart
        // from it.
        loss_case{
            "ToneBelowTheLowestEdgeAt768kHz", 768000,
            [] { return faded(tone(768000, 1536000, band_edge_hz(4135) - 400.0, 0.5), 768000); },
            [](std::uint32_t) { return below(-80.0); }},
        // Noise low-passed at 6 kHz: kept whole from 15630 Hz up, the share of its power above
        // the edge lost at the lower rates.
        loss_case{"NoiseBelow6kHz", 48000,
                  [] { return low_pass(48000, 6000.0)(white_noise(48000, 0.1, 2)); },
                  [](std::uint32_t rate) {
                    if (band_edge_hz(rate) > 7000.0) {
                      return below(-60.0);
                    }
                    return near(low_pass(48000, 6000.0).noise_share_above_db(band_edge_hz(rate)),
                                0.5);
                  }},
        // The upper tone's share of the energy, wherever the band lies between the two.
        loss_case{"TwoTones", 44100,
                  [] {
                    return faded(
                        sum(tone(44100, 88200, 1000.0, 0.5), tone(44100, 88200, 9000.0, 0.25)),
                        44100);
                  },
                  [](std::uint32_t rate) {
                    const double edge = band_edge_hz(rate);
                    return edge > 9000.0 ? below(-80.0) : near(upper_share_db, 0.5);
                  }},
        // DC stays at every rate; a 9 kHz tone of the same power goes below 22050 Hz.
        loss_case{"OffsetAndTone", 44100,
                  [] {
                    std::vector<double> x = faded(tone(44100, 88200, 9000.0, 0.5), 44100);
                    std::vector<double> offset = faded(std::vector<double>(88200, 0.5), 44100);
                    return sum(std::move(x), offset);
                  },
                  [](std::uint32_t rate) {
                    // The tone's power is 0.125 and the offset's 0.25, less their fades.
                    return band_edge_hz(rate) > 9000.0
                               ? below(-80.0)
                               : near(10.0 * std::log10(0.125 / 0.375), 0.1);
                  }},
        // One frame at the very start counts in full: its spectrum is flat.
        loss_case{"ImpulseAtTheStart", 44100, [] { return std::vector<double>{1.0}; },
                  [](std::uint32_t rate) {
                    return rate >= 44100
                               ? nothing_lost
                               : near(10.0 * std::log10(1.0 - band_edge_hz(rate) / 22050.0), 0.001);
                  }},
        // A burst far shorter than one segment is measured as well as a long tone.
        loss_case{"ShortBurst", 44100, [] { return faded(tone(44100, 2000, 3000.0, 0.9), 44100); },
                  [](std::uint32_t rate) {
                    return band_edge_hz(rate) > 3000.0 ? below(-60.0) : near(0.0, 0.05);
                  }},
        // Nothing goes when the rate does not go down, even for noise to the top of the band.
        loss_case{"NoiseAtTheKvxRate", 22050, [] { return white_noise(44100, 0.1, 3); },
                  [](std::uint32_t rate) {
                    return rate >= 22050 ? nothing_lost : expected_loss{-10.0, -0.5};
                  }},
        loss_case{"Silence", 44100, [] { return std::vector<double>(100000, 0.0); },
                  [](std::uint32_t) { return nothing_lost; }},
        loss_case{"NoFrames", 768000, [] { return std::vector<double>{}; },
                  [](std::uint32_t) { return nothing_lost; }}),
    test::case_name());

// The figures do not depend on how the signal arrives: any cut into blocks gives the same bits.
TEST(RateLossMeter, GivesTheSameFiguresForAnyBlocks) {
  const std::vector<double> signal =
      sum(low_pass(44100, 6000.0)(white_noise(150001 - 1020, 0.1, 4)),
          tone(44100, 150001, 7000.0, 0.01));
  const std::vector<std::uint32_t> rates = kvx_rates();
  const std::vector<double> whole = rate_losses_db(signal, 44100, rates);
  for (const std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{4096},
                                  rate_loss_meter::fft_size / 2, rate_loss_meter::fft_size + 3}) {
    rate_loss_meter meter(44100);
    for (std::size_t at = 0; at < signal.size(); at += block) {
      meter.add(std::span<const double>(signal).subspan(at, std::min(block, signal.size() - at)));
    }
    for (std::size_t i = 0; i < rates.size(); ++i) {
      EXPECT_EQ(meter.loss_db(rates[i]), whole[i]) << block << "-frame blocks at " << rates[i];
    }
  }
}

// The power a conversion keeps of a tone at `hz`, over the tone's own.
double kept_power(std::uint32_t in_rate, std::uint32_t out_rate, double hz) {
  const std::vector<double> signal = tone(in_rate, 2 * in_rate, hz, 0.5);
  std::vector<double> converted;
  stream_resampler resampler(in_rate, out_rate);
  const auto keep = [&converted](std::span<const double> piece) {
    converted.insert(converted.end(), piece.begin(), piece.end());
  };
  resampler.process(signal, keep);
  resampler.finish(keep);
  // The middle half: the filter's start and end stand apart.
  const std::size_t quarter = converted.size() / 4;
  const double level = test::rms(std::span<const double>(converted).subspan(quarter, 2 * quarter));
  return level * level / (0.5 * 0.5 / 2.0);
}

// The edge is where the conversion kvxprep makes passes half a tone's power, whatever the rates;
// below the stretch around it the tone passes whole, above it not at all.
TEST(RateLossMeter, TakesTheHalfPowerPointOfTheConversion) {
  for (const auto& [in_rate, out_rate] :
       {std::pair<std::uint32_t, std::uint32_t>{44100, 22050}, {48000, 4135}, {96000, 31250}}) {
    const double nyquist = out_rate / 2.0;
    EXPECT_NEAR(kept_power(in_rate, out_rate, band_edge_hz(out_rate)), 0.5, 0.02) << out_rate;
    EXPECT_NEAR(kept_power(in_rate, out_rate, 0.925 * nyquist), 1.0, 0.01) << out_rate;
    EXPECT_LT(kept_power(in_rate, out_rate, 0.98 * nyquist), 0.001) << out_rate;
  }
}

// What the conversion really takes away: the energy of the signal less that of its conversion
// (scaled by the rate ratio, as each output frame stands for in/out input frames), against the
// figure, on noise whose spectrum runs smoothly through the filter's roll-off.
TEST(RateLossMeter, SaysWhatTheConversionTakes) {
  constexpr std::uint32_t in_rate = 48000;
  const std::vector<double> signal = low_pass(in_rate, 8000.0)(white_noise(96000, 0.1, 5));
  double energy = 0.0;
  for (const double sample : signal) {
    energy += sample * sample;
  }
  for (const std::uint32_t out_rate : {std::uint32_t{11025}, std::uint32_t{15630}}) {
    stream_resampler resampler(in_rate, out_rate);
    double kept = 0.0;
    const auto measure = [&kept](std::span<const double> piece) {
      for (const double sample : piece) {
        kept += sample * sample;
      }
    };
    resampler.process(signal, measure);
    resampler.finish(measure);
    kept *= static_cast<double>(in_rate) / out_rate;
    const double taken_db = 10.0 * std::log10(1.0 - kept / energy);
    rate_loss_meter meter(in_rate);
    meter.add(signal);
    const double figure = meter.loss_db(out_rate);
    EXPECT_NEAR(figure, taken_db, 0.2) << out_rate;
    RecordProperty("taken_db_" + std::to_string(out_rate), test::figure(taken_db));
    RecordProperty("figure_db_" + std::to_string(out_rate), test::figure(figure));
  }
}

}  // namespace
}  // namespace rondo
