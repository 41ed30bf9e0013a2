#include "kvxprep/sound_input.hpp"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>

#include "base/failure.hpp"
#include "kvxprep/prep_messages.hpp"
#include "kvxprep/prep_status.hpp"
#include "program/companion_input.hpp"
#include "text/input_cause_text.hpp"

namespace rondo {

namespace {

std::uint32_t integer_bits_of(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
      return 8;
    case SF_FORMAT_PCM_16:
      return 16;
    case SF_FORMAT_PCM_24:
      return 24;
    case SF_FORMAT_PCM_32:
      return 32;
    default:
      return 0;
  }
}

// The bytes of one stored sample of uncompressed PCM, or of the PCM that FLAC holds; 0 for
// anything else.
std::uint64_t bytes_per_pcm_sample(int format) {
  if (const std::uint32_t bits = integer_bits_of(format); bits != 0) {
    return bits / 8;
  }
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_FLOAT:
      return 4;
    case SF_FORMAT_DOUBLE:
      return 8;
    default:
      return 0;
  }
}

stored_loop::direction direction_of(int mode) {
  switch (mode) {
    case SF_LOOP_FORWARD:
      return stored_loop::direction::forward;
    case SF_LOOP_BACKWARD:
      return stored_loop::direction::backward;
    case SF_LOOP_ALTERNATING:
      return stored_loop::direction::alternating;
    default:
      return stored_loop::direction::none;
  }
}

std::vector<stored_loop> loops_of(SNDFILE* file) {
  SF_INSTRUMENT instrument{};
  if (sf_command(file, SFC_GET_INSTRUMENT, &instrument, sizeof instrument) != SF_TRUE) {
    return {};
  }
  std::vector<stored_loop> loops;
  const int count = std::min(instrument.loop_count, 16);
  for (int i = 0; i < count; ++i) {
    const auto& loop = instrument.loops[i];
    loops.push_back({direction_of(loop.mode), loop.start, loop.end});
  }
  return loops;
}

}  // namespace

// libsndfile reads the file through the input stream, which opened it: the checks of the input
// layer (a regular file, its identity, a wide name on Windows) then hold for every container,
// and libsndfile holds no descriptor of its own to close. A bank's sample is a stretch of the
// bank, read with seeks, so that no bank is ever held whole.
class sample_bytes {
 public:
  // The whole stream, or, with a source inside a bank, the bytes of that sample.
  sample_bytes(input_stream& stream, const sample_source* source) : stream_(stream) {
    if (source != nullptr && source->coding != sample_coding::sound_file) {
      coding_ = source->coding;
      data_offset_ = source->data_offset;
      data_bytes_ = source->data_bytes;
      low_offset_ = source->low_offset;
      right_offset_ = source->right_offset;
      right_low_offset_ = source->right_low_offset;
    }
  }

  std::uint64_t length() const {
    if (coding_ == sample_coding::sound_file) {
      return stream_.length();
    }
    return coding_ == sample_coding::bank_vorbis ? data_bytes_ : data_bytes_ / 2 * frame_bytes();
  }

  // The channels of raw PCM: two for a stereo pair.
  std::uint32_t channels() const { return right_offset_ ? 2 : 1; }

  std::uint64_t position() const {
    return coding_ == sample_coding::sound_file ? stream_.position() : position_;
  }

  // Past the end, the next read finds nothing.
  bool seek(std::uint64_t offset) {
    if (coding_ == sample_coding::sound_file) {
      return stream_.seek(offset);
    }
    position_ = offset;
    return true;
  }

