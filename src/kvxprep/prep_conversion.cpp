#include "kvxprep/prep_conversion.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "kvx/header.hpp"
#include "kvx/header_layout.hpp"
#include "kvxprep/loop_finding.hpp"
#include "kvxprep/prep_messages.hpp"
#include "kvxprep/prep_plan.hpp"
#include "kvxprep/sample_encoding.hpp"
#include "kvxprep/sound_input.hpp"
#include "sound/clipping.hpp"
#include "sound/dither.hpp"
#include "sound/loop_crossfade.hpp"
#include "sound/loop_resampler.hpp"
#include "sound/loop_seam.hpp"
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

// What a conversion measures on the way, for the warnings: the loop's seam at the output rate
// before quantising, and the samples beyond full scale.
struct conversion_measures {
  std::optional<double> seam_db;
  clip_meter clips;
};

// The frames of the loop's end that a crossfade blends into the audio before the loop start:
// none, or as many as fit.
struct loop_fade {
  std::uint64_t frames = 0;
};

// Integers of at most the output's width pass as they are; libsndfile gives them at 16-bit
// scale. A crossfade changes the loop's last frames only: they are held back, faded and
// quantised once with dither, and written last.
std::uint64_t copy_exact(sound_input& in, const prep_plan& plan, body_writer& out, loop_fade fade,
                         conversion_measures& measures) {
  constexpr double full_scale = 32768.0;
  std::optional<seam_meter> meter;
  if (plan.loop) {
    meter.emplace(plan.in_rate, plan.loop->start, plan.loop->last);
  }
  const std::uint64_t faded_from =
      fade.frames > 0 ? plan.loop->last + 1 - fade.frames : plan.frames;
  const std::uint64_t before_from = fade.frames > 0 ? plan.loop->start - fade.frames : plan.frames;
  std::vector<double> before;
  std::vector<double> tail;
  std::vector<double> values;
  std::uint64_t position = 0;
  const std::uint64_t read = read_mono<std::int16_t>(in, plan, [&](std::span<std::int16_t> block) {
    values.resize(block.size());
    std::size_t kept = block.size();
    for (std::size_t i = 0; i < block.size(); ++i) {
      const std::uint64_t frame = position + i;
      values[i] = static_cast<double>(block[i]) / full_scale;
      if (frame >= before_from && frame < before_from + fade.frames) {
        before.push_back(values[i]);
      }
      if (frame >= faded_from) {
        tail.push_back(values[i]);
        kept = std::min(kept, i);
      }
    }
    if (meter) {
      meter->add_at(position, std::span(values).first(kept));
    }
    if (plan.width == sample_width::bits8) {
      for (std::int16_t& level : block) {
        level = static_cast<std::int16_t>(level >> 8);
      }
    }
    out.write(block.first(kept));
    position += block.size();
  });
  if (!tail.empty()) {
    crossfade_into_start(tail, before);
    if (meter) {
      meter->add(tail);
    }
    std::vector<std::int16_t> levels(tail.size());
    tpdf_quantiser(plan.width).quantise(tail, levels);
    out.write(levels);
  }
  if (meter) {
    measures.seam_db = meter->seam_db();
  }
  return read;
}

