#include "kvxprep/prep_messages.hpp"

#include "kvxprep/rate_list_text.hpp"

#include "util/message_text.hpp"
#include "util/messages.hpp"
#include "util/name_text.hpp"
#include "util/number_text.hpp"
#include "util/version_text.hpp"

namespace rondo::prep_messages {

namespace {

// The accepted rates stand between the two parts.
constexpr auto usage_head = message(
    u8"usage: kvxprep [options] INPUT...\n"
    u8"  -r, --rate HZ          出力の周波数: ",
    "usage: kvxprep [options] INPUT...\n"
    "  -r, --rate HZ          the output rate: ");
constexpr auto usage_tail = message(
    u8"。省略すると入力にいちばん近い周波数\n"
    u8"  -b, --bits 8|16        出力のビット数。省略すると16 (8ビットの入力は8)\n"
    u8"  -c, --channel N        全チャンネルの平均ではなく、N番目 (1から) のチャンネルを使う\n"
    u8"  -l, --loop START[:END]|none\n"
    u8"                         ループ開始 (と終端) "
    u8"(入力のフレーム)。省略すると入力の最初のループ\n"
    u8"      --find-loop[=FROM:TO]\n"
    u8"                         持続部分 (またはFROMからTOまで) からループを探して使う\n"
    u8"      --crossfade MS     ループの終わりのMSミリ秒をループ開始の前へクロスフェードする\n"
    u8"      --keep-tail        ループ終端より後ろのフレームも残す (そこまでループする)\n"
    u8"      --normalize        ピークを-0.1dBFSにそろえる\n"
    u8"      --fit BYTES        データがBYTES (K、Mは1024倍) に収まるいちばん高い周波数にする\n"
    u8"  -w, --wave             kvxの代わりに、RONDOが受け付けるWAVEファイルを書き出す\n"
    u8"  -o, --output FILE      出力ファイル名 (入力が1つのとき)\n"
    u8"  -d, --output-dir DIR   出力先のフォルダー (すでにあるもの)\n"
    u8"  -j, --jobs N           同時に変換するファイルの数。省略するとプロセッサーの数\n"
    u8"  -q, --quiet            警告と進み具合を表示しない (エラーは表示する)\n"
    u8"  -v, --verbose          ファイルそれぞれの出力の周波数、ビット数、フレーム数、バイト数と"
    u8"ループを表示する\n"
    u8"  -n, --dry-run          書き出さずに、-vと同じ行を表示する\n"
    u8"  -R, --recursive        フォルダーの中のフォルダーにも入る "
    u8"(-dの中にも同じフォルダーに分けて"
    u8"書き出す)\n"
    u8"      --help             この説明を表示する\n"
    u8"      --version          バージョンを表示する\n",
    "; by default the nearest to the input's\n"
    "  -b, --bits 8|16        the output's bits; by default 16 (8 for an 8-bit input)\n"
    "  -c, --channel N        the Nth channel (from 1) rather than the mean of all\n"
    "  -l, --loop START[:END]|none\n"
    "                         the loop start (and end) (input frames); by default the input's "
    "first loop\n"
    "      --find-loop[=FROM:TO]\n"
    "                         find a loop in the sustained part (or from FROM to TO) and use it\n"
    "      --crossfade MS     crossfade the last MS milliseconds of the loop into what precedes "
    "its start\n"
    "      --keep-tail        keep the frames behind the loop end (the loop runs to there)\n"
    "      --normalize        bring the peak to -0.1 dBFS\n"
    "      --fit BYTES        the highest rate at which the data fits in BYTES (K, M: 1024 times)\n"
    "  -w, --wave             write the WAVE file RONDO accepts instead of a kvx file\n"
    "  -o, --output FILE      the output file (for one input)\n"
    "  -d, --output-dir DIR   the folder for the outputs (one that exists)\n"
    "  -j, --jobs N           files converted at once; by default the number of processors\n"
    "  -q, --quiet            no warnings and no progress (errors are shown)\n"
    "  -v, --verbose          a line per file: the output's rate, bits, frames, bytes and loop\n"
    "  -n, --dry-run          the lines of -v, and nothing written\n"
    "  -R, --recursive        enter the folders in folders too (-d keeps their tree)\n"
    "      --help             show this text\n"
    "      --version          show the version\n");

constexpr auto option_prefix = message(u8"オプション[", "Option [");
constexpr auto unknown_option_suffix = message(u8"]は使えません。\n", "] is not known.\n");
constexpr auto missing_value_suffix = message(u8"]には値が必要です。\n", "] needs a value.\n");
constexpr auto value_infix = message(u8"]の値[", "]: the value [");
constexpr auto bad_value_suffix = message(u8"]は使えません。\n", "] cannot be used.\n");
constexpr auto no_input_text = message(u8"入力ファイルがありません。\n", "No input file.\n");
constexpr auto output_and_dir_text =
    message(u8"--outputと--output-dirは同時に使えません。\n",
            "--output and --output-dir cannot be used together.\n");
constexpr auto output_with_many_text = message(u8"--outputは入力が1つのときだけ使えます。\n",
                                               "--output can be used only with one input.\n");
constexpr auto conflict_infix = message(u8"]と[", "] and [");
constexpr auto conflict_suffix =
    message(u8"]は同時に使えません。\n", "] cannot be used together.\n");
using messages::folder_prefix;
constexpr auto folder_missing_suffix = message(u8"]が見つかりません。\n", "] not found.\n");

constexpr auto not_sound_infix =
    message(u8"]は音声ファイルとして読めません (", "] cannot be read as sound (");
constexpr auto not_sound_suffix = message(u8")。\n", ").\n");
constexpr auto no_audio_suffix = message(u8"]には音声がありません。\n", "] holds no sound.\n");
constexpr auto channels_infix = message(u8"]のチャンネルは", "] has ");
constexpr auto channels_suffix = message(u8"個です。チャンネル", " channels; channel ");
constexpr auto channel_refused = message(u8"は使えません。\n", " cannot be used.\n");
constexpr auto loop_start_infix = message(u8"]のループ開始", "]: the loop start ");
constexpr auto loop_start_suffix = message(u8"は最後のフレーム", " is at or past the last frame ");
constexpr auto loop_start_end = message(u8"以降です。\n", ".\n");
constexpr auto fit_infix = message(u8"]は", "] does not fit in ");
constexpr auto fit_suffix =
    message(u8"バイトに収まりません。いちばん小さくて", " bytes; the smallest is ");
constexpr auto bytes_end = message(u8"バイトです。\n", " bytes.\n");
constexpr auto too_large_suffix = message(u8"]のデータはkvxファイルに入りきりません。\n",
                                          "]: the data does not fit in a kvx file.\n");
constexpr auto rate_infix = message(u8"]の周波数", "]: the rate ");
constexpr auto rate_range_infix = message(u8"Hzは変換できません (", " Hz cannot be converted (");
constexpr auto rate_range_middle = message(u8"Hzから", " Hz to ");
constexpr auto rate_range_suffix = message(u8"Hzまで)。\n", " Hz).\n");
constexpr auto same_output_infix = message(u8"]の出力[", "]: the output [");
constexpr auto same_output_middle =
    message(u8"]は、先の入力[", "] has the name of the output of the earlier input [");
constexpr auto same_output_suffix = message(u8"]の出力と同じ名前です。\n", "].\n");

constexpr auto replaces_input_middle = message(u8"]は、入力[", "] is the same file as the input [");
constexpr auto replaces_input_suffix = message(u8"]と同じファイルです。\n", "].\n");

constexpr auto unknown_format_reason =
    message(u8"フォーマットがわかりません", "the format is unknown");
constexpr auto malformed_reason = message(u8"データが正しくありません", "the data is malformed");
constexpr auto unsupported_encoding_reason =
    message(u8"対応していないエンコードです", "the encoding is not supported");
constexpr auto system_error_reason = message(u8"読み込みでエラーになりました", "reading it failed");
constexpr auto not_decodable_reason = message(u8"デコードできません", "it cannot be decoded");
constexpr auto out_of_memory_reason =
    message(u8"メモリーが足りません", "there is not enough memory");
constexpr auto processing_failed_reason =
    message(u8"途中で進められなくなりました", "the conversion could not go on");

constexpr auto failed_infix = message(u8"]を変換できません (", "] cannot be converted (");
constexpr auto no_spill_file_text =
    message(u8"変換途中のデータを書き込めません",
            "the data between the stages of the conversion cannot be written");
// The closing line on a terminal, around the numbers of files converted, failed and skipped, and
// the bytes written.
constexpr auto closing_converted = message(u8"変換: ", "converted: ");
constexpr auto closing_failed = message(u8"、エラー: ", ", failed: ");
constexpr auto closing_skipped = message(u8"、音声ファイルでないもの: ", ", skipped: ");
constexpr auto closing_bytes = message(u8"、全", ", ");
constexpr auto closing_end = message(u8"バイト\n", " bytes\n");
// Behind "フォルダー[" and the folder's name.
constexpr auto no_sound_files_suffix =
    message(u8"]に変換する音声ファイルがありません。\n", "] holds no sound files to convert.\n");
// Behind "フォルダー[", the folder's name and the number of sound files in its subfolders.
constexpr auto recursive_hint_infix =
    message(u8"]の中のフォルダーには音声ファイルが", "]: its subfolders hold sound files (");
constexpr auto recursive_hint_suffix =
    message(u8"個あります。-R (--recursive) をつけると変換します。\n",
            " in all); -R (--recursive) converts them.\n");
// Under --verbose, an entry of a folder taken by its name that is no file to convert.
constexpr auto skipped_not_regular_suffix = message(
    u8"]は通常のファイルではないので変換しません。\n", "] is not a regular file; it is skipped.\n");
constexpr auto skipped_dangling_suffix =
    message(u8"]はリンクですが、その先にファイルがないので変換しません。\n",
            "] is a symbolic link that leads nowhere; it is skipped.\n");

constexpr auto loops_infix = message(u8"]にはループが", "] has ");
constexpr auto loops_suffix =
    message(u8"個あります。最初のループを使います。\n", " loops; the first one is used.\n");
constexpr auto not_forward_suffix =
    message(u8"]のループは前向きではありません。サンプラーは前向きにループします。\n",
            "]: the loop does not run forward; the sampler loops forward only.\n");
constexpr auto loop_outside_suffix =
    message(u8"]のループは音声の外にあるため使いません。\n",
            "]: the loop lies outside the sound and is not used.\n");
constexpr auto cut_short_infix = message(u8"]は途中で切れています。", "] is cut short; ");
constexpr auto cut_short_suffix =
    message(u8"フレームまで変換しました。\n", " frames were converted.\n");
constexpr auto loop_end_infix = message(u8"]のループ終端", "]: the loop end ");
constexpr auto loop_end_middle = message(u8"は、ループ開始", " must lie after the loop start ");
constexpr auto loop_end_last =
    message(u8"より後ろで最後のフレーム", " and at most at the last frame ");
constexpr auto loop_end_suffix = message(u8"までにしてください。\n", ".\n");
constexpr auto seam_infix = message(u8"]のループのつなぎ目は", "]: the seam of the loop is ");
constexpr auto seam_suffix =
    message(u8" dBです。--crossfadeでなめらかにできます。\n", " dB; --crossfade can smooth it.\n");
// The same after a crossfade, which did not smooth it enough.
constexpr auto crossfaded_seam_suffix =
    message(u8" dBです (クロスフェードの後)。--crossfadeを長くするとなめらかになります。\n",
            " dB after the crossfade; a longer --crossfade may smooth it.\n");
constexpr auto clipped_infix = message(u8"]は変換で", "]: the conversion clipped ");
constexpr auto clipped_middle =
    message(u8"個のサンプルがクリップしました (ピーク ", " samples (peak ");
constexpr auto clipped_suffix =
    message(u8" dBFS)。--normalizeで避けられます。\n", " dBFS); --normalize avoids it.\n");
constexpr auto found_infix = message(u8"]のループ: ", "]: the loop found: ");
constexpr auto found_middle = message(u8"から", " to ");
constexpr auto found_seam = message(u8" (つなぎ目 ", " (seam ");
constexpr auto found_suffix = message(u8" dB)\n", " dB)\n");
constexpr auto not_found_suffix =
    message(u8"]には、ループにできる持続部分が見つかりません。ループなしで変換します。\n",
            "]: no sustained part to loop was found; it is converted without a loop.\n");
constexpr auto shortened_infix = message(u8"]のクロスフェードは", "]: the crossfade of ");
constexpr auto shortened_middle =
    message(u8"フレームに入りきらないため、", " frames does not fit, so it is ");
constexpr auto shortened_suffix = message(u8"フレームにしました。\n", " frames.\n");
constexpr auto fade_without_loop_suffix =
    message(u8"]にはループがないため、クロスフェードしません。\n",
            "] has no loop, so there is no crossfade.\n");

// The line --verbose prints for each output, around its names and numbers.
constexpr std::string_view line_arrow = " -> ";
constexpr auto line_rate = message(u8": ", ": ");
constexpr auto line_bits = message(u8"Hz、", " Hz, ");
constexpr auto line_frames = message(u8"ビット、", "-bit, ");
constexpr auto line_bytes = message(u8"フレーム、", " frames, ");
constexpr auto line_loop = message(u8"バイト、ループ開始", " bytes, loop from ");
constexpr auto line_loop_length = message(u8"、長さ", ", ");
constexpr auto line_loop_end = message(u8"フレーム", " frames long");
constexpr auto line_cents = message(u8" (ピッチ ", " (pitch ");
constexpr auto line_cents_end = message(u8"セント)", " cents)");
constexpr auto line_no_loop = message(u8"バイト、ループなし", " bytes, no loop");

// "\r" starts the line again; "\x1b[K" clears what a longer line before left on it.
constexpr std::string_view line_start = "\r";
constexpr std::string_view line_clear = "\x1b[K";

std::string_view reason_text(library_reason reason) {
  switch (reason) {
    case library_reason::unknown_format:
      return unknown_format_reason;
    case library_reason::malformed:
      return malformed_reason;
    case library_reason::unsupported_encoding:
      return unsupported_encoding_reason;
    case library_reason::system_error:
      return system_error_reason;
    case library_reason::not_decodable:
      return not_decodable_reason;
    case library_reason::out_of_memory:
      return out_of_memory_reason;
    case library_reason::processing_failed:
      break;
  }
  return processing_failed_reason;
}

// Every name and value in a message, a file's or the command line's, as the messages show names.
std::string in_brackets(std::string_view prefix, std::string_view name, std::string_view suffix) {
  return std::string(prefix).append(displayed_name(name)).append(suffix);
}

// "ファイル[" name and the parts behind it, texts and numbers in their order.
template <typename... Parts>
std::string file_message(std::string_view name, const Parts&... parts) {
  std::string text = file_text(name, "");
  (text.append(std::string_view(parts)), ...);
  return text;
}

}  // namespace

std::string usage() {
  return std::string(usage_head.view()).append(accepted_rate_list.view()).append(usage_tail.view());
}

std::string version() {
  return version_text("kvxprep");
}

std::string usage_error_text(const usage_error& error) {
  using kind = usage_error::kind;
  switch (error.what) {
    case kind::unknown_option:
      return in_brackets(option_prefix, error.option, unknown_option_suffix);
    case kind::missing_value:
      return in_brackets(option_prefix, error.option, missing_value_suffix);
    case kind::bad_value:
      return in_brackets(option_prefix, error.option, value_infix.view())
          .append(displayed_name(error.value))
          .append(bad_value_suffix.view());
    case kind::no_input:
      return std::string(no_input_text.view());
    case kind::output_and_output_dir:
      return std::string(output_and_dir_text.view());
    case kind::options_conflict:
      return in_brackets(option_prefix, error.option, conflict_infix.view())
          .append(displayed_name(error.value))
          .append(conflict_suffix.view());
    case kind::output_with_many_inputs:
      break;
  }
  return std::string(output_with_many_text.view());
}

std::string missing_output_dir(std::string_view dir) {
  return in_brackets(folder_prefix, dir, folder_missing_suffix);
}

std::string not_a_sound_file(std::string_view name, library_reason reason) {
  return file_message(name, not_sound_infix, reason_text(reason), not_sound_suffix);
}

std::string no_audio(std::string_view name) {
  return file_text(name, no_audio_suffix);
}

std::string no_such_channel(std::string_view name, std::uint32_t channels, std::uint32_t asked) {
  return file_message(name, channels_infix, number_text(channels), channels_suffix,
                      number_text(asked), channel_refused);
}

std::string loop_start_too_late(std::string_view name, std::uint64_t start, std::uint64_t last) {
  return file_message(name, loop_start_infix, number_text(start), loop_start_suffix,
                      number_text(last), loop_start_end);
}

std::string loop_end_outside(std::string_view name, std::uint64_t start, std::uint64_t end,
                             std::uint64_t last) {
  return file_message(name, loop_end_infix, number_text(end), loop_end_middle, number_text(start),
                      loop_end_last, number_text(last), loop_end_suffix);
}

std::string does_not_fit(std::string_view name, std::uint64_t budget, std::uint64_t smallest) {
  return file_message(name, fit_infix, number_text(budget), fit_suffix, number_text(smallest),
                      bytes_end);
}

std::string too_large(std::string_view name) {
  return file_text(name, too_large_suffix);
}

std::string rate_out_of_range(std::string_view name, std::uint32_t rate, std::uint32_t lowest,
                              std::uint32_t highest) {
  return file_message(name, rate_infix, number_text(rate), rate_range_infix, number_text(lowest),
                      rate_range_middle, number_text(highest), rate_range_suffix);
}

std::string same_output(std::string_view name, std::string_view output, std::string_view first) {
  return file_message(name, same_output_infix, displayed_name(output), same_output_middle,
                      displayed_name(first), same_output_suffix);
}

std::string replaces_input(std::string_view name, std::string_view output, std::string_view input) {
  return file_message(name, same_output_infix, displayed_name(output), replaces_input_middle,
                      displayed_name(input), replaces_input_suffix);
}

std::string conversion_failed(std::string_view name, library_reason reason) {
  return conversion_failed(name, reason_text(reason));
}

std::string conversion_failed(std::string_view name, std::string_view reason) {
  return file_message(name, failed_infix, reason, not_sound_suffix);
}

std::string no_spill_file() {
  return std::string(no_spill_file_text.view());
}

std::string no_sound_files(std::string_view folder) {
  return in_brackets(folder_prefix, folder, no_sound_files_suffix);
}

std::string sound_files_below(std::string_view folder, std::size_t count) {
  return in_brackets(folder_prefix, folder, recursive_hint_infix)
      .append(number_text(count))
      .append(recursive_hint_suffix.view());
}

std::string skipped_entry(std::string_view name, bool dangling) {
  return file_text(name,
                   dangling ? skipped_dangling_suffix.view() : skipped_not_regular_suffix.view());
}

std::string several_loops(std::string_view name, std::size_t count) {
  return file_message(name, loops_infix, number_text(count), loops_suffix);
}

std::string not_forward(std::string_view name) {
  return file_text(name, not_forward_suffix);
}

std::string loop_outside(std::string_view name) {
  return file_text(name, loop_outside_suffix);
}

std::string cut_short(std::string_view name, std::uint64_t frames) {
  return file_message(name, cut_short_infix, number_text(frames), cut_short_suffix);
}

std::string rough_seam(std::string_view name, double seam_db, bool crossfaded) {
  return file_message(name, seam_infix, decimal_text(seam_db, 1),
                      crossfaded ? crossfaded_seam_suffix.view() : seam_suffix.view());
}

std::string clipped(std::string_view name, std::uint64_t samples, double peak_dbfs) {
  return file_message(name, clipped_infix, number_text(samples), clipped_middle,
                      peak_dbfs > 0.0 ? "+" : "", decimal_text(peak_dbfs, 1), clipped_suffix);
}

std::string loop_found(std::string_view name, std::uint64_t start, std::uint64_t last,
                       double seam_db) {
  return file_message(name, found_infix, number_text(start), found_middle, number_text(last),
                      found_seam, decimal_text(seam_db, 1), found_suffix);
}

std::string no_loop_found(std::string_view name) {
  return file_text(name, not_found_suffix);
}

std::string crossfade_shortened(std::string_view name, std::uint64_t wanted, std::uint64_t frames) {
  return file_message(name, shortened_infix, number_text(wanted), shortened_middle,
                      number_text(frames), shortened_suffix);
}

std::string crossfade_without_loop(std::string_view name) {
  return file_text(name, fade_without_loop_suffix);
}

std::string conversion_line(std::string_view name, std::string_view output,
                            const conversion_report& report) {
  std::string text = displayed_name(name);
  text.append(line_arrow)
      .append(displayed_name(output))
      .append(line_rate.view())
      .append(number_text(report.rate))
      .append(line_bits.view())
      .append(number_text(report.bits))
      .append(line_frames.view())
      .append(number_text(report.frames))
      .append(line_bytes.view())
      .append(number_text(report.bytes));
  if (!report.loop) {
    return text.append(line_no_loop.view()).append("\n");
  }
  text.append(line_loop.view())
      .append(number_text(report.loop->start))
      .append(line_loop_length.view())
      .append(number_text(report.loop->length))
      .append(line_loop_end.view());
  if (report.loop_cents) {
    const std::string cents = decimal_text(*report.loop_cents, 2);
    text.append(line_cents.view())
        .append(cents.starts_with('-') || cents == "0.00" ? "" : "+")
        .append(cents)
        .append(line_cents_end.view());
  }
  return text.append("\n");
}

std::string progress(std::size_t done, std::size_t total, std::string_view name) {
  return std::string(line_start)
      .append("[")
      .append(number_text(done))
      .append("/")
      .append(number_text(total))
      .append("] ")
      .append(displayed_name(name))
      .append(line_clear);
}

std::string closing_line(std::size_t converted, std::size_t failed, std::size_t skipped,
                         std::uint64_t bytes) {
  return std::string(closing_converted.view())
      .append(number_text(converted))
      .append(closing_failed.view())
      .append(number_text(failed))
      .append(closing_skipped.view())
      .append(number_text(skipped))
      .append(closing_bytes.view())
      .append(number_text(bytes))
      .append(closing_end.view());
}

std::string progress_cleared() {
  return std::string(line_start).append(line_clear);
}

}  // namespace rondo::prep_messages