  std::size_t read(std::span<std::uint8_t> into) {
    if (coding_ == sample_coding::sound_file) {
      return stream_.read(into);
    }
    if (coding_ == sample_coding::bank_pcm24 || right_offset_) {
      return read_woven(into);
    }
    if (position_ >= data_bytes_) {
      return 0;
    }
    const std::span<std::uint8_t> wanted = into.first(
        static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), data_bytes_ - position_)));
    const std::size_t got = stream_.seek(data_offset_ + position_) ? stream_.read(wanted) : 0;
    position_ += got;
    return got;
  }

 private:
  // The bytes of one raw frame: of each channel, its low byte in a 24-bit bank and 16 bits.
  std::uint64_t frame_bytes() const {
    return channels() * (coding_ == sample_coding::bank_pcm24 ? 3 : 2);
  }

  // Raw frames woven from where the bank holds their parts: of each channel, the low byte from
  // the low bytes' chunk and the 16 bits above it from the sample data.
  std::size_t read_woven(std::span<std::uint8_t> into) {
    constexpr std::size_t step_frames = 1024;
    const bool low = coding_ == sample_coding::bank_pcm24;
    const std::size_t width = low ? 3 : 2;
    const std::size_t frame = static_cast<std::size_t>(frame_bytes());
    std::array<std::array<std::uint8_t, 2 * step_frames>, 2> high{};
    std::array<std::array<std::uint8_t, step_frames>, 2> low_bytes{};
    std::array<std::uint8_t, 6 * step_frames> woven{};
    const std::uint64_t total = length();
    const std::array<std::uint64_t, 2> data{data_offset_, right_offset_.value_or(0)};
    const std::array<std::uint64_t, 2> lows{low_offset_, right_low_offset_};
    std::size_t done = 0;
    while (done < into.size() && position_ < total) {
      const std::uint64_t first = position_ / frame;
      const auto skip = static_cast<std::size_t>(position_ % frame);
      const auto frames = static_cast<std::size_t>(std::min<std::uint64_t>(
          {step_frames, total / frame - first, (skip + into.size() - done + frame - 1) / frame}));
      for (std::size_t c = 0; c < channels(); ++c) {
        const std::span<std::uint8_t> high_part = std::span(high[c]).first(2 * frames);
        const std::span<std::uint8_t> low_part = std::span(low_bytes[c]).first(low ? frames : 0);
        if (!stream_.seek(data[c] + 2 * first) || stream_.read(high_part) != high_part.size() ||
            (low && (!stream_.seek(lows[c] + first) || stream_.read(low_part) != frames))) {
          return done;
        }
      }
      for (std::size_t f = 0; f < frames; ++f) {
        for (std::size_t c = 0; c < channels(); ++c) {
          std::uint8_t* at = woven.data() + f * frame + c * width;
          if (low) {
            *at++ = low_bytes[c][f];
          }
          at[0] = high[c][2 * f];
          at[1] = high[c][2 * f + 1];
        }
      }
      const std::size_t taken = std::min(frames * frame - skip, into.size() - done);
      std::copy_n(woven.begin() + static_cast<std::ptrdiff_t>(skip), taken,
                  into.begin() + static_cast<std::ptrdiff_t>(done));
      done += taken;
      position_ += taken;
    }
    return done;
  }

  input_stream& stream_;
  sample_coding coding_ = sample_coding::sound_file;
  std::uint64_t data_offset_ = 0;
  std::uint64_t data_bytes_ = 0;
  std::uint64_t low_offset_ = 0;
  std::optional<std::uint64_t> right_offset_;
  std::uint64_t right_low_offset_ = 0;
  std::uint64_t position_ = 0;
};

