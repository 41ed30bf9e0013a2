#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/failure.hpp"
#include "kvx/kvx_inspection.hpp"
#include "kvxinfo/loop_check.hpp"
#include "platform/input_stream.hpp"
#include "platform/output_file.hpp"
#include "text/encoding.hpp"

namespace rondo {

// The sample bodies one page embeds add up to at most this many bytes: about three minutes of
// 16-bit sound at 44100 Hz, more than a sampler's memory holds, in a page of some 22 MiB of
// text that a browser opens in a moment and whose buffers take at most 64 MiB as floats. A body
// that would pass it is left out with a note; its figures and its picture stay.
inline constexpr std::uint64_t audition_body_limit = 16 * 1024 * 1024;

// A text for the page, made in UTF-8, the page's encoding, whatever the messages' encoding is.
template <typename Make>
auto page_text(Make make) {
  const message_encoding_scope utf8(encoding::utf8);
  return make();
}

// The audition page of one run: for each file its name, figures and picture, and the body of
// each valid one, to be played by the page's own script. It is written as the files are
// reported, aside, and put in place at the end; memory does not grow with the bodies.
class audition_page {
 public:
  // Prepares the page for the run's inputs. A name that leads to one of them, by identity, is
  // refused before anything is written; the reports go on without the page.
  audition_page(std::string name, std::span<const std::string> inputs);

  // A kvx file whose head could be read: its figures, its picture where the body was looked at
  // for one, the lines of its problems, and its body, read again from the stream behind the
  // header, where the file is valid and the body fits under the limit.
  void add_kvx(std::string_view name, input_stream& input, const kvx_summary& summary,
               const body_look& look);
  // Any other file, named with its lines (UTF-8) of what it is or why it cannot be read.
  void add_other(std::string_view name, std::string_view lines);

  // Puts the page in place. False when it could not be written, after printing why.
  bool finish(std::FILE* console);

 private:
  void write(std::string_view text);
  // Whether the whole body was there to read.
  bool write_body(input_stream& input, std::uint64_t bytes);

  std::string name_;
  std::optional<output_file> out_;
  std::optional<failure> failed_;
  std::uint64_t embedded_ = 0;
  std::uint64_t count_ = 0;
};

}  // namespace rondo
