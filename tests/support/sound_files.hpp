#pragma once

// Sound files of any container libsndfile writes, made from samples the test computes, and the
// .kvx files kvxprep makes of them read back as numbers.

#include <sndfile.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/file_bytes.hpp"
#include "support/wave_builder.hpp"

namespace rondo::test {

// A sound file opened by its name, which on Windows is UTF-16 all the way.
inline SNDFILE* open_sound(const std::filesystem::path& path, int mode, SF_INFO& info) {
#ifdef _WIN32
  return sf_wchar_open(path.c_str(), mode, &info);
#else
  return sf_open(path.c_str(), mode, &info);
#endif
}

// A loop as libsndfile's instrument data holds it: `end` is one past the loop's last frame.
struct sound_loop {
  int mode = SF_LOOP_FORWARD;
  std::uint32_t start;
  std::uint32_t end;
};

struct sound_format {
  int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  int channels = 1;
  int rate = 44100;
};

namespace detail {

inline void append_u16_be(bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

inline void append_u32_be(bytes& out, std::uint32_t value) {
  append_u16_be(out, static_cast<std::uint16_t>(value >> 16));
  append_u16_be(out, static_cast<std::uint16_t>(value & 0xFFFF));
}

inline bytes aiff_chunk(std::string_view id, const bytes& payload) {
  bytes out;
  append(out, id);
  append_u32_be(out, static_cast<std::uint32_t>(payload.size()));
  append(out, payload);
  return out;
}

// libsndfile 1.2 takes SFC_SET_INSTRUMENT for AIFF without writing it, so the sustain loop is
// added by hand: two markers and an INST chunk behind the sound data.
inline bytes with_aiff_loop(bytes file, const sound_loop& loop) {
  bytes marks;
  append_u16_be(marks, 2);
  for (const auto& [id, position] : {std::pair<std::uint16_t, std::uint32_t>{1, loop.start},
                                     std::pair<std::uint16_t, std::uint32_t>{2, loop.end}}) {
    append_u16_be(marks, id);
    append_u32_be(marks, position);
    append_u16_be(marks, 0);  // an empty name, padded to an even length
  }
  const std::uint16_t play_mode = loop.mode == SF_LOOP_ALTERNATING ? 2 : 1;
  bytes inst{60, 0, 0, 127, 1, 127};
  append_u16_be(inst, 0);  // gain
  append_u16_be(inst, play_mode);
  append_u16_be(inst, 1);
  append_u16_be(inst, 2);
  for (int i = 0; i < 3; ++i) {
    append_u16_be(inst, 0);  // no release loop
  }
  append(file, aiff_chunk("MARK", marks));
  append(file, aiff_chunk("INST", inst));
  const auto form_size = static_cast<std::uint32_t>(file.size() - 8);
  for (std::size_t i = 0; i < 4; ++i) {
    file[4 + i] = static_cast<std::uint8_t>(form_size >> (24 - 8 * i));
  }
  return file;
}

}  // namespace detail

// Writes interleaved samples in [-1, 1] (full scale as libsndfile scales doubles) with the
// loops given. Loops go into a WAVE file's smpl chunk, or an AIFF file's INST and MARK chunks
// (the first loop only).
inline void write_sound(const std::filesystem::path& path, const sound_format& format,
                        std::span<const double> interleaved,
                        const std::vector<sound_loop>& loops = {}) {
  SF_INFO info{};
  info.samplerate = format.rate;
  info.channels = format.channels;
  info.format = format.format;
  SNDFILE* file = open_sound(path, SFM_WRITE, info);
  if (file == nullptr) {
    throw std::runtime_error("sf_open: " + std::string(sf_strerror(nullptr)));
  }
  const bool aiff = (format.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_AIFF;
  if (!loops.empty() && !aiff) {
    SF_INSTRUMENT instrument{};
    instrument.basenote = 60;
    instrument.key_hi = 127;
    instrument.velocity_hi = 127;
    instrument.loop_count = static_cast<int>(loops.size());
    for (std::size_t i = 0; i < loops.size() && i < 16; ++i) {
      instrument.loops[i].mode = loops[i].mode;
      instrument.loops[i].start = loops[i].start;
      instrument.loops[i].end = loops[i].end;
    }
    sf_command(file, SFC_SET_INSTRUMENT, &instrument, sizeof instrument);
  }
  const auto frames = static_cast<sf_count_t>(interleaved.size()) / format.channels;
  // libsndfile clips what lies beyond full scale instead of wrapping it round.
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const sf_count_t written = sf_writef_double(file, interleaved.data(), frames);
  sf_close(file);
  if (written != frames) {
    throw std::runtime_error("sf_writef_double wrote less");
  }
  if (!loops.empty() && aiff) {
    write_bytes(path, detail::with_aiff_loop(read_bytes(path), loops.front()));
  }
}

// A .kvx file as numbers: the header's fields and the body's levels over full scale.
struct kvx_contents {
  bool is_16bit;
  std::uint8_t rate_code;
  std::uint32_t sample_count;
  std::uint32_t loop_address;
  std::uint8_t loop_mode;
  std::vector<double> samples;
};

inline std::uint32_t split_field(const bytes& file, std::size_t low, std::size_t high) {
  const auto u16 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(file[at] | (file[at + 1] << 8));
  };
  return u16(low) | (u16(high) << 16);
}

// None for a file too short for its header.
inline std::optional<kvx_contents> decode_kvx(const bytes& file) {
  if (file.size() < 256) {
    return std::nullopt;
  }
  kvx_contents kvx{file[3] == 'W',           file[11], split_field(file, 6, 64),
                   split_field(file, 8, 66), file[14], {}};
  if (kvx.is_16bit) {
    for (std::size_t at = 256; at + 1 < file.size(); at += 2) {
      const auto level = static_cast<std::int16_t>(file[at] | (file[at + 1] << 8));
      kvx.samples.push_back(static_cast<double>(level) / 32768.0);
    }
  } else {
    for (std::size_t at = 256; at < file.size(); ++at) {
      kvx.samples.push_back(static_cast<double>(static_cast<std::int8_t>(file[at])) / 128.0);
    }
  }
  return kvx;
}

}  // namespace rondo::test