namespace {

sample_bytes& bytes_of(void* user) {
  return *static_cast<sample_bytes*>(user);
}

sf_count_t length_of(void* user) {
  return static_cast<sf_count_t>(bytes_of(user).length());
}

sf_count_t position_of(void* user) {
  return static_cast<sf_count_t>(bytes_of(user).position());
}

sf_count_t seek_to(sf_count_t offset, int whence, void* user) {
  sample_bytes& bytes = bytes_of(user);
  sf_count_t base = 0;
  if (whence == SEEK_CUR) {
    base = position_of(user);
  } else if (whence == SEEK_END) {
    base = length_of(user);
  }
  if (offset < -base || (offset > 0 && base > std::numeric_limits<sf_count_t>::max() - offset) ||
      !bytes.seek(static_cast<std::uint64_t>(base + offset))) {
    return -1;
  }
  return position_of(user);
}

sf_count_t read_into(void* into, sf_count_t count, void* user) {
  if (count <= 0) {
    return 0;
  }
  const std::span<std::uint8_t> bytes(static_cast<std::uint8_t*>(into),
                                      static_cast<std::size_t>(count));
  return static_cast<sf_count_t>(bytes_of(user).read(bytes));
}

sf_count_t write_nothing(const void* from, sf_count_t count, void* user) {
  static_cast<void>(from);
  static_cast<void>(count);
  static_cast<void>(user);
  return 0;
}

SF_VIRTUAL_IO stream_io{length_of, seek_to, read_into, write_nothing, position_of};

// libsndfile's error numbers past its four public ones are its own and change between versions:
// they all say the file cannot be decoded.
prep_messages::library_reason reason_of(int error) {
  using enum prep_messages::library_reason;
  switch (error) {
    case SF_ERR_UNRECOGNISED_FORMAT:
      return unknown_format;
    case SF_ERR_SYSTEM:
      return system_error;
    case SF_ERR_MALFORMED_FILE:
      return malformed;
    case SF_ERR_UNSUPPORTED_ENCODING:
      return unsupported_encoding;
    default:
      return not_decodable;
  }
}

// Opens the bytes with libsndfile, or gives its reason for refusing them.
SNDFILE* open_sound(sample_bytes& stream, SF_INFO& info, prep_messages::library_reason& reason) {
  // libsndfile keeps the reason for a failed open in one global: jobs that open files at the
  // same time would otherwise read each other's.
  static std::mutex opening;
  const std::lock_guard lock(opening);
  SNDFILE* file = sf_open_virtual(&stream_io, SFM_READ, &info, &stream);
  if (file == nullptr) {
    reason = reason_of(sf_error(nullptr));
  }
  return file;
}

}  // namespace

namespace {

// A sample's loop, in the frames it plays; a sound file's own loops moved to the frames a region
// plays of it, those that start before its first frame left out.
std::vector<stored_loop> played_loops(const played_sample& sample, std::vector<stored_loop> own) {
  if (sample.loop) {
    return {{stored_loop::direction::forward, sample.loop->start, sample.loop->end}};
  }
  if (!sample.loop_from_file) {
    return {};
  }
  const std::uint64_t first = sample.source.first_frame;
  std::erase_if(own, [first](const stored_loop& loop) { return loop.start < first; });
  for (stored_loop& loop : own) {
    loop.start -= first;
    loop.end -= std::min(loop.end, first);
  }
  return own;
}

}  // namespace

sound_input::sound_input(const std::string& name, const played_sample* sample)
    : name_(name),
      stream_(open_input_naming_cause(sample != nullptr ? sample->source.file : name)),
      bytes_(
          std::make_unique<sample_bytes>(*stream_, sample != nullptr ? &sample->source : nullptr)) {
  if (sample != nullptr) {
    first_frame_ = sample->source.first_frame;
    limit_ = sample->source.frames;
    if (sample->source.coding == sample_coding::bank_pcm16 ||
        sample->source.coding == sample_coding::bank_pcm24) {
      raw_bits_ = sample->source.coding == sample_coding::bank_pcm16 ? 16 : 24;
      // libsndfile takes no raw data without a rate; a rate of 0 is the plan's to refuse.
      raw_rate_ = std::max(sample->rate, 1U);
    }
  }
  SF_INFO info{};
  auto reason = prep_messages::library_reason::not_decodable;
  if (!open(info, reason)) {
    report_failure(kvxprep_some_failed, prep_messages::not_a_sound_file(name, reason));
  }
  const std::uint64_t declared = info.frames > 0 ? static_cast<std::uint64_t>(info.frames) : 0;
  info_.frames = declared > first_frame_ ? declared - first_frame_ : 0;
  if (limit_) {
    info_.frames = std::min(info_.frames, *limit_);
  }
  info_.channels = info.channels > 0 ? static_cast<std::uint32_t>(info.channels) : 0;
  info_.rate = info.samplerate > 0 ? static_cast<std::uint32_t>(info.samplerate) : 0;
  if (raw_bits_ != 0) {
    info_.rate = sample->rate;
  }
  format_ = info.format;
  info_.integer_bits = integer_bits_of(info.format);
  info_.loops = sample != nullptr ? played_loops(*sample, loops_of(file_)) : loops_of(file_);
  // A region whose first frame cannot be reached (a file that holds fewer frames than it
  // declares) holds nothing that plays: its reads must never begin at the file's own start.
  if (!to_first_frame()) {
    stopped_ = true;
  }
}

