#include "kvxprep/prep_conversion.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

#include "base/full_scale.hpp"
#include "kvx/body_encoding.hpp"
#include "kvxprep/conversion_report.hpp"
#include "kvxprep/loop_finding.hpp"
#include "kvxprep/output_layout.hpp"
#include "kvxprep/prep_messages.hpp"
#include "kvxprep/prep_plan.hpp"
#include "kvxprep/prep_status.hpp"
#include "kvxprep/sound_input.hpp"
#include "platform/directory.hpp"
#include "platform/file_identity.hpp"
#include "platform/output_file.hpp"
#include "platform/path_text.hpp"
#include "platform/spill_file.hpp"
#include "sound/clipping.hpp"
#include "sound/dither.hpp"
#include "sound/loop_click.hpp"
#include "sound/loop_crossfade.hpp"
#include "sound/loop_resampler.hpp"
#include "sound/loop_seam.hpp"
#include "sound/mono_signal.hpp"
#include "sound/stream_resampler.hpp"
#include "text/file_errors.hpp"
#include "wave/data_encoding.hpp"

namespace rondo {

namespace {

constexpr std::size_t block_frames = 16384;

// Where the input ended before the frames a plan counted on, if it did: the conversion then
// starts again with this many.
using ended_at = std::optional<std::uint64_t>;

template <typename T>
std::span<T> sized(std::vector<T>& buffer, std::size_t size) {
  if (buffer.size() < size) {
    buffer.resize(size);
  }
  return std::span<T>(buffer).first(size);
}

// Where the levels go: the header first, then the body, as kvx bytes or as the data of a WAVE
// file, in order or each block at its own place.
class body_writer {
 public:
  body_writer(const std::string& name, const sound_input& in, const prep_plan& plan, bool wave,
              const output_claim* claim, std::vector<std::uint8_t>& bytes)
      : out_(name, in.identity(), output_file::existing::replace, temporary_kind::unnamed, claim),
        bytes_(bytes),
        width_(plan.width),
        wave_(wave),
        pad_(output_padded(plan, wave)),
        data_size_(output_data_size(plan)) {
    const std::vector<std::uint8_t> header = output_header(plan, wave);
    body_offset_ = header.size();
    out_.reserve(body_offset_ + data_size_ + (pad_ ? 1 : 0));
    out_.write(header);
  }

  void write(std::span<const std::int16_t> levels) { out_.write(encoded(levels)); }

  // Levels for output frames [first, first + levels.size()).
  void write_at(std::uint64_t first, std::span<const std::int16_t> levels) {
    out_.write_at(body_offset_ + first * bytes_per_sample(width_), encoded(levels));
  }

  void close() {
    if (pad_) {
      out_.write_at(body_offset_ + data_size_, std::array<std::uint8_t, 1>{0});
    }
    out_.close();
  }

 private:
  std::span<const std::uint8_t> encoded(std::span<const std::int16_t> levels) {
    const std::span<std::uint8_t> bytes = sized(bytes_, levels.size() * bytes_per_sample(width_));
    if (wave_) {
      encode_wave_levels(levels, static_cast<std::uint8_t>(width_), bytes);
    } else {
      encode_kvx_levels(levels, static_cast<std::uint8_t>(width_), bytes);
    }
    return bytes;
  }

