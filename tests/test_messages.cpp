#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <ostream>
#include <string>
#include <tuple>
#include <variant>

#include "base/failure.hpp"
#include "kvx2wav/kvx2wav_messages.hpp"
#include "kvxinfo/bank_listing_messages.hpp"
#include "kvxinfo/kvxinfo_messages.hpp"
#include "kvxprep/prep_texts.hpp"
#include "rondo/rondo_error.hpp"
#include "rondo/rondo_messages.hpp"
#include "support/case_table.hpp"
#include "support/platform.hpp"
#include "support/sjis_oracle.hpp"
#include "text/encoding.hpp"
#include "text/file_errors.hpp"
#include "text/input_cause_text.hpp"
#include "text/language.hpp"
#include "text/messages.hpp"
#include "text/sentence.hpp"
#include "text/sjis.hpp"
#include "wording/bank_problem_text.hpp"
#include "wording/container_text.hpp"
#include "wording/fit_text.hpp"
#include "wording/kvx_problem_text.hpp"
#include "wording/sfz_problem_text.hpp"

namespace rondo {
namespace {

// Handles code points from 0x80 to 0xFFFF only: there is no branch for one or four bytes. Below
// 0x800 the result has two bytes, so U+00D7 gives C3 97; from there on it has three, so U+FF1A
// gives EF BC 9A.
std::u8string utf8_of(char32_t code_point) {
  std::u8string out;
  if (code_point < 0x800) {
    out += static_cast<char8_t>(0xC0 | (code_point >> 6));
  } else {
    out += static_cast<char8_t>(0xE0 | (code_point >> 12));
    out += static_cast<char8_t>(0x80 | ((code_point >> 6) & 0x3F));
  }
  // The low six bits form the last byte in both lengths, so this step is shared.
  out += static_cast<char8_t>(0x80 | (code_point & 0x3F));
  return out;
}

TEST(SjisTable, EveryEntryAgreesWithTheCLibrary) {
  for (const sjis_mapping& mapping : sjis_mappings) {
    const std::string expected = test::sjis(utf8_of(mapping.code_point));
    // Has to stop the test, not just record a failure: the two lines below index both bytes, and a
    // shorter result would be read past its end. The code point is printed in hex to find the
    // entry.
    ASSERT_EQ(expected.size(), 2u) << std::hex << static_cast<unsigned>(mapping.code_point);
    // The table packs the lead byte into the high half: 0x8146 stands for 81 followed by 46.
    // Without the cast to unsigned char, a lead byte such as 0x81 would be negative where char is
    // signed and would never match.
    EXPECT_EQ(static_cast<unsigned char>(expected[0]), mapping.sjis >> 8);
    EXPECT_EQ(static_cast<unsigned char>(expected[1]), mapping.sjis & 0xFF);
  }
}

TEST(SjisTable, AsciiPassesThroughAndTheFullWidthColonIsTwoBytes) {
  // Being constexpr, the conversion has to succeed while compiling. The six characters up to and
  // including the newline are five, of which only the full-width colon grows: the result is six
  // bytes.
  constexpr auto text = to_sjis(u8"a: ：\n");
  EXPECT_EQ(text.view(), std::string_view("a: \x81\x46\n"));
}

// A numbered error of RONDO, a failure about a file, or a program's own failure as it was made.
using failure_source = std::variant<error_code, file_error, failure>;

// Brings the three kinds of source to one type, so that a single test body serves them all. Only a
// file error uses file_name; the other two ignore it. The text of a file error is built here, in
// the encoding and language in force at the time of the call.
failure failure_from(const failure_source& source, const std::string& file_name) {
  if (const auto* code = std::get_if<error_code>(&source)) {
    return rondo_failure(*code);
  }
  if (const auto* kind = std::get_if<file_error>(&source)) {
    return {file_error_status, file_error_text(*kind, file_name)};
  }
  return std::get<failure>(source);
}

// The Japanese text is kept as UTF-8 and converted when compared, while the English one serves
// both encodings as it stands. file_name is empty where the message names no file.
struct message_case {
  failure_source what;
  std::string file_name;
  std::u8string expected;
  int status;
  std::string english;