bool sound_input::open(SF_INFO& info, prep_messages::library_reason& reason) {
  if (raw_bits_ != 0) {
    info.samplerate = static_cast<int>(raw_rate_);
    info.channels = static_cast<int>(bytes_->channels());
    info.format =
        SF_FORMAT_RAW | (raw_bits_ == 16 ? SF_FORMAT_PCM_16 : SF_FORMAT_PCM_24) | SF_ENDIAN_LITTLE;
  }
  file_ = open_sound(*bytes_, info, reason);
  return file_ != nullptr;
}

bool sound_input::to_first_frame() {
  if (first_frame_ == 0) {
    return true;
  }
  if (seeks_exactly()) {
    return first_frame_ <= static_cast<std::uint64_t>(std::numeric_limits<sf_count_t>::max()) &&
           sf_seek(file_, static_cast<sf_count_t>(first_frame_), SEEK_SET) ==
               static_cast<sf_count_t>(first_frame_);
  }
  std::vector<double> passed;
  for (std::uint64_t left = first_frame_; left > 0;) {
    const std::size_t frames =
        block_frames(static_cast<std::size_t>(std::min<std::uint64_t>(left, block_samples)));
    passed.resize(frames * std::max(info_.channels, 1U));
    const sf_count_t got = sf_readf_double(file_, passed.data(), static_cast<sf_count_t>(frames));
    if (got <= 0) {
      return false;
    }
    left -= static_cast<std::uint64_t>(got);
  }
  return true;
}

sound_input::~sound_input() {
  if (file_ != nullptr) {
    sf_close(file_);
  }
}

std::size_t sound_input::block_frames(std::size_t wanted) const {
  return std::min(wanted, std::max<std::size_t>(1, block_samples / std::max(info_.channels, 1U)));
}

std::size_t sound_input::readable(std::size_t wanted) const {
  return limit_ ? static_cast<std::size_t>(
                      std::min<std::uint64_t>(wanted, *limit_ - std::min(*limit_, position_)))
                : wanted;
}

std::size_t sound_input::read(std::span<double> interleaved) {
  const std::size_t frames = readable(interleaved.size() / info_.channels);
  if (stopped_) {
    return 0;
  }
  const std::size_t read =
      took(sf_readf_double(file_, interleaved.data(), static_cast<sf_count_t>(frames)), frames);
  // Integers decode to finite samples only.
  if (!met_non_finite_ && info_.integer_bits == 0) {
    met_non_finite_ = !std::ranges::all_of(interleaved.first(read * info_.channels),
                                           [](double sample) { return std::isfinite(sample); });
  }
  return read;
}

std::size_t sound_input::read(std::span<std::int16_t> interleaved) {
  const std::size_t frames = readable(interleaved.size() / info_.channels);
  if (stopped_) {
    return 0;
  }
  return took(sf_readf_short(file_, interleaved.data(), static_cast<sf_count_t>(frames)), frames);
}

