#include "kvx/kvx_inspection.hpp"

#include "base/little_endian.hpp"
#include "kvx/body_encoding.hpp"
#include "kvx/header_layout.hpp"

namespace rondo {

namespace {

constexpr std::size_t magic_length = 6;

// A 32-bit value stored as two 16-bit halves.
std::uint32_t split_u32(std::span<const std::uint8_t> head, std::size_t low, std::size_t high) {
  const auto half = [&](std::size_t at) { return load_u16le(head.subspan(at).first<2>()); };
  // The high half is widened before the shift: halves 0x86A0 and 0x0001 give 0x000186A0, which is
  // 100000.
  return half(low) | std::uint32_t{half(high)} << 16;
}

}  // namespace

bool kvx_summary::loop_on() const {
  // Inside this member the plain name loop_on would find the function itself, so the constant
  // needs its namespace.
  return decoded && fields.loop_mode == rondo::loop_on;
}

// A file without the magic is no kvx file at all, and the rest of its header is not worth a line
// each. Otherwise every byte is checked in the order of the offsets.
kvx_summary inspect_kvx(std::span<const std::uint8_t> head, std::uint64_t file_length) {
  kvx_summary summary;
  auto& problems = summary.problems;
  // The head's size keeps the indexes below in range; the file's length keeps the subtraction for
  // body_length from wrapping.
  if (head.size() < kvx_header_size || file_length < kvx_header_size) {
    problems.push_back(
        {kvx_check::header_complete, file_length, kvx_header_size, std::nullopt, file_length});
    return summary;
  }
  for (std::size_t at = 0; at < magic_length; ++at) {
    if (at == magic_width_offset) {
      const std::uint8_t width = head[at];
      if (width != width_8bit && width != width_16bit) {
        problems.push_back({kvx_check::width, at, width_8bit, width_16bit, width});
      }
    } else if (head[at] != header_template[at]) {
      problems.push_back({kvx_check::magic, at, header_template[at], std::nullopt, head[at]});
    }
  }
  // Tested after the loop, so every wrong byte of the magic is listed first.
  if (!problems.empty()) {
    return summary;
  }
  summary.decoded = true;
  kvx_fields& fields = summary.fields;
  fields.bits = head[magic_width_offset] == width_8bit ? 8 : 16;
  fields.rate_code = head[rate_code_offset];
  fields.loop_mode = head[loop_mode_offset];
  fields.sample_count = split_u32(head, count_low_offset, count_high_offset);
  fields.loop_address = split_u32(head, loop_low_offset, loop_high_offset);
  summary.body_length = file_length - kvx_header_size;
  summary.sample_rate = sample_rate_for(fields.rate_code);
  for (std::size_t at = magic_length; at < kvx_header_size; ++at) {
    if (at == rate_code_offset && !summary.sample_rate) {
      // Here the two expected values are the ends of a range, not the only two allowed.
      problems.push_back({kvx_check::rate_code, at, 0, rate_code_table.size() - 1, head[at]});
    } else if (at == loop_mode_offset && head[at] != loop_on && head[at] != loop_off) {
      problems.push_back({kvx_check::loop_mode, at, loop_on, loop_off, head[at]});
    } else if (!is_field_byte(at) && head[at] != header_template[at]) {
      problems.push_back({kvx_check::fixed_byte, at, header_template[at], std::nullopt, head[at]});
    }
  }
  if (summary.body_length > largest_32bit_size) {
    problems.push_back({kvx_check::body_too_long, kvx_header_size, largest_32bit_size, std::nullopt,
                        summary.body_length});
    // Stopping here keeps an oversized body from being reported a second time by the length
    // comparison.
    return summary;
  }
  // A 16-bit body may end in one unpaired byte, which the count leaves out.
  const std::uint32_t width = kvx_sample_bytes(fields.bits);
  if (summary.body_length / width != fields.sample_count) {
    // Widened because a 32-bit count times two can pass 32 bits. With 100 samples of 16 bits, 200
    // and 201 bytes both pass, while 199 gives 99 samples and is reported with 200 wanted and 201
    // as the alternative.
    const std::uint64_t wanted = std::uint64_t{fields.sample_count} * width;
    const auto odd = width == 1 ? std::nullopt : std::optional(wanted + 1);
    problems.push_back({kvx_check::body_length, kvx_header_size, wanted, odd, summary.body_length});
  }
  return summary;
}

kvx_head read_kvx_head(input_stream& in) {
  kvx_head head;
  head.length = in.read(head.bytes);
  return head;
}

const char* check_name(kvx_check check) {
  switch (check) {
    case kvx_check::header_complete:
      return "header_length";
    case kvx_check::magic:
      return "magic";
    case kvx_check::width:
      return "width";
    case kvx_check::fixed_byte:
      return "fixed_byte";
    case kvx_check::rate_code:
      return "rate_code";
    case kvx_check::loop_mode:
      return "loop_mode";
    case kvx_check::body_length:
      return "body_length";
    case kvx_check::body_too_long:
      break;
  }
  return "body_too_long";
}

}  // namespace rondo