  output_file out_;
  std::vector<std::uint8_t>& bytes_;
  sample_width width_;
  bool wave_;
  bool pad_;
  std::uint64_t data_size_;
  std::uint64_t body_offset_ = 0;
};

// What the mix makes of the samples that are not finite, and how many of them it met.
struct non_finite_tally {
  non_finite_rule rule;
  std::uint64_t met = 0;
};

// A block of mono samples from the current position, at most `frames` and at most what one
// read block of the input holds: the average of the channels or the one chosen. Empty only at
// the end.
template <typename Sample>
std::span<Sample> read_mono_block(sound_input& in, std::uint32_t channels, channel_choice choice,
                                  std::size_t frames, non_finite_tally& tally, work_buffers& work) {
  frames = in.block_frames(frames);
  if constexpr (std::is_same_v<Sample, double>) {
    const std::span<double> interleaved = sized(work.interleaved, frames * channels);
    const std::size_t got = in.read(interleaved);
    const std::span<double> mono = sized(work.mono, got);
    tally.met += mix_to_mono(interleaved.first(got * channels), channels, choice, mono, tally.rule);
    return mono;
  } else {
    const std::span<std::int16_t> interleaved = sized(work.interleaved_levels, frames * channels);
    const std::size_t got = in.read(interleaved);
    const std::span<std::int16_t> mono = sized(work.mono_levels, got);
    const std::uint32_t channel = choice.value_or(0);
    for (std::size_t i = 0; i < got; ++i) {
      mono[i] = interleaved[i * channels + channel];
    }
    return mono;
  }
}

// Reads the plan's frames as mono samples in blocks, handing each block to `use`, up to the
// input's end. Returns the frames read: fewer than planned where the input ended early.
template <typename Sample, typename Use>
std::uint64_t read_mono(sound_input& in, const prep_plan& plan, non_finite_tally& tally,
                        work_buffers& work, Use use) {
  std::uint64_t done = 0;
  while (done < plan.frames) {
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(block_frames, plan.frames - done));
    const std::span<Sample> block =
        read_mono_block<Sample>(in, plan.channels, plan.channel, wanted, tally, work);
    if (block.empty()) {
      break;
    }
    use(block);
    done += block.size();
  }
  return done;
}

// The same for integer levels, which are all finite.
template <typename Use>
std::uint64_t read_mono_levels(sound_input& in, const prep_plan& plan, work_buffers& work,
                               Use use) {
  non_finite_tally none{non_finite_rule::written};
  return read_mono<std::int16_t>(in, plan, none, work, use);
}

ended_at short_of(const prep_plan& plan, std::uint64_t read) {
  return read < plan.frames ? ended_at{read} : std::nullopt;
}

// The mono signal read again from any frame, by seeking in the file. Frames past an early end
// read as silence, so that whatever reads on finishes on bounded work; the end is kept for the
// conversion to start again from.
class seeking_source final : public mono_source {
 public:
  seeking_source(sound_input& in, const prep_plan& plan, work_buffers& work)
      : in_(in), plan_(plan), work_(work) {}

  void read(std::uint64_t first, std::span<double> into) override {
    read(first, into, non_finite_rule::written);
  }

  void read(std::uint64_t first, std::span<double> into, non_finite_rule rule) {
    // A seek past the end would fail: the file is not asked again for what it does not hold.
    if (ended_ && first >= *ended_) {
      std::ranges::fill(into, 0.0);
      return;
    }
    if (first != position_) {
      in_.seek(first);
      position_ = first;
    }
    while (!into.empty()) {
      non_finite_tally tally{rule};
      const auto block = read_mono_block<double>(in_, plan_.channels, plan_.channel,
                                                 std::min(into.size(), block_frames), tally, work_);
      if (block.empty()) {
        ended_ = position_;
        std::ranges::fill(into, 0.0);
        return;
      }
      std::ranges::copy(block, into.begin());
      into = into.subspan(block.size());
      position_ += block.size();
    }
  }

  ended_at ended() const { return ended_; }

 private:
  sound_input& in_;
  const prep_plan& plan_;
  work_buffers& work_;
  std::uint64_t position_ = 0;
  ended_at ended_;
};

// The same frames as the measures take them.
class measured_source final : public mono_source {
 public:
  explicit measured_source(seeking_source& source) : source_(source) {}
  void read(std::uint64_t first, std::span<double> into) override {
    source_.read(first, into, non_finite_rule::measured);
  }

 private:
  seeking_source& source_;
};

// The mono signal of an input that cannot seek exactly, written once to a file of its own in
// the temporary folder and read back from there.
class spilled_source final : public mono_source {
 public:
  explicit spilled_source(const std::string& input) : input_(input) {
    if (!file_.open()) {
      fail();
    }
  }

  void append(std::span<const double> mono) {
    if (!file_.append(as_bytes(mono))) {
      fail();
    }
  }

  void read(std::uint64_t first, std::span<double> into) override {
    if (!file_.read_at(first * sizeof(double), as_writable_bytes(into))) {
      fail();
    }
  }

 private:
  [[noreturn]] void fail() const {
    report_failure(kvxprep_some_failed,
                   prep_messages::conversion_failed(input_, prep_messages::no_spill_file()));
  }
  static std::span<const std::uint8_t> as_bytes(std::span<const double> samples) {
    return {reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size_bytes()};
  }
  static std::span<std::uint8_t> as_writable_bytes(std::span<double> samples) {
    return {reinterpret_cast<std::uint8_t*>(samples.data()), samples.size_bytes()};
  }

