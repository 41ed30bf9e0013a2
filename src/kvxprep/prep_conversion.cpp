#include "kvxprep/prep_conversion.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "kvx/header.hpp"
#include "kvx/header_layout.hpp"
#include "kvxprep/prep_messages.hpp"
#include "kvxprep/prep_plan.hpp"
#include "kvxprep/sample_encoding.hpp"
#include "kvxprep/sound_input.hpp"
#include "sound/dither.hpp"
#include "sound/loop_resampler.hpp"
#include "sound/mono_signal.hpp"
#include "sound/stream_resampler.hpp"
#include "util/failure.hpp"
#include "util/output_file.hpp"
#include "wave/wave_header.hpp"

namespace rondo {

namespace {

constexpr std::size_t block_frames = 16384;
constexpr std::uint64_t largest_data_size = 0xFFFFFFFF;

// The input held fewer frames than it declared; the conversion starts again with this many.
struct ended_early {
  std::uint64_t frames;
};

// Where the levels go: the header first, then the body block by block, as kvx bytes or as the
// data of a WAVE file.
class body_writer {
 public:
  body_writer(const std::string& name, const sound_input& in, const prep_plan& plan, bool wave)
      : out_(name, in.identity()), width_(plan.width), wave_(wave) {
    const output_shape shape = shape_of(plan);
    const auto data_size = static_cast<std::uint32_t>(shape.frames * bytes_per_sample(plan.width));
    const auto bits = static_cast<std::uint8_t>(plan.width);
    const auto rate_code = *rate_code_for(plan.out_rate);
    std::vector<std::uint8_t> header;
    if (wave) {
      wave_layout layout{bits, plan.out_rate, data_size, static_cast<std::uint32_t>(shape.frames),
                         std::nullopt};
      if (shape.loop_start) {
        layout.loop_start = static_cast<std::uint32_t>(*shape.loop_start);
      }
      header = make_wave_header(layout);
      pad_ = data_size % 2 == 1;
    } else {
      const std::optional<std::uint32_t> loop =
          shape.loop_start ? std::optional(static_cast<std::uint32_t>(*shape.loop_start))
                           : std::nullopt;
      const kvx_header kvx = make_header(fields_for(bits, rate_code, data_size, loop));
      header.assign(kvx.begin(), kvx.end());
    }
    out_.reserve(header.size() + std::uint64_t{data_size} + (pad_ ? 1 : 0));
    out_.write(header);
  }

  void write(std::span<const std::int16_t> levels) {
    bytes_.resize(levels.size() * bytes_per_sample(width_));
    if (wave_) {
      encode_wave_data(levels, width_, bytes_);
    } else {
      encode_kvx_body(levels, width_, bytes_);
    }
    out_.write(bytes_);
  }

  void close() {
    if (pad_) {
      out_.write(std::array<std::uint8_t, 1>{0});
    }
    out_.close();
  }

