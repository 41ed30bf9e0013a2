#include "kvxprep/body_writer.hpp"

#include <array>

#include "kvx/body_encoding.hpp"
#include "kvxprep/output_layout.hpp"
#include "kvxprep/work_buffers.hpp"
#include "wave/data_encoding.hpp"

namespace rondo {

body_writer::body_writer(const std::string& name, const sound_input& in, const prep_plan& plan,
                         bool wave, const output_claim* claim, std::vector<std::uint8_t>& bytes)
    : out_(std::in_place, name, in.identity(), output_file::existing::replace,
           temporary_kind::unnamed, claim),
      bytes_(bytes),
      width_(plan.width),
      wave_(wave),
      pad_(output_padded(plan, wave)),
      data_size_(output_data_size(plan)) {
  const std::vector<std::uint8_t> header = output_header(plan, wave);
  body_offset_ = header.size();
  out_->reserve(body_offset_ + data_size_ + (pad_ ? 1 : 0));
  out_->write(header);
}

body_writer::body_writer(std::vector<std::uint8_t>& bytes)
    : bytes_(bytes), width_(sample_width::bits16), wave_(false), pad_(false), data_size_(0) {}

void body_writer::write(std::span<const std::int16_t> levels) {
  if (out_) {
    out_->write(encoded(levels));
  }
}

void body_writer::write_at(std::uint64_t first, std::span<const std::int16_t> levels) {
  if (out_) {
    out_->write_at(body_offset_ + first * bytes_per_sample(width_), encoded(levels));
  }
}

void body_writer::close() {
  if (!out_) {
    return;
  }
  if (pad_) {
    out_->write_at(body_offset_ + data_size_, std::array<std::uint8_t, 1>{0});
  }
  out_->close();
}

std::span<const std::uint8_t> body_writer::encoded(std::span<const std::int16_t> levels) {
  const std::span<std::uint8_t> bytes = sized(bytes_, levels.size() * bytes_per_sample(width_));
  if (wave_) {
    encode_wave_levels(levels, static_cast<std::uint8_t>(width_), bytes);
  } else {
    encode_kvx_levels(levels, static_cast<std::uint8_t>(width_), bytes);
  }
  return bytes;
}

}  // namespace rondo