  const std::string& input_;
  spill_file file_;
};

// The frames the input holds, decoded to the end (the declared count only bounds them), with
// its mono mix spilled on the way where `spill` is given. Leaves the input at its start.
std::uint64_t count_frames(sound_input& in, std::uint32_t channels, channel_choice choice,
                           spilled_source* spill, work_buffers& work) {
  std::uint64_t frames = 0;
  non_finite_tally tally{non_finite_rule::written};
  for (;;) {
    const std::span<double> block =
        read_mono_block<double>(in, channels, choice, block_frames, tally, work);
    if (block.empty()) {
      break;
    }
    if (spill != nullptr) {
      spill->append(block);
    }
    frames += block.size();
  }
  in.rewind();
  return frames;
}

// The samples on their way out: the gain, then the dither at their place in the output.
class level_maker {
 public:
  level_maker(sample_width width, double gain, work_buffers& work)
      : quantiser_(width), gain_(gain), work_(work) {}

  std::span<const double> gained(std::span<const double> samples) {
    // A gain of exactly 1 changes no sample; copying every block to apply it cost 3% of the
    // instructions of a long conversion.
    if (gain_ == 1.0) {
      return samples;
    }
    const std::span<double> scaled = sized(work_.scaled, samples.size());
    std::ranges::copy(samples, scaled.begin());
    apply_gain(scaled, gain_);
    return scaled;
  }

  // The levels of samples that gained() gave.
  std::span<const std::int16_t> levels_at(std::uint64_t first, std::span<const double> gained) {
    const std::span<std::int16_t> levels = sized(work_.levels, gained.size());
    quantiser_.quantise_at(first, gained, levels);
    return levels;
  }

 private:
  tpdf_quantiser quantiser_;
  double gain_;
  work_buffers& work_;
};

// What a conversion measures on the way, for the warnings: the loop's seam at the output rate
// before quantising, the step at its wrap on the levels written (what kvxinfo reads of the
// output), and the samples beyond full scale.
struct conversion_measures {
  std::optional<seam_meter> seam;
  std::optional<click_meter> step;
  clip_meter clips;

  explicit conversion_measures(const prep_plan& plan) {
    if (const auto start = shape_of(plan).loop_start) {
      seam.emplace(plan.out_rate, *start, shape_of(plan).frames - 1);
      step.emplace(*start, shape_of(plan).frames - 1);
    }
  }
  void add_written(std::uint64_t first, std::span<const std::int16_t> levels) {
    if (step) {
      step->add_at(first, levels);
    }
  }
  // The seam is a ratio, measured before the gain; what clips is what the gain made.
  void add(std::uint64_t first, std::span<const double> samples, std::span<const double> gained,
           bool count_clips) {
    if (seam) {
      seam->add_at(first, samples);
    }
    if (count_clips) {
      clips.add(gained);
    }
  }
};

// The loop's last frames crossfaded into the audio before its start, made once and laid over
// the mono signal wherever it is read: only these frames change. The halves are read in blocks,
// twice (once for their correlation, which chooses the fade's shape, once to fade them), and a
// fade longer than held_frames is kept in a scratch file: its memory does not grow with it.
class faded_tail {
 public:
  faded_tail(mono_source& source, source_loop loop, std::uint64_t frames, const std::string& input)
      : first_{loop.last + 1 - frames}, frames_{frames} {
    const std::uint64_t before_first = loop.start - frames;
    std::vector<double> tail;
    std::vector<double> before;
    const auto read_halves = [&](std::uint64_t at) {
      const auto count = static_cast<std::size_t>(std::min(fade_block_frames, frames - at));
      tail.resize(count);
      before.resize(count);
      source.read(before_first + at, before);
      source.read(first_ + at, tail);
    };
    halves_sums sums;
    for (std::uint64_t at = 0; at < frames; at += fade_block_frames) {
      read_halves(at);
      sums.add(tail, before);
    }
    const fade_shape shape = fade_shape_for(sums.correlation());
    if (frames > held_frames) {
      spilled_.emplace(input);
    }
    for (std::uint64_t at = 0; at < frames; at += fade_block_frames) {
      read_halves(at);
      for (std::size_t k = 0; k < tail.size(); ++k) {
        tail[k] = faded_frame(at + k, frames, shape, tail[k], before[k]);
      }
      if (spilled_) {
        spilled_->append(tail);
      } else {
        held_.insert(held_.end(), tail.begin(), tail.end());
      }
    }
  }

  std::uint64_t first() const { return first_; }