// The whole body at once: the loop is converted as the periodic signal it plays as, after a
// crossfade, if any, so that the resampling sees one loop.
std::uint64_t convert_looped(sound_input& in, const prep_plan& plan, body_writer& out,
                             loop_fade fade, conversion_measures& measures) {
  std::vector<double> mono;
  mono.reserve(static_cast<std::size_t>(plan.frames));
  const std::uint64_t read = read_mono<double>(in, plan, [&](std::span<double> block) {
    mono.insert(mono.end(), block.begin(), block.end());
  });
  if (fade.frames > 0) {
    const auto faded = static_cast<std::size_t>(fade.frames);
    crossfade_into_start(
        std::span(mono).subspan(static_cast<std::size_t>(plan.loop->last) + 1 - faded, faded),
        std::span<const double>(mono).subspan(static_cast<std::size_t>(plan.loop->start) - faded,
                                              faded));
  }
  std::uint64_t loop_start = plan.loop->start;
  std::vector<double> samples;
  if (plan.in_rate == plan.out_rate) {
    samples = std::move(mono);
  } else {
    looped_sound converted = resample_looped(mono, *plan.loop, plan.in_rate, plan.out_rate);
    loop_start = converted.loop_start;
    samples = std::move(converted.samples);
  }
  if (plan.normalize) {
    peak_tracker peak;
    peak.add(samples);
    apply_gain(samples, normalize_gain(peak.peak()));
  }
  measures.seam_db = loop_seam_db(samples, loop_start, samples.size() - 1, plan.out_rate);
  measures.clips.add(samples);
  std::vector<std::int16_t> levels(samples.size());
  tpdf_quantiser(plan.width).quantise(samples, levels);
  out.write(levels);
  return read;
}

// Block by block, in memory that does not grow with the file. Normalising takes a first pass
// that only finds the peak.
std::uint64_t convert_streamed(sound_input& in, const prep_plan& plan, body_writer& out,
                               conversion_measures& measures) {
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
    measures.clips.add(samples);
    levels.resize(samples.size());
    quantiser.quantise(samples, levels);
    out.write(levels);
  };
  const std::uint64_t read =
      read_mono<double>(in, plan, [&](std::span<double> block) { emit(resampler.process(block)); });
  emit(resampler.finish());
  return read;
}

// A loop's seam at the output rate worse than this is worth a warning.
constexpr double rough_seam_db = -12.0;

[[noreturn]] void refuse(const plan_refusal& refusal, const std::string& input,
                         const prep_options& options) {
  switch (refusal.what) {
    case plan_refusal::kind::no_audio:
      report_refusal(1, prep_messages::no_audio(input));
    case plan_refusal::kind::no_such_channel:
      report_refusal(
          1, prep_messages::no_such_channel(input, static_cast<std::uint32_t>(refusal.value),
                                            *options.channel + 1));
    case plan_refusal::kind::loop_end_outside:
      report_refusal(1,
                     prep_messages::loop_end_outside(input, std::get<std::uint64_t>(options.loop),
                                                     *options.loop_last, refusal.value));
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
  if (options.find_loop) {
    // The loop found is the input's only loop, and none found leaves it none.
    const std::optional<found_loop> found = find_input_loop(in, info, options);
    info.loops.clear();
    if (found) {
      info.loops.push_back({stored_loop::direction::forward, found->start, found->last + 1});
      warnings.push_back(
          prep_messages::loop_found(input, found->start, found->last, found->seam_db));
    } else {
      warnings.push_back(prep_messages::no_loop_found(input));
    }
  }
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
    loop_fade fade;
    if (options.crossfade_ms && plan.loop) {
      const std::uint64_t wanted = crossfade_frames(*options.crossfade_ms, plan.in_rate);
      fade.frames = fitting_crossfade(wanted, plan.loop->start, loop_length(*plan.loop));
      if (first_try && fade.frames < wanted) {
        warnings.push_back(prep_messages::crossfade_shortened(input, wanted, fade.frames));
      }
    } else if (options.crossfade_ms && first_try) {
      warnings.push_back(prep_messages::crossfade_without_loop(input));
    }
    try {
      body_writer out(output, in, plan, options.wave);
      conversion_measures measures;
      if (plan.exact) {
        copy_exact(in, plan, out, fade, measures);
      } else if (plan.loop) {
        convert_looped(in, plan, out, fade, measures);
      } else {
        convert_streamed(in, plan, out, measures);
      }
      out.close();
      if (measures.seam_db && *measures.seam_db > rough_seam_db) {
        warnings.push_back(prep_messages::rough_seam(input, *measures.seam_db));
      }
      if (measures.clips.clipped() > 0) {
        warnings.push_back(prep_messages::clipped(input, measures.clips.clipped(),
                                                  measures.clips.peak_dbfs().value_or(0.0)));
      }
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
