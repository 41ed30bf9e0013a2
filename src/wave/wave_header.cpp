#include "wave/wave_header.hpp"

#include <string_view>

namespace rondo {

namespace {

constexpr std::uint32_t fmt_size = 16;
constexpr std::uint32_t smpl_size = 60;  // the fixed fields and one loop record
constexpr std::uint16_t linear_pcm = 1;
constexpr std::uint32_t nanoseconds_per_second = 1'000'000'000;
constexpr std::uint32_t middle_c = 60;
constexpr std::uint64_t chunk_header_size = 8;

class byte_writer {
 public:
  void id(std::string_view four) { bytes_.insert(bytes_.end(), four.begin(), four.end()); }
  // Low byte first.
  void u16(std::uint16_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  void u32(std::uint32_t value) {
    u16(static_cast<std::uint16_t>(value & 0xFFFF));
    u16(static_cast<std::uint16_t>(value >> 16));
  }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::uint64_t riff_size_of(const wave_layout& layout) {
  const std::uint64_t smpl = layout.loop_start ? chunk_header_size + smpl_size : 0;
  return 4 + chunk_header_size + fmt_size + smpl + chunk_header_size + layout.data_size +
         layout.data_size % 2;
}

std::vector<std::uint8_t> make_wave_header(const wave_layout& layout) {
  const auto block_align = static_cast<std::uint16_t>(layout.bits / 8);
  byte_writer out;
  out.id("RIFF");
  out.u32(static_cast<std::uint32_t>(riff_size_of(layout)));
  out.id("WAVE");

  out.id("fmt ");
  out.u32(fmt_size);
  out.u16(linear_pcm);
  out.u16(1);  // mono
  out.u32(layout.sample_rate);
  out.u32(layout.sample_rate * block_align);
  out.u16(block_align);
  out.u16(layout.bits);

  if (layout.loop_start) {
    out.id("smpl");
    out.u32(smpl_size);
    out.u32(0);  // manufacturer
    out.u32(0);  // product
    out.u32((nanoseconds_per_second + layout.sample_rate / 2) / layout.sample_rate);
    out.u32(middle_c);
    out.u32(0);  // pitch fraction
    out.u32(0);  // SMPTE format
    out.u32(0);  // SMPTE offset
    out.u32(1);  // one loop record
    out.u32(0);  // no sampler-specific data
    out.u32(0);  // cue point id
    out.u32(0);  // forward loop
    out.u32(*layout.loop_start);
    out.u32(layout.sample_count > 0 ? layout.sample_count - 1 : 0);  // last sample of the loop
    out.u32(0);                                                      // fraction
    out.u32(0);                                                      // play for ever
  }

  out.id("data");
  out.u32(layout.data_size);
  return out.take();
}

}  // namespace rondo