  // Frames [at, at + block.size()) with the faded ones in place.
  void lay_over(std::uint64_t at, std::span<double> block) const {
    const std::uint64_t from = std::max(at, first_);
    const std::uint64_t to = std::min(at + block.size(), first_ + frames_);
    if (from >= to) {
      return;
    }
    const std::span<double> faded =
        block.subspan(static_cast<std::size_t>(from - at), static_cast<std::size_t>(to - from));
    if (spilled_) {
      spilled_->read(from - first_, faded);
    } else {
      const auto held = std::span(held_).subspan(static_cast<std::size_t>(from - first_));
      std::copy_n(held.begin(), faded.size(), faded.begin());
    }
  }

 private:
  // 1 MiB of doubles a block; a fade of up to 8 MiB of them is held.
  static constexpr std::uint64_t fade_block_frames = std::uint64_t{1} << 17U;
  static constexpr std::uint64_t held_frames = std::uint64_t{1} << 20U;

  std::uint64_t first_;
  std::uint64_t frames_;
  std::vector<double> held_;
  // mutable: reading the scratch file back changes nothing the fade is.
  mutable std::optional<spilled_source> spilled_;
};

class faded_source final : public mono_source {
 public:
  faded_source(mono_source& source, const faded_tail& tail) : source_(source), tail_(tail) {}
  void read(std::uint64_t first, std::span<double> into) override {
    source_.read(first, into);
    tail_.lay_over(first, into);
  }

 private:
  mono_source& source_;
  const faded_tail& tail_;
};

// Integers of at most the output's width pass as they are; libsndfile gives them at 16-bit
// scale. Faded frames are quantised once, with the dither of their place in the output.
ended_at copy_exact(sound_input& in, const prep_plan& plan, body_writer& out,
                    const std::optional<faded_tail>& fade, conversion_measures& measures,
                    work_buffers& work) {
  tpdf_quantiser quantiser(plan.width);
  std::vector<double> values;
  std::vector<std::int16_t> faded_levels;
  std::uint64_t position = 0;
  const auto copy = [&](std::span<std::int16_t> block) {
    if (measures.seam || fade) {
      values.resize(block.size());
      for (std::size_t i = 0; i < block.size(); ++i) {
        values[i] = static_cast<double>(block[i]) / full_scale_16;
      }
      if (fade) {
        fade->lay_over(position, values);
      }
      measures.add(position, values, values, false);
    }
    if (plan.width == sample_width::bits8) {
      for (std::int16_t& level : block) {
        level = static_cast<std::int16_t>(level >> 8);
      }
    }
    if (fade && position + block.size() > fade->first()) {
      const auto from = static_cast<std::size_t>(std::max(position, fade->first()) - position);
      faded_levels.resize(block.size() - from);
      quantiser.quantise_at(position + from, std::span(values).subspan(from), faded_levels);
      std::ranges::copy(faded_levels, block.begin() + static_cast<std::ptrdiff_t>(from));
    }
    measures.add_written(position, block);
    out.write(block);
    position += block.size();
  };
  return short_of(plan, read_mono_levels(in, plan, work, copy));
}

// The blocks of a read in order from the first frame, with the faded frames in place.
class faded_blocks {
 public:
  explicit faded_blocks(const std::optional<faded_tail>& fade) : fade_(fade) {}
  std::span<double> operator()(std::span<double> block) {
    if (fade_) {
      fade_->lay_over(position_, block);
    }
    position_ += block.size();
    return block;
  }

 private:
  const std::optional<faded_tail>& fade_;
  std::uint64_t position_ = 0;
};

// The peak of the converted signal before any gain, which --normalize brings to
// normalized_peak, or where the input ended early.
struct measured_peak {
  double peak = 0.0;
  ended_at ended;
};

// The plan's frames read in order, faded, resampled and handed to `use` as they come out, up
// to the end of the output; or where the input ended early.
template <typename Use>
ended_at resample_streamed(sound_input& in, const prep_plan& plan,
                           const std::optional<faded_tail>& fade, non_finite_rule rule,
                           work_buffers& work, Use use) {
  stream_resampler resampler(plan.in_rate, plan.out_rate);
  faded_blocks faded(fade);
  non_finite_tally tally{rule};
  const std::uint64_t read = read_mono<double>(in, plan, tally, work, [&](std::span<double> block) {
    resampler.process(faded(block), use);
  });
  if (const ended_at ended = short_of(plan, read)) {
    return ended;
  }
  resampler.finish(use);
  return std::nullopt;
}

// The peak of a streamed conversion, in a pass of its own. Leaves the input at its start.
measured_peak streamed_peak(sound_input& in, const prep_plan& plan,
                            const std::optional<faded_tail>& fade, work_buffers& work) {
  peak_tracker peak;
  if (const ended_at ended =
          resample_streamed(in, plan, fade, non_finite_rule::measured, work,
                            [&](std::span<const double> samples) { peak.add(samples); })) {
    return {0.0, ended};
  }
  in.rewind();
  return {peak.peak(), std::nullopt};
}

// Block by block, in memory that does not grow with the file. Normalising takes a first pass
// that only finds the peak.
ended_at convert_streamed(sound_input& in, const prep_plan& plan, body_writer& out,
                          const std::optional<faded_tail>& fade, conversion_measures& measures,
                          work_buffers& work) {
  double gain = plan.gain;
  if (plan.normalize) {
    const measured_peak first = streamed_peak(in, plan, fade, work);
    if (first.ended) {
      return first.ended;
    }
    gain = normalize_gain(first.peak);
  }
  level_maker levels(plan.width, gain, work);
  std::uint64_t made = 0;
  return resample_streamed(
      in, plan, fade, non_finite_rule::written, work, [&](std::span<const double> samples) {
        const std::span<const double> gained = levels.gained(samples);
        // A normalised conversion peaks below full scale.
        measures.add(made, samples, gained, !plan.normalize);
        const std::span<const std::int16_t> written = levels.levels_at(made, gained);
        measures.add_written(made, written);
        out.write(written);
        made += samples.size();
      });
}

class peak_output final : public placed_output {
 public:
  void put(std::uint64_t /*first*/, std::span<const double> samples) override {
    peak_.add(samples);
  }
  double peak() const { return peak_.peak(); }

