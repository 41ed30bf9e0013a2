#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kvxprep/prep_plan.hpp"
#include "kvxprep/sound_input.hpp"
#include "platform/output_file.hpp"
#include "platform/placed_outputs.hpp"

namespace rondo {

// Where the levels go: the header first, then the body, as kvx bytes or as the data of a WAVE
// file, in order or each block at its own place. One writer for every conversion path, so that
// the output's layout (its header, the pad byte of a WAVE body) is made in one place.
class body_writer {
 public:
  // Opens the output aside and writes its header. The body's bytes are encoded in `bytes`, one
  // of the caller's buffers.
  body_writer(const std::string& name, const sound_input& in, const prep_plan& plan, bool wave,
              const output_claim* claim, std::vector<std::uint8_t>& bytes);
  // Takes the levels and keeps none: a conversion run only for what it measures.
  explicit body_writer(std::vector<std::uint8_t>& bytes);

  void write(std::span<const std::int16_t> levels);

  // Levels for output frames [first, first + levels.size()).
  void write_at(std::uint64_t first, std::span<const std::int16_t> levels);

  void close();

 private:
  std::span<const std::uint8_t> encoded(std::span<const std::int16_t> levels);

  std::optional<output_file> out_;  // none where nothing is written
  std::vector<std::uint8_t>& bytes_;
  sample_width width_;
  bool wave_;
  bool pad_;
  std::uint64_t data_size_;
  std::uint64_t body_offset_ = 0;
};

}  // namespace rondo
