#pragma once

// Builds WAVE files byte by byte, including malformed ones.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rondo::test {

using bytes = std::vector<std::uint8_t>;

inline void append(bytes& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}
inline void append(bytes& out, const bytes& more) {
  out.insert(out.end(), more.begin(), more.end());
}

inline void append_u16(bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void append_u32(bytes& out, std::uint32_t value) {
  append_u16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  append_u16(out, static_cast<std::uint16_t>(value >> 16));
}

// Another format's first bytes, then a filler up to the length: enough to pass for a header.
inline bytes starting_with(std::string_view magic, std::size_t length = 300) {
  bytes out(magic.begin(), magic.end());
  out.resize(std::max(length, out.size()), 0x11);
  return out;
}

// A RIFF- or IFF-like file's first bytes: the id, a size and the form type, then the filler.
inline bytes form(std::string_view id, std::string_view type, std::size_t length = 300) {
  bytes out(id.begin(), id.end());
  append_u32(out, 292);
  append(out, type);
  out.resize(std::max(length, out.size()), 0x11);
  return out;
}

// The file with another size in its RIFF header.
inline bytes with_riff_size(bytes wave, std::uint32_t size) {
  for (std::size_t i = 0; i < 4; ++i) {
    wave[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
  }
  return wave;
}

// A chunk with the given declared size (by default the payload's), padded to an even length
// unless pad is false.
inline bytes chunk(std::string_view id, const bytes& payload,
                   std::optional<std::uint32_t> declared = std::nullopt, bool pad = true) {
  bytes out;
  append(out, id);
  append_u32(out, declared.value_or(static_cast<std::uint32_t>(payload.size())));
  append(out, payload);
  if (pad && payload.size() % 2 == 1) {
    out.push_back(0);
  }
  return out;
}

struct format {
  std::uint16_t tag = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
};

inline bytes fmt_payload(const format& f, std::size_t extra = 0) {
  bytes out;
  append_u16(out, f.tag);
  append_u16(out, f.channels);
  append_u32(out, f.rate);
  const auto block = static_cast<std::uint16_t>(f.channels * ((f.bits + 7) / 8));
  append_u32(out, f.rate * block);
  append_u16(out, block);
  append_u16(out, f.bits);
  out.resize(out.size() + extra, 0xEE);
  return out;
}

// An extensible format chunk's payload (WAVE_FORMAT_EXTENSIBLE, as a DAW writes 24-bit and
// multichannel files): the fields of f under tag 0xFFFE, then the extension of 22 bytes (valid
// bits, channel mask, the sub-format GUID whose first field is the given format code). A GUID
// tail other than the usual one makes a sub-format that no known code names.
inline bytes extensible_fmt_payload(format f, std::uint32_t sub_format, bool usual_tail = true) {
  f.tag = 0xFFFE;
  bytes out = fmt_payload(f);
  append_u16(out, 22);
  append_u16(out, f.bits);
  append_u32(out, f.channels == 2 ? 3 : 4);
  append_u32(out, sub_format);
  append(out, bytes{0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B,
                    static_cast<std::uint8_t>(usual_tail ? 0x71 : 0x72)});
  return out;
}

// A sampler chunk's payload with the given number of loop records, the first starting at
// loop_start; extra bytes of sampler-specific data behind them.
inline bytes smpl_payload(std::uint32_t loop_start, std::uint32_t loop_records = 1,
                          std::size_t extra = 0) {
  bytes out;
  for (const std::uint32_t field : {0x41u, 0x42u, 45351u, 60u, 0u, 0u, 0u}) {
    append_u32(out, field);
  }
  append_u32(out, loop_records);
  append_u32(out, static_cast<std::uint32_t>(extra));
  for (std::uint32_t record = 0; record < loop_records; ++record) {
    for (const std::uint32_t field : {7u, 0u, loop_start, loop_start + 100, 0u, 0u}) {
      append_u32(out, field);
    }
  }
  out.resize(out.size() + extra, 0xDD);
  return out;
}

// The RIFF header around the given chunks, with the RIFF size that they add up to.
inline bytes riff(const std::vector<bytes>& chunks, std::string_view form = "WAVE") {
  bytes body;
  append(body, form);
  for (const bytes& c : chunks) {
    append(body, c);
  }
  bytes out;
  append(out, "RIFF");
  append_u32(out, static_cast<std::uint32_t>(body.size()));
  append(out, body);
  return out;
}

inline bytes ramp(std::size_t count, std::uint8_t first = 0) {
  bytes out(count);
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = static_cast<std::uint8_t>(first + i);
  }
  return out;
}

// The bytes without their last drop bytes, as in a file cut short.
inline bytes cut(bytes b, std::size_t drop) {
  b.resize(b.size() - drop);
  return b;
}

// 8-bit samples as the kvx body holds them: the top bit of every byte inverted.
inline bytes flipped(bytes b) {
  for (auto& byte : b) {
    byte = static_cast<std::uint8_t>(byte ^ 0x80);
  }
  return b;
}

// A plain acceptable file: format, optional sampler chunk, data.
inline bytes simple_wave(const format& f, const bytes& samples,
                         std::optional<std::uint32_t> loop_start = std::nullopt) {
  std::vector<bytes> chunks{chunk("fmt ", fmt_payload(f))};
  if (loop_start) {
    chunks.push_back(chunk("smpl", smpl_payload(*loop_start)));
  }
  chunks.push_back(chunk("data", samples));
  return riff(chunks);
}

}  // namespace rondo::test