std::size_t sound_input::took(std::int64_t got, std::size_t wanted) {
  const std::size_t frames = got > 0 ? static_cast<std::size_t>(got) : 0;
  position_ += frames;
  if (frames < wanted) {
    if (stream_->read_failed()) {
      fail_reading(prep_messages::library_reason::system_error);
    }
    // A decoder may go on behind the damage on the next read, with frames missing between:
    // the input ends where the damage begins. The container opened, so it is its data.
    if (sf_error(file_) != SF_ERR_NO_ERROR) {
      if (!damage_ || position_ < damage_->frame) {
        damage_ = input_damage{position_, prep_messages::library_reason::malformed};
      }
      stopped_ = true;
    }
  }
  return frames;
}

void sound_input::fail_reading(prep_messages::library_reason reason) const {
  if (stream_->read_failed() || reason == prep_messages::library_reason::system_error) {
    report_failure(kvxprep_some_failed, unreadable_input_text(name_, input_cause::read_failed));
  }
  report_failure(kvxprep_some_failed,
                 prep_messages::not_a_sound_file(name_, damage_ ? damage_->reason : reason));
}

void sound_input::rewind() {
  if (!reopen()) {
    fail_reading(prep_messages::library_reason::not_decodable);
  }
}

bool sound_input::seeks_exactly() const {
  return bytes_per_pcm_sample(format_) != 0;
}

bool sound_input::count_bounded_by_size() const {
  const std::uint64_t sample_bytes = bytes_per_pcm_sample(format_);
  if (sample_bytes == 0 || (format_ & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC) {
    return false;
  }
  const std::uint64_t length = bytes_->length();
  return info_.channels != 0 &&
         info_.frames <= length / sample_bytes / static_cast<std::uint64_t>(info_.channels);
}

void sound_input::seek(std::uint64_t frame) {
  if (frame == 0) {
    rewind();
  } else if (damage_ || (!lands_on(frame) && !(reopen() && lands_on(frame)))) {
    // In a file with damaged data libFLAC's seek may fail, even to a frame before the damage,
    // or land on other samples than a read in order gives there: the frames are then read from
    // the start, as the first pass read them.
    rewind();
    std::vector<double> passed;
    while (position_ < frame) {
      const std::size_t frames = block_frames(
          static_cast<std::size_t>(std::min<std::uint64_t>(frame - position_, block_samples)));
      passed.resize(frames * info_.channels);
      if (read(std::span(passed)) == 0) {
        break;
      }
    }
  }
}

bool sound_input::lands_on(std::uint64_t frame) {
  stopped_ = false;
  constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<sf_count_t>::max());
  const bool landed = frame <= largest - first_frame_ &&
                      sf_seek(file_, static_cast<sf_count_t>(first_frame_ + frame), SEEK_SET) ==
                          static_cast<sf_count_t>(first_frame_ + frame);
  if (landed) {
    position_ = frame;
  }
  return landed;
}

// A decoder that met a broken frame may refuse to move at all (libFLAC's does once it lost
// sync), while the same file opened again reads every frame before the break.
bool sound_input::reopen() {
  stopped_ = false;
  position_ = 0;
  sf_close(file_);
  file_ = nullptr;
  SF_INFO info{};
  auto reason = prep_messages::library_reason::not_decodable;
  return bytes_->seek(0) && open(info, reason) && to_first_frame();
}

bool sound_input::holds_frame(std::uint64_t frame) {
  if ((limit_ && frame >= *limit_) || !lands_on(frame)) {
    return false;
  }
  std::vector<double> one(info_.channels);
  return sf_readf_double(file_, one.data(), 1) == 1;
}

bool sound_input::declares_more() const {
  char log[16384] = {};
  sf_command(file_, SFC_GET_LOG_INFO, log, sizeof log);
  // "data : 2000 (should be 1200)"; the same words about the RIFF size, or an odd data size
  // ("should be an even number"), say nothing about missing frames.
  for (std::string_view rest(log); !rest.empty();) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    if ((line.starts_with("data : ") || line.starts_with("SSND : ")) &&
        line.find("(should be ") != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace rondo