 private:
  output_file out_;
  sample_width width_;
  bool wave_;
  bool pad_ = false;
  std::vector<std::uint8_t> bytes_;
};

// Reads the plan's frames as mono samples in blocks, handing each block to `use`. Returns the
// frames read; fewer than planned throws ended_early.
template <typename Sample, typename Use>
std::uint64_t read_mono(sound_input& in, const prep_plan& plan, Use use) {
  // A short hit needs no full block: 384 KiB zeroed and faulted in for every file, by every
  // thread under -j, is wasted on a sound of a few thousand frames.
  const auto block = static_cast<std::size_t>(std::min<std::uint64_t>(block_frames, plan.frames));
  std::vector<Sample> interleaved(block * plan.channels);
  std::vector<Sample> mono(block);
  std::uint64_t done = 0;
  while (done < plan.frames) {
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(block, plan.frames - done));
    const std::size_t got = in.read(std::span(interleaved).first(wanted * plan.channels));
    if (got == 0) {
      throw ended_early{done};
    }
    if constexpr (std::is_same_v<Sample, double>) {
      mix_to_mono(std::span<const double>(interleaved).first(got * plan.channels), plan.channels,
                  plan.channel, std::span(mono).first(got));
    } else {
      const std::uint32_t channel = plan.channel.value_or(0);
      for (std::size_t i = 0; i < got; ++i) {
        mono[i] = interleaved[i * plan.channels + channel];
      }
    }
    use(std::span<Sample>(mono).first(got));
    done += got;
  }
  return done;
}

// Integers of at most the output's width pass as they are; libsndfile gives them at 16-bit
// scale.
std::uint64_t copy_exact(sound_input& in, const prep_plan& plan, body_writer& out) {
  return read_mono<std::int16_t>(in, plan, [&](std::span<std::int16_t> block) {
    if (plan.width == sample_width::bits8) {
      for (std::int16_t& level : block) {
        level = static_cast<std::int16_t>(level >> 8);
      }
    }
    out.write(block);
  });
}

// The whole body at once: the loop is converted as the periodic signal it plays as.
std::uint64_t convert_looped(sound_input& in, const prep_plan& plan, body_writer& out) {
  std::vector<double> mono;
  mono.reserve(static_cast<std::size_t>(plan.frames));
  const std::uint64_t read = read_mono<double>(in, plan, [&](std::span<double> block) {
    mono.insert(mono.end(), block.begin(), block.end());
  });
  std::vector<double> samples =
      plan.in_rate == plan.out_rate
          ? std::move(mono)
          : resample_looped(mono, *plan.loop, plan.in_rate, plan.out_rate).samples;
  if (plan.normalize) {
    peak_tracker peak;
    peak.add(samples);
    apply_gain(samples, normalize_gain(peak.peak()));
  }
  std::vector<std::int16_t> levels(samples.size());
  tpdf_quantiser(plan.width).quantise(samples, levels);
  out.write(levels);
  return read;
}

// Block by block, in memory that does not grow with the file. Normalising takes a first pass
// that only finds the peak.
std::uint64_t convert_streamed(sound_input& in, const prep_plan& plan, body_writer& out) {
  double gain = 1.0;
  if (plan.normalize) {
    peak_tracker peak;
    stream_resampler first(plan.in_rate, plan.out_rate);
    read_mono<double>(in, plan, [&](std::span<double> block) { peak.add(first.process(block)); });
    peak.add(first.finish());
    gain = normalize_gain(peak.peak());
    in.rewind();
  }
  stream_resampler resampler(plan.in_rate, plan.out_rate);
  tpdf_quantiser quantiser(plan.width);
  std::vector<double> scaled;
  std::vector<std::int16_t> levels;
  const auto emit = [&](std::span<const double> samples) {
    // A gain of exactly 1 changes no sample; copying every block to apply it cost 3% of the
    // instructions of a long conversion.
    if (gain != 1.0) {
      scaled.assign(samples.begin(), samples.end());
      apply_gain(scaled, gain);
      samples = scaled;
    }
    levels.resize(samples.size());
    quantiser.quantise(samples, levels);
    out.write(levels);
  };
  const std::uint64_t read =
      read_mono<double>(in, plan, [&](std::span<double> block) { emit(resampler.process(block)); });
  emit(resampler.finish());
  return read;
}

[[noreturn]] void refuse(const plan_refusal& refusal, const std::string& input,
                         const prep_options& options) {
  switch (refusal.what) {
    case plan_refusal::kind::no_audio:
      report_refusal(1, prep_messages::no_audio(input));
    case plan_refusal::kind::no_such_channel:
      report_refusal(
          1, prep_messages::no_such_channel(input, static_cast<std::uint32_t>(refusal.value),
                                            *options.channel + 1));
    case plan_refusal::kind::loop_start_too_late:
      report_refusal(1, prep_messages::loop_start_too_late(
                            input, std::get<std::uint64_t>(options.loop), refusal.value));
    case plan_refusal::kind::does_not_fit:
      break;
  }
  report_refusal(1, prep_messages::does_not_fit(input, *options.fit_bytes, refusal.value));
}

}  // namespace

std::vector<std::string> convert_sound_file(const std::string& input, const std::string& output,
                                            const prep_options& options) {
  sound_input in(input);
  sound_info info = in.info();
  std::vector<std::string> warnings;
  for (bool first_try = true;; first_try = false) {
    const planned result = make_plan(info, options);
    if (first_try) {
      for (const plan_note note : result.notes) {
        warnings.push_back(note == plan_note::several_loops
                               ? prep_messages::several_loops(input, info.loops.size())
                           : note == plan_note::not_forward ? prep_messages::not_forward(input)
                                                            : prep_messages::loop_outside(input));
      }
    }
    if (const auto* refusal = std::get_if<plan_refusal>(&result.plan)) {
      refuse(*refusal, input, options);
    }
    const prep_plan& plan = std::get<prep_plan>(result.plan);
    const output_shape shape = shape_of(plan);
    const std::uint64_t data_size = shape.frames * bytes_per_sample(plan.width);
    const wave_layout layout{static_cast<std::uint16_t>(plan.width), plan.out_rate, 0, 0,
                             shape.loop_start};
    if (data_size > largest_data_size ||
        (options.wave && riff_size_of(layout) + data_size + data_size % 2 > largest_data_size)) {
      report_refusal(1, prep_messages::too_large(input));
    }
    try {
      body_writer out(output, in, plan, options.wave);
      if (plan.exact) {
        copy_exact(in, plan, out);
      } else if (plan.loop) {
        convert_looped(in, plan, out);
      } else {
        convert_streamed(in, plan, out);
      }
      out.close();
      // A body that ends at the loop reads fewer frames than the file holds: only a file that
      // ended early, or declares more than it holds, is cut short.
      if (!first_try || in.declares_more()) {
        warnings.push_back(prep_messages::cut_short(input, info.frames));
      }
      return warnings;
    } catch (const ended_early& early) {
      // No byte is made up for frames the file does not hold: plan again with what it has.
      info.frames = early.frames;
      in.rewind();
    }
  }
}

}  // namespace rondo
