// Drives the SoundFont reader over one bank per input, read from memory, and checks what the
// listing promises a caller that will read the samples' frames from the bank:
// - a bank either lists or fails with status 1 (broken) or 11 (ends early), with a text;
// - every listed sample's bytes, and its low bytes in a 24-bit bank, lie inside the input;
// - every loop lies inside the frames played, where they are known, and is not empty;
// - every problem can be told.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "bank/soundfont_reader.hpp"
#include "base/failure.hpp"
#include "wording/bank_problem_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rondo::input_stream in(std::span<const std::uint8_t>(data, size));
  rondo::soundfont_listing listing;
  try {
    listing = rondo::read_soundfont(in, "bank.sf2", rondo::report_broken_soundfont);
  } catch (const rondo::failure& error) {
    if ((error.status != rondo::file_error_status && error.status != rondo::premature_end_status) ||
        error.text.empty()) {
      std::abort();
    }
    return 0;
  }
  for (const rondo::played_sample& sample : listing.samples) {
    const rondo::sample_source& source = sample.source;
    if (source.data_offset > size || source.data_bytes > size - source.data_offset) {
      std::abort();
    }
    if (source.coding == rondo::sample_coding::bank_pcm24 &&
        (!source.frames || source.low_offset > size || *source.frames > size - source.low_offset)) {
      std::abort();
    }
    if (sample.loop && (sample.loop->start >= sample.loop->end ||
                        (source.frames && sample.loop->end > *source.frames))) {
      std::abort();
    }
  }
  for (const rondo::soundfont_problem& problem : listing.problems) {
    if (rondo::describe_soundfont_problem(problem).empty()) {
      std::abort();
    }
  }
  return 0;
}
