#include "kvxprep/sound_readers.hpp"

#include <algorithm>

#include "base/failure.hpp"
#include "kvxprep/prep_messages.hpp"
#include "kvxprep/prep_status.hpp"

namespace rondo {

namespace {

std::span<const std::uint8_t> as_bytes(std::span<const double> samples) {
  return {reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size_bytes()};
}

std::span<std::uint8_t> as_writable_bytes(std::span<double> samples) {
  return {reinterpret_cast<std::uint8_t*>(samples.data()), samples.size_bytes()};
}

}  // namespace

ended_at short_of(const prep_plan& plan, std::uint64_t read) {
  return read < plan.frames ? ended_at{read} : std::nullopt;
}

void seeking_source::read(std::uint64_t first, std::span<double> into) {
  read(first, into, non_finite_rule::written);
}

void seeking_source::read(std::uint64_t first, std::span<double> into, non_finite_rule rule) {
  // A seek past the end would fail: the file is not asked again for what it does not hold.
  if (ended_ && first >= *ended_) {
    std::ranges::fill(into, 0.0);
    return;
  }
  if (first != position_) {
    in_.seek(first);
    position_ = first;
  }
  mono_reading reading{work_, rule};
  while (!into.empty()) {
    const auto block = read_mono_block<double>(in_, plan_.channels, plan_.channel,
                                               std::min(into.size(), block_frames), reading);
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

void measured_source::read(std::uint64_t first, std::span<double> into) {
  source_.read(first, into, non_finite_rule::measured);
}

spilled_source::spilled_source(const std::string& input) : input_(input) {
  if (!file_.open()) {
    fail();
  }
}

void spilled_source::append(std::span<const double> mono) {
  if (!file_.append(as_bytes(mono))) {
    fail();
  }
}

void spilled_source::read(std::uint64_t first, std::span<double> into) {
  if (!file_.read_at(first * sizeof(double), as_writable_bytes(into))) {
    fail();
  }
}

void spilled_source::fail() const {
  report_failure(kvxprep_some_failed,
                 prep_messages::conversion_failed(input_, prep_messages::no_spill_file()));
}

std::uint64_t count_frames(sound_input& in, std::uint32_t channels, channel_choice choice,
                           spilled_source* spill, work_buffers& work) {
  std::uint64_t frames = 0;
  mono_reading reading{work, non_finite_rule::written};
  for (;;) {
    const std::span<double> block =
        read_mono_block<double>(in, channels, choice, block_frames, reading);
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

std::uint64_t non_finite_samples(sound_input& in, const prep_plan& plan, work_buffers& work) {
  if (!in.met_non_finite()) {
    return 0;
  }
  in.rewind();
  mono_reading reading{work, non_finite_rule::written};
  read_mono<double>(in, plan, reading, [](std::span<double>) {});
  return reading.non_finite;
}

}  // namespace rondo