 private:
  peak_tracker peak_;
};

// The peak of a looped conversion at another rate, from the signal as it is measured.
double looped_peak(const prep_plan& plan, mono_source& measured_input,
                   const std::optional<faded_tail>& fade) {
  std::optional<faded_source> faded;
  if (fade) {
    faded.emplace(measured_input, *fade);
  }
  peak_output peak;
  resample_looped(faded ? static_cast<mono_source&>(*faded) : measured_input, *plan.loop,
                  plan.in_rate, plan.out_rate, plan.loop_repeats, peak);
  return peak.peak();
}

class level_output final : public placed_output {
 public:
  level_output(body_writer& out, const prep_plan& plan, double gain, conversion_measures& measures,
               work_buffers& work)
      : out_(out),
        levels_(plan.width, gain, work),
        normalize_(plan.normalize),
        measures_(measures) {}
  void put(std::uint64_t first, std::span<const double> samples) override {
    const std::span<const double> gained = levels_.gained(samples);
    measures_.add(first, samples, gained, !normalize_);
    const std::span<const std::int16_t> written = levels_.levels_at(first, gained);
    measures_.add_written(first, written);
    out_.write_at(first, written);
  }

 private:
  body_writer& out_;
  level_maker levels_;
  bool normalize_;
  conversion_measures& measures_;
};

// The loop as the periodic signal it plays as, and the audio before it on the grid that ends
// at the loop start, read again from the input (or its spilled mix) as often as needed: the
// peak that normalising needs from `measured_input`, the output from `input_source`. At the
// input's own rate nothing is resampled, and the body streams. Returns where the streamed input
// ended early; the looped source keeps its own end.
ended_at convert_looped(sound_input& in, const prep_plan& plan, mono_source& input_source,
                        mono_source& measured_input, body_writer& out,
                        const std::optional<faded_tail>& fade, conversion_measures& measures,
                        work_buffers& work) {
  if (plan.in_rate == plan.out_rate) {
    return convert_streamed(in, plan, out, fade, measures, work);
  }
  std::optional<faded_source> faded;
  if (fade) {
    faded.emplace(input_source, *fade);
  }
  mono_source& source = faded ? static_cast<mono_source&>(*faded) : input_source;
  const double gain =
      plan.normalize ? normalize_gain(looped_peak(plan, measured_input, fade)) : plan.gain;
  level_output levels(out, plan, gain, measures, work);
  resample_looped(source, *plan.loop, plan.in_rate, plan.out_rate, plan.loop_repeats, levels);
  return std::nullopt;
}

// The samples that were not finite among those the output is made from, the frames of the plan
// in the channels it mixes. The conversion reads some frames several times and some not at all,
// so only an input whose reads met any is read once more, from its start, to count them.
std::uint64_t non_finite_samples(sound_input& in, const prep_plan& plan, work_buffers& work) {
  if (!in.met_non_finite()) {
    return 0;
  }
  in.rewind();
  non_finite_tally tally{non_finite_rule::written};
  read_mono<double>(in, plan, tally, work, [](std::span<double>) {});
  return tally.met;
}

// A loop's seam at the output rate above this is worth a warning: the two sides of the wrap
// differ by more than the loop's own level, a thump once a repeat. An evolving tone (vibrato, a
// slow decay) reads -10 dB from a smooth loop, so a lower bound names loops that play well.
constexpr double rough_seam_db = 0.0;
// A step at the wrap above this is a click: the wrap bends twice as sharply as the loop does
// anywhere but in its rarest moments.
constexpr double clicking_step_db = 6.0;

// A file whose data is damaged from its first frame holds no audio that decodes: the damage is
// named instead.
[[noreturn]] void refuse(const plan_refusal& refusal, const std::string& input,
                         const sound_input& in, const prep_options& options) {
  switch (refusal.what) {
    case plan_refusal::kind::no_audio:
      if (const auto damage = in.damage()) {
        report_failure(kvxprep_some_failed, prep_messages::not_a_sound_file(input, damage->reason));
      }
      report_failure(kvxprep_some_failed, prep_messages::no_audio(input));
    case plan_refusal::kind::rate_out_of_range:
      report_failure(kvxprep_some_failed, prep_messages::rate_out_of_range(
                                              input, static_cast<std::uint32_t>(refusal.value),
                                              lowest_input_rate, highest_input_rate));
    case plan_refusal::kind::no_such_channel:
      report_failure(kvxprep_some_failed,
                     prep_messages::no_such_channel(
                         input, static_cast<std::uint32_t>(refusal.value), *options.channel + 1));
    case plan_refusal::kind::loop_end_outside:
      report_failure(kvxprep_some_failed,
                     prep_messages::loop_end_outside(input, std::get<std::uint64_t>(options.loop),
                                                     *options.loop_last, refusal.value));
    case plan_refusal::kind::loop_start_too_late:
      report_failure(kvxprep_some_failed,
                     prep_messages::loop_start_too_late(
                         input, std::get<std::uint64_t>(options.loop), refusal.value));
    case plan_refusal::kind::does_not_fit:
      break;
  }
  report_failure(kvxprep_some_failed,
                 prep_messages::does_not_fit(input, *options.fit_bytes, refusal.value));
}

// The warning of an input that gave fewer frames than it declares: where its last declared frame
// is there but a read met damaged data before it, ended early at the damage; else cut short.
std::string ended_warning(const std::string& input, const sound_input& in, std::uint64_t frames,
                          bool holds_last) {
  if (const auto damage = in.damage(); damage && holds_last) {
    return prep_messages::ended_early(input, damage->frame, damage->reason);
  }
  return prep_messages::cut_short(input, frames);
}

// The end of a dry run: what a real run would report that the names show (the output layer
// refuses a folder, and the input itself, as the output), the warning of an input that ended
// early, and the report.
conversion_outcome planned_only(const std::string& output, const sound_input& in,
                                const prep_plan& plan, const prep_options& options,
                                std::vector<std::string> warnings,
                                std::optional<std::string> ended) {
  const std::optional<file_identity> input_file = in.identity();
  if (is_directory(output) || (input_file && identify_named(output) == input_file)) {
    report_file_error(file_error::output_not_opened, output);
  }
  if (ended) {
    warnings.push_back(std::move(*ended));
  }
  return {std::move(warnings), report_of(plan, options.wave)};
}

// Where the file's size does not bound the frames it declares, the count stands only if the last
// declared frame is there to read (a read that then ends early starts the conversion again);
// otherwise the frames are counted into `info`. A mix that cannot be read again exactly is kept
// aside in `spill` for a loop to read in its own order. The declared count bounds what is used,
// as it always has. A loop, found or given, is read by seeking, and a decoder may seek past
// damaged data that a read in order ends at: there the frames are counted in order first.
struct settled_count {
  bool counted_fewer = false;  // fewer frames than declared were counted
  bool holds_last = false;     // the last declared frame is there, whatever lies before it
};

settled_count settle_frame_count(const std::string& input, sound_input& in, sound_info& info,
                                 const prep_options& options, std::optional<spilled_source>& spill,
                                 work_buffers& work) {
  const bool rate_accepted = info.rate >= lowest_input_rate && info.rate <= highest_input_rate;
  if (in.count_bounded_by_size() || info.channels == 0 || !rate_accepted) {
    return {};
  }
  const bool channel_exists = !options.channel || *options.channel < info.channels;
  const bool may_loop =
      std::holds_alternative<std::uint64_t>(options.loop) || options.find_loop.has_value() ||
      (std::holds_alternative<loop_from_input>(options.loop) && !info.loops.empty());
  // A dry run counts wherever a real one would, but keeps nothing aside.
  const bool spills = !in.seeks_exactly() && may_loop && channel_exists;
  if (spills && !options.dry_run) {
    spill.emplace(input);
  }
  const bool holds_last =
      !spills && info.frames > 0 && sound_input(input).holds_frame(info.frames - 1);
  if (holds_last && !may_loop) {
    return {false, true};
  }
  const std::uint64_t counted =
      count_frames(in, info.channels, channel_exists ? options.channel : std::nullopt,
                   spill ? &*spill : nullptr, work);
  const bool counted_fewer = counted < info.frames;
  if (counted_fewer || info.frames == 0) {
    info.frames = counted;
  }
  return {counted_fewer, holds_last};
}

std::string note_text(plan_note note, const std::string& input, std::size_t loops) {
  switch (note) {
    case plan_note::several_loops:
      return prep_messages::several_loops(input, loops);
    case plan_note::not_forward:
      return prep_messages::not_forward(input);
    case plan_note::loop_outside:
      break;
  }
  return prep_messages::loop_outside(input);
}

// The peak that the plan's first pass of normalising finds, on the path its conversion takes.
measured_peak plan_peak(sound_input& in, const prep_plan& plan, spilled_source* spill,
                        const std::optional<faded_tail>& fade, work_buffers& work) {
  if (!plan.loop || plan.in_rate == plan.out_rate) {
    return streamed_peak(in, plan, fade, work);
  }
  if (spill != nullptr) {
    return {looped_peak(plan, *spill, fade), std::nullopt};
  }
  seeking_source source(in, plan, work);
  measured_source measured(source);
  const double peak = looped_peak(plan, measured, fade);
  return {peak, source.ended()};
}

// Where a conversion's work goes: into its output, or, with `peak`, only into the peak of the
// plan's first pass (a set's), with nothing written.
struct conversion_target {
  const std::string& output;
  const output_claim* claim;
  double* peak;
};

// The plan carried out into `output`, with the warnings of what was measured on the way. Where
// the input ended before the frames the plan counted on, returns that end instead: no byte is
// made up for frames the file does not hold, and the unfinished output is dropped unclosed.
ended_at write_output(const std::string& input, const conversion_target& target, sound_input& in,
                      const prep_plan& plan, const prep_options& options, spilled_source* spill,
                      std::uint64_t fade_frames, conversion_outcome& outcome, work_buffers& work) {
  const std::string& output = target.output;
  std::vector<std::string>& warnings = outcome.warnings;
  std::optional<faded_tail> fade;
  if (fade_frames > 0 && spill != nullptr) {
    fade.emplace(*spill, *plan.loop, fade_frames, input);
  } else if (fade_frames > 0) {
    seeking_source source(in, plan, work);
    fade.emplace(source, *plan.loop, fade_frames, input);
    in.rewind();
    if (const ended_at ended = source.ended()) {
      return ended;
    }
  }
  if (target.peak != nullptr) {
    const measured_peak measured = plan_peak(in, plan, spill, fade, work);
    *target.peak = measured.peak;
    return measured.ended;
  }
  // Under --output-dir a folder of the input tree is made only for an output that goes in.
  if (options.recursive && options.output_dir) {
    make_directories(folder_of(output));
  }
  body_writer out(output, in, plan, options.wave, target.claim, work.bytes);
  conversion_measures measures(plan);
  ended_at ended;
  if (plan.exact) {
    ended = copy_exact(in, plan, out, fade, measures, work);
  } else if (plan.loop && spill != nullptr) {
    // The spilled mix holds the samples as they are written.
    ended = convert_looped(in, plan, *spill, *spill, out, fade, measures, work);
  } else if (plan.loop) {
    seeking_source source(in, plan, work);
    measured_source measured(source);
    ended = convert_looped(in, plan, source, measured, out, fade, measures, work);
    if (!ended) {
      ended = source.ended();
    }
  } else {
    ended = convert_streamed(in, plan, out, fade, measures, work);
  }
  if (ended) {
    return ended;
  }
  if (const std::uint64_t samples = non_finite_samples(in, plan, work); samples > 0) {
    warnings.push_back(prep_messages::not_finite(input, samples));
  }
  out.close();
  const std::optional<double> seam = measures.seam ? measures.seam->seam_db() : std::nullopt;
  if (seam && *seam > rough_seam_db) {
    warnings.push_back(prep_messages::rough_seam(input, *seam, fade_frames > 0));
  }
  const std::optional<double> step = measures.step ? measures.step->click_db() : std::nullopt;
  if (step && *step > clicking_step_db) {
    warnings.push_back(prep_messages::clicking_step(input, *step, fade_frames > 0));
  }
  if (measures.clips.clipped() > 0) {
    outcome.clipped = true;
    warnings.push_back(prep_messages::clipped(input, measures.clips.clipped(),
                                              measures.clips.peak_dbfs().value_or(0.0)));
  }
  return std::nullopt;
}

// One input converted into the target, with the set's gain where one is given.
conversion_outcome convert(const std::string& input, const conversion_target& target,
                           const prep_options& options, std::optional<double> set_gain,
                           work_buffers& work) {
  sound_input in(input);
  sound_info info = in.info();
  conversion_outcome outcome;
  std::vector<std::string>& warnings = outcome.warnings;
  std::optional<spilled_source> spill;
  const auto [counted_fewer, holds_last] =
      settle_frame_count(input, in, info, options, spill, work);
  if (options.find_loop && options.find_loop->range && info.frames > 0) {
    const auto [from, to] = *options.find_loop->range;
    if (from >= info.frames) {
      report_failure(kvxprep_some_failed,
                     prep_messages::search_range_outside(input, from, to, info.frames - 1));
    }
    if (to >= info.frames) {
      warnings.push_back(prep_messages::search_range_shortened(input, from, to, info.frames - 1));
    }
  }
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
  // A try after the first plans again with the frames the input turned out to hold; what the
  // first plan said of the options stands, and is not said twice.
  for (bool first_try = true;; first_try = false) {
    const planned result = make_plan(info, options);
    if (first_try) {
      for (const plan_note note : result.notes) {
        warnings.push_back(note_text(note, input, info.loops.size()));
      }
    }
    if (const auto* refusal = std::get_if<plan_refusal>(&result.plan)) {
      refuse(*refusal, input, in, options);
    }
    prep_plan plan = std::get<prep_plan>(result.plan);
    // The set's gain stands for the one this input's own peak would give.
    if (set_gain) {
      plan.normalize = false;
      plan.gain = *set_gain;
    }
    if (!output_fits(plan, options.wave)) {
      report_failure(kvxprep_some_failed, prep_messages::too_large(input));
    }
    std::uint64_t fade_frames = 0;
    if (options.crossfade_ms && plan.loop) {
      const std::uint64_t wanted = crossfade_frames(*options.crossfade_ms, plan.in_rate);
      fade_frames = fitting_crossfade(wanted, plan.loop->start, loop_length(*plan.loop));
      if (first_try && fade_frames < wanted) {
        warnings.push_back(prep_messages::crossfade_shortened(input, wanted, fade_frames));
      }
    } else if (options.crossfade_ms && first_try) {
      warnings.push_back(prep_messages::crossfade_without_loop(input));
    }
    // Said of the plan carried out, which a try after the first may change.
    const auto tuning_warning = [&] {
      const conversion_report report = report_of(plan, options.wave);
      if (report.loop_cents && std::fabs(*report.loop_cents) > options.loop_cents) {
        warnings.push_back(
            prep_messages::out_of_tune(input, *report.loop_cents, report.loop_repeats));
      }
    };
    if (options.dry_run) {
      tuning_warning();
      return planned_only(target.output, in, plan, options, std::move(warnings),
                          counted_fewer || in.declares_more() || in.damage()
                              ? std::optional(ended_warning(input, in, info.frames, holds_last))
                              : std::nullopt);
    }
    if (const ended_at ended =
            write_output(input, target, in, plan, options, spill ? &*spill : nullptr, fade_frames,
                         outcome, work)) {
      info.frames = *ended;
      in.rewind();
      continue;
    }
    tuning_warning();
    // A body that ends at the loop reads fewer frames than the file holds: only a file that
    // ended early, declares more than it holds, or has damaged data is cut short.
    if (!first_try || counted_fewer || in.declares_more() || in.damage()) {
      warnings.push_back(ended_warning(input, in, info.frames, holds_last));
    }
    outcome.report = report_of(plan, options.wave);
    return outcome;
  }
}

}  // namespace

conversion_outcome convert_sound_file(const std::string& input, const std::string& output,
                                      const prep_options& options, work_buffers& work,
                                      const output_claim* claim, std::optional<double> set_gain) {
  return convert(input, {output, claim, nullptr}, options, set_gain, work);
}

double converted_peak(const std::string& input, const prep_options& options, work_buffers& work) {
  double peak = 0.0;
  const std::string no_output;
  convert(input, {no_output, nullptr, &peak}, options, std::nullopt, work);
  return peak;
}

}  // namespace rondo