  // GoogleTest finds this friend by argument-dependent lookup and prints it for a failing case.
  // Status and file name keep the output short and readable, where the raw texts would not be.
  friend void PrintTo(const message_case& c, std::ostream* os) {
    *os << static_cast<int>(c.status) << " " << c.file_name;
  }
};

// Each message is crossed with both encodings and both languages: 15 messages give 15 × 2 × 2 = 60
// tests.
class ErrorMessage : public ::testing::TestWithParam<std::tuple<message_case, encoding, language>> {
};

TEST_P(ErrorMessage, HasItsBytesAndStatusInEitherEncodingAndLanguage) {
  const auto& [c, chosen, spoken] = GetParam();
  // Both scopes need a name: an unnamed temporary would end at its semicolon, before any text is
  // made. They also have to stand ahead of failure_from, which already builds the text of a file
  // error.
  const message_encoding_scope scope(chosen);
  const message_language_scope language_scope(spoken);
  const failure error = failure_from(c.what, c.file_name);
  // English is compared without conversion, whatever the encoding, since its bytes are the same in
  // both. Japanese goes through test::encoded, which yields UTF-8 or Shift_JIS according to the
  // flag.
  EXPECT_EQ(error_message(error), spoken == language::english
                                      ? c.english
                                      : test::encoded(c.expected, chosen == encoding::utf8));
  EXPECT_EQ(exit_status(error), c.status);
}

// The name with %s and %n in it shows that a file name is inserted as plain text and not read as a
// format string. Status 1 belongs to not_wave and to the four file errors alike, so only the text
// tells those apart.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, ErrorMessage,
    ::testing::Combine(
        ::testing::Values(
            message_case{error_code::premature_end, "", u8"エラーです\n", 11,
                         "Error: the file ends too early.\n"},
            message_case{error_code::not_wave, "", u8"WAVEフォーマットのファイルではありません。\n",
                         1, "The file is not in the WAVE format.\n"},
            message_case{error_code::no_fmt_chunk, "", u8"fmt チャンクが見つかりません。\n", 2,
                         "No fmt chunk found.\n"},
            message_case{error_code::usage, "",
                         u8"usage: RONDO wave_file [loop_address]\n"
                         u8"       loop_address の先頭に0xをつけると16進数で指定できます。\n"
                         u8"       小数部には対応していません。\n",
                         3,
                         "usage: RONDO wave_file [loop_address]\n"
                         "       A loop_address starting with 0x is hexadecimal.\n"
                         "       Fractions are not supported.\n"},
            message_case{error_code::not_linear_pcm, "",
                         u8"対応していないフォーマットです：リニア(無圧縮)PCMのみ対応です。\n", 4,
                         "Unsupported format: only linear (uncompressed) PCM is supported.\n"},
            message_case{error_code::not_mono, "",
                         u8"対応していないフォーマットです：モノラルのデータのみ対応です。\n", 5,
                         "Unsupported format: only mono data is supported.\n"},
            message_case{error_code::unsupported_width, "",
                         u8"対応していないフォーマットです：8ビットまたは16ビットのみ対応です。\n",
                         6, "Unsupported format: only 8-bit or 16-bit samples are supported.\n"},
            message_case{error_code::unsupported_rate, "", u8"対応していない周波数です。\n", 7,
                         "Unsupported sample rate.\n"},
            message_case{error_code::no_data_chunk, "", u8"dataチャンクが見つかりません。\n", 8,
                         "No data chunk found.\n"},
            message_case{error_code::name_too_long, "", u8"ファイル名が長すぎます。\n", 10,
                         "The file name is too long.\n"},
            message_case{file_error::input_not_found, "a %s%n.wav",
                         u8"ファイル[a %s%n.wav]が見つかりません。\n", 1,
                         "File [a %s%n.wav] not found.\n"},
            message_case{file_error::output_not_opened, "out/x.kvx",
                         u8"ファイル[out/x.kvx]が開けません。\n", 1,
                         "File [out/x.kvx] cannot be opened.\n"},
            message_case{file_error::output_not_written, "x.kvx",
                         u8"ファイル[x.kvx]に書き込めません。\n", 1,
                         "File [x.kvx] cannot be written.\n"},
            message_case{file_error::output_exists, "x.kvx.wav",
                         u8"ファイル[x.kvx.wav]はすでにあります。\n", 1,
                         "File [x.kvx.wav] already exists.\n"},
            // A program's own refusal keeps the text and status it was given.
            message_case{failure{2, "refused\n"}, "", u8"refused\n", 2, "refused\n"}),
        ::testing::Values(encoding::shift_jis, encoding::utf8),
        ::testing::Values(language::japanese, language::english)));

// The name between "ファイル[" and "]" is not converted: a UTF-8 name and a Latin-1 one come out
// as the bytes they are, in either encoding.
TEST(ErrorMessage, FileNamesPassThroughAsTheirBytes) {
  // The names below are arbitrary bytes, which not every platform takes as file names; there the
  // test is skipped.
  RONDO_SKIP_WHERE_MISSING(test::missing::bytes_as_names);
  // The second name holds the single byte E9, which is not valid UTF-8 when a full stop follows.
  // Any attempt to decode or convert the name would change or reject it.
  for (const std::string name : {"ピアノ.wav", "caf\xE9.wav"}) {
    for (const encoding chosen : {encoding::shift_jis, encoding::utf8}) {
      // Declared inside the inner loop, so that each scope ends before the one for the next
      // encoding begins.
      const message_encoding_scope scope(chosen);
      const bool utf8 = chosen == encoding::utf8;
      // Only the fixed text on either side of the name is encoded. With the Japanese name and
      // Shift_JIS chosen, the expected message therefore mixes two encodings on purpose.
      EXPECT_EQ(file_error_text(file_error::input_not_found, name),
                test::encoded(u8"ファイル[", utf8) + name +
                    test::encoded(u8"]が見つかりません。\n", utf8));
    }
  }
}

// Every message of every program: its Japanese UTF-8 text is the source's, its Shift_JIS text
// is what the C library makes of that; its English text is there, in ASCII, and the same in
// either encoding.
struct text_row : test::named_case {
  std::string_view sjis;
  std::string_view utf8;
  std::string_view english_sjis;
  std::string_view english_utf8;
  // For a text made by hand, outside the table: its Shift_JIS bytes.
  std::string_view sjis_by_hand = {};
};

template <std::size_t N, std::size_t E>
text_row row(const char* name, const message_text<N, E>& text, std::string_view sjis_by_hand = {}) {
  return {{name},
          text.view(encoding::shift_jis, language::japanese),
          text.view(encoding::utf8, language::japanese),
          text.view(encoding::shift_jis, language::english),
          text.view(encoding::utf8, language::english),
          sjis_by_hand};
}

// A sentence's form with each place filled with its own name in braces, as it is written.
std::string written_form(const sentence_form& form) {
  std::string text;
  std::size_t from = 0;
  for (const place_mark& mark : form.marks) {
    text.append(form.text.substr(from, mark.offset - from)).append("{");
    text.append(form.names[mark.place].view()).append("}");
    from = mark.offset;
  }
  return text.append(form.text.substr(from));
}

template <std::size_t N, std::size_t E>
text_row row(const char* name, const sentence_text<N, E>& text) {
  // The rows view their texts, which live as long as the test program.
  static std::deque<std::string> written;
  const auto view = [&](encoding in, language spoken) {
    return std::string_view(written.emplace_back(written_form(text.form(in, spoken))));
  };
  return {{name},
          view(encoding::shift_jis, language::japanese),
          view(encoding::utf8, language::japanese),
          view(encoding::shift_jis, language::english),
          view(encoding::utf8, language::english)};
}

class EveryMessage : public ::testing::TestWithParam<text_row> {};

TEST_P(EveryMessage, IsTheSameTextInBothEncodings) {
  const text_row& r = GetParam();
  if (!r.sjis_by_hand.empty()) {
    EXPECT_EQ(r.sjis, r.sjis_by_hand);
    return;
  }
  EXPECT_EQ(std::string(r.sjis), test::sjis(std::u8string(r.utf8.begin(), r.utf8.end())));
}

TEST_P(EveryMessage, HasAnEnglishTextInAscii) {
  const text_row& r = GetParam();
  EXPECT_EQ(r.english_sjis, r.english_utf8);
  // Empty has to go with empty: a message with Japanese text but no English one fails here, and so
  // does the reverse.
  EXPECT_EQ(r.english_utf8.empty(), r.utf8.empty());
  // The cast matters where char is signed: a byte such as E3 would be negative there, count as
  // less than 0x80 and pass for ASCII.
  EXPECT_TRUE(std::ranges::all_of(r.english_utf8, [](char c) {
    return static_cast<unsigned char>(c) < 0x80;
  })) << r.english_utf8;
  // Only a text without any Japanese in it reads the same in English.
  if (!std::ranges::all_of(r.utf8, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    EXPECT_NE(r.english_utf8, r.utf8);
  }
}

INSTANTIATE_TEST_SUITE_P(
    AllPrograms, EveryMessage,
    ::testing::Values(
        row("banner_title", rondo_messages::banner_title),
        row("banner_notice", messages::banner_notice),
        row("premature_end", messages::premature_end), row("not_wave", rondo_messages::not_wave),
        row("no_fmt_chunk", rondo_messages::no_fmt_chunk), row("usage", rondo_messages::usage),
        row("loop_forms", rondo_messages::loop_forms),
        row("unsupported_format", rondo_messages::unsupported_format),
        row("not_linear_pcm", rondo_messages::not_linear_pcm),
        row("not_mono", rondo_messages::not_mono),
        row("unsupported_width", rondo_messages::unsupported_width),
        row("unsupported_rate", rondo_messages::unsupported_rate),
        row("no_data_chunk", rondo_messages::no_data_chunk),
        row("name_too_long", rondo_messages::name_too_long),
        row("folder_not_found", messages::folder_not_found),
        row("input_not_found", messages::input_not_found),
        row("output_not_opened", messages::output_not_opened),
        row("output_not_written", messages::output_not_written),
        row("output_exists", messages::output_exists),
        row("common_options", messages::common_options),
        row("encoding_unknown", messages::encoding_unknown),
        row("smpl_invalid", rondo_messages::smpl_invalid),
        row("loop_address", rondo_messages::loop_address), row("complete", messages::complete),
        row("kvx_problem", kvx_messages::problem), row("kvx_bytes", kvx_messages::bytes.many),
        row("kvx_bytes_one", kvx_messages::bytes.one),
        row("kvx_header_too_short", kvx_messages::header_too_short),
        row("kvx_byte_expected", kvx_messages::byte_expected),
        row("kvx_width_expected", kvx_messages::width_expected),
        row("kvx_rate_code_expected", kvx_messages::rate_code_expected),
        row("kvx_loop_mode_expected", kvx_messages::loop_mode_expected),
        row("kvx_body_disagrees", kvx_messages::body_disagrees),
        row("kvx_body_disagrees_either", kvx_messages::body_disagrees_either),
        row("kvx_body_too_long", kvx_messages::body_too_long),
        row("container_wave_file", container_messages::wave_file),
        row("kvx_not_valid", kvx_messages::not_valid),
        row("kvxinfo_usage", kvxinfo_messages::usage),
        row("input_not_regular", input_cause_messages::not_regular),
        row("input_no_permission", input_cause_messages::no_permission),
        row("input_no_descriptors", input_cause_messages::no_descriptors),
        row("input_read_failed", input_cause_messages::read_failed),
        row("hint_refusal", rondo_messages::hint_refusal),
        row("hint_loop_past_end", rondo_messages::hint_loop_past_end),
        row("kvxinfo_heading", kvxinfo_messages::heading),
        row("kvxinfo_seam", kvxinfo_messages::seam),
        // U+2014, which Windows' code page 932 has not: 815C there is U+2015.
        row("kvxinfo_seam_undefined", kvxinfo_messages::seam_undefined, "\x81\x5C"),
        row("kvxinfo_decibels", kvxinfo_messages::decibels),
        row("kvxinfo_loop_past_end", kvxinfo_messages::loop_past_end),
        row("kvxinfo_bits", kvxinfo_messages::bits),
        row("kvxinfo_seconds", kvxinfo_messages::seconds),
        row("kvxinfo_picture_seam", kvxinfo_messages::picture_seam),
        row("kvxinfo_other_format", kvxinfo_messages::other_format),
        row("kvxinfo_width", kvxinfo_messages::width),
        row("kvxinfo_unknown", kvxinfo_messages::unknown),
        row("kvxinfo_rate_code", kvxinfo_messages::rate_code),
        row("kvxinfo_rate_code_unknown", kvxinfo_messages::rate_code_unknown),
        row("kvxinfo_sample_count", kvxinfo_messages::sample_count),
        row("kvxinfo_loop_present", kvxinfo_messages::loop_present),
        row("kvxinfo_loop_absent", kvxinfo_messages::loop_absent),
        row("kvxinfo_loop_unknown", kvxinfo_messages::loop_unknown),
        row("kvxinfo_body_length", kvxinfo_messages::body_length),
        row("kvxinfo_valid", kvxinfo_messages::valid),
        row("kvxinfo_not_valid", kvxinfo_messages::not_valid),
        row("kvx2wav_usage", kvx2wav_messages::usage),
        row("kvx2wav_too_large", kvx2wav_messages::too_large),
        row("kvxinfo_brief_total", kvxinfo_messages::brief_total),
        row("kvxinfo_brief_files", kvxinfo_messages::brief_files.many),
        row("kvxinfo_brief_files_one", kvxinfo_messages::brief_files.one),
        row("kvxinfo_same_picture", kvxinfo_messages::same_picture),
        row("kvxinfo_picture_is_input", kvxinfo_messages::picture_is_input),
        row("container_wave_for_kvxprep", container_messages::wave_for_kvxprep),
        row("container_wave_without_format", container_messages::wave_without_format),
        row("container_sound_file", container_messages::sound_file),
        row("kvx_found_separator", fit_messages::separator),
        row("kvx_found_chunk_ahead", fit_messages::chunk_ahead),
        row("kvx_found_not_pcm", fit_messages::not_pcm),
        row("kvx_found_extensible_pcm", fit_messages::extensible_pcm),
        row("kvx_found_extensible_float", fit_messages::extensible_float),
        row("kvx_found_mono", fit_messages::mono),
        row("kvx_found_channels", fit_messages::channels),
        row("kvx_found_bits", fit_messages::bits), row("kvx_found_hertz", fit_messages::hertz),
        row("no_null_device", messages::no_null_device),
        row("signal_thread_not_started", messages::signal_thread_not_started),
        row("bank_broken_bank", bank_messages::broken_bank),
        row("bank_not_soundfont", bank_messages::not_soundfont),
        row("bank_past_end_of_file", bank_messages::past_end_of_file),
        row("bank_past_parent", bank_messages::past_parent),
        row("bank_partial_records", bank_messages::partial_records),
        row("bank_missing_chunk", bank_messages::missing_chunk),
        row("bank_missing_terminal", bank_messages::missing_terminal),
        row("bank_index_outside_table", bank_messages::index_outside_table),
        row("bank_low_bytes_size", bank_messages::low_bytes_size),
        row("bank_rom_sample", bank_messages::rom_sample),
        row("bank_empty_sample", bank_messages::empty_sample),
        row("bank_sample_outside_data", bank_messages::sample_outside_data),
        row("bank_zone_outside_data", bank_messages::zone_outside_data),
        row("bank_loop_outside_sample", bank_messages::loop_outside_sample),
        row("bank_loop_outside_unknown", bank_messages::loop_outside_unknown),
        row("bank_unterminated_name", bank_messages::unterminated_name),
        row("bank_vorbis_end_offset", bank_messages::vorbis_end_offset),
        row("bank_listing_bank_file", bank_listing_messages::bank_file),
        row("bank_listing_sample_line", bank_listing_messages::sample_line),
        row("bank_listing_variant_number", bank_listing_messages::variant_number),
        row("bank_listing_hertz", bank_listing_messages::hertz),
        row("bank_listing_rate_of_file", bank_listing_messages::rate_of_file),
        row("bank_listing_frame_count", bank_listing_messages::frame_count),
        row("bank_listing_frames_unit", bank_listing_messages::frames_unit.many),
        row("bank_listing_frames_unit_one", bank_listing_messages::frames_unit.one),
        row("bank_listing_frames_to_end", bank_listing_messages::frames_to_end),
        row("bank_listing_frames_of_vorbis", bank_listing_messages::frames_of_vorbis),
        row("bank_listing_loop_frames", bank_listing_messages::loop_frames),
        row("bank_listing_no_loop", bank_listing_messages::no_loop),
        row("bank_listing_loop_of_file", bank_listing_messages::loop_of_file),
        row("bank_listing_no_key", bank_listing_messages::no_key),
        row("bank_listing_player_separator", bank_listing_messages::player_separator),
        row("bank_listing_instruments", bank_listing_messages::instruments),
        row("bank_listing_no_instrument", bank_listing_messages::no_instrument),
        row("bank_listing_keys", bank_listing_messages::keys),
        row("bank_listing_bank_warning", bank_listing_messages::bank_warning),
        row("bank_listing_sfz_at_line", bank_listing_messages::sfz_at_line),
        row("bank_listing_sfz_in_file", bank_listing_messages::sfz_in_file),
        row("sfz_at_line", sfz_messages::at_line),
        row("sfz_include_missing", sfz_messages::include_missing),
        row("sfz_include_cycle", sfz_messages::include_cycle),
        row("sfz_include_too_deep", sfz_messages::include_too_deep),
        row("sfz_text_too_large", sfz_messages::text_too_large),
        row("sfz_sample_missing", sfz_messages::sample_missing),
        row("sfz_unknown_header", sfz_messages::unknown_header),
        row("sfz_malformed_opcode", sfz_messages::malformed_opcode),
        row("sfz_malformed_directive", sfz_messages::malformed_directive),
        row("sfz_value_out_of_range", sfz_messages::value_out_of_range),
        row("sfz_generator_skipped", sfz_messages::generator_skipped),
        row("sfz_loop_dropped", sfz_messages::loop_dropped),
        row("sfz_region_without_sample", sfz_messages::region_without_sample),
        row("prep_ignored_opcodes", prep_texts::ignored_opcodes_text.many),
        row("prep_ignored_opcodes_one", prep_texts::ignored_opcodes_text.one),
        row("prep_nothing_picked", prep_texts::nothing_picked_text),
        row("prep_pair_apart", prep_texts::pair_apart_text),
        row("prep_usage_line", prep_texts::usage_line),
        row("prep_not_sound", prep_texts::not_sound),
        row("prep_no_audio_text", prep_texts::no_audio_text),
        row("prep_channel_refused", prep_texts::channel_refused),
        row("prep_channels_word", prep_texts::channels_word.many),
        row("prep_channels_word_one", prep_texts::channels_word.one),
        row("prep_loop_start_late", prep_texts::loop_start_late),
        row("prep_loop_end_refused", prep_texts::loop_end_refused),
        row("prep_range_outside", prep_texts::range_outside),
        row("prep_range_shortened", prep_texts::range_shortened),
        row("prep_not_fitting", prep_texts::not_fitting),
        row("prep_too_large_text", prep_texts::too_large_text),
        row("prep_rate_refused", prep_texts::rate_refused),
        row("prep_output_taken", prep_texts::output_taken),
        row("prep_output_is_input", prep_texts::output_is_input),
        row("prep_unknown_format_reason", prep_texts::unknown_format_reason),
        row("prep_malformed_reason", prep_texts::malformed_reason),
        row("prep_unsupported_encoding_reason", prep_texts::unsupported_encoding_reason),
        row("prep_system_error_reason", prep_texts::system_error_reason),
        row("prep_not_decodable_reason", prep_texts::not_decodable_reason),
        row("prep_out_of_memory_reason", prep_texts::out_of_memory_reason),
        row("prep_processing_failed_reason", prep_texts::processing_failed_reason),
        row("prep_not_converted", prep_texts::not_converted),
        row("prep_no_spill_file_text", prep_texts::no_spill_file_text),
        row("prep_closing", prep_texts::closing), row("prep_dry_closing", prep_texts::dry_closing),
        row("prep_no_sound_files_text", prep_texts::no_sound_files_text),
        row("prep_sound_files_below", prep_texts::sound_files_below_text),
        row("prep_skipped_not_regular", prep_texts::skipped_not_regular),
        row("prep_skipped_dangling", prep_texts::skipped_dangling),
        row("prep_loops", prep_texts::loops),
        row("prep_not_forward_text", prep_texts::not_forward_text),
        row("prep_loop_outside_text", prep_texts::loop_outside_text),
        row("prep_cut_short_text", prep_texts::cut_short_text.many),
        row("prep_cut_short_text_one", prep_texts::cut_short_text.one),
        row("prep_ended_early_text", prep_texts::ended_early_text),
        row("prep_seam", prep_texts::seam),
        row("prep_crossfaded_seam", prep_texts::crossfaded_seam),
        row("prep_step", prep_texts::step),
        row("prep_crossfaded_step", prep_texts::crossfaded_step),
        row("prep_clipped_text", prep_texts::clipped_text),
        row("prep_clipped_samples", prep_texts::clipped_samples.many),
        row("prep_clipped_samples_one", prep_texts::clipped_samples.one),
        row("prep_not_finite_text", prep_texts::not_finite_text.many),
        row("prep_not_finite_text_one", prep_texts::not_finite_text.one),
        row("prep_found", prep_texts::found), row("prep_not_found", prep_texts::not_found),
        row("prep_fade_shortened", prep_texts::fade_shortened),
        row("prep_out_of_tune_text", prep_texts::out_of_tune_text.many),
        row("prep_out_of_tune_text_one", prep_texts::out_of_tune_text.one),
        row("prep_fade_without_loop", prep_texts::fade_without_loop),
        row("prep_auto_fade", prep_texts::auto_fade),
        row("prep_auto_fade_nearest", prep_texts::auto_fade_nearest),
        row("prep_auto_faded_loop", prep_texts::auto_faded_loop),
        row("prep_conversion_text", prep_texts::conversion_text),
        row("prep_no_loop", prep_texts::no_loop_text),
        row("prep_loop_place", prep_texts::loop_place),
        row("prep_loop_pitch", prep_texts::loop_pitch),
        row("prep_loop_repeats", prep_texts::loop_repeats),
        row("prep_frames_word", prep_texts::frames_word.many),
        row("prep_frames_word_one", prep_texts::frames_word.one),
        row("prep_progress_line", prep_texts::progress_line)),
    test::case_name());

TEST(ErrorMessage, OtherMessagesOfTheCatalogue) {
  EXPECT_EQ(std::string(rondo_messages::smpl_invalid.view()),
            test::sjis(u8"smplチャンクが不正なためループしません。\n"));
  EXPECT_EQ(fill(rondo_messages::loop_address, {number_at("address", 0x1f00, 16)}),
            test::sjis(u8"ループアドレス:1f00H\n"));
  EXPECT_EQ(std::string(messages::complete.view()), "Complete.\n");
}

}  // namespace
}  // namespace rondo
