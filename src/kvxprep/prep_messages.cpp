#include "kvxprep/prep_messages.hpp"

#include "kvx/kvx_messages.hpp"
#include "kvxprep/rate_list_text.hpp"
#include "util/message_text.hpp"
#include "util/messages.hpp"
#include "util/number_text.hpp"
#include "util/sentence.hpp"
#include "util/version_text.hpp"

namespace rondo::prep_messages {

namespace {

constexpr auto usage_line =
    message(u8"usage: kvxprep [options] INPUT...\n", "usage: kvxprep [options] INPUT...\n");

constexpr auto not_sound =
    sentence(u8"ファイル[{file}]は音声ファイルとして読めません ({reason})。\n",
             "File [{file}] cannot be read as sound ({reason}).\n");
constexpr auto no_audio_text =
    sentence(u8"ファイル[{file}]には音声がありません。\n", "File [{file}] holds no sound.\n");
constexpr auto channel_refused = sentence(
    u8"ファイル[{file}]のチャンネルは{count}{channels}です。チャンネル{asked}は使えません。\n",
    "File [{file}] has {count} {channels}; channel {asked} cannot be used.\n");
constexpr auto channels_word = counted(u8"個", "channel", "channels");
constexpr auto loop_start_late =
    sentence(u8"ファイル[{file}]のループ開始{start}は最後のフレーム{last}以降です。\n",
             "File [{file}]: the loop start {start} is at or past the last frame {last}.\n");
constexpr auto loop_end_refused = sentence(
    u8"ファイル[{file}]のループ終端{end}は、ループ開始{start}より後ろで最後のフレーム"
    u8"{last}までにしてください。\n",
    "File [{file}]: the loop end {end} must lie after the loop start {start} and at most "
    "at the last frame {last}.\n");
constexpr auto range_outside = sentence(
    u8"ファイル[{file}]でループを探すフレーム{from}から{to}は、最後のフレーム{last}より"
    u8"後ろにあります。\n",
    "File [{file}]: the range to find a loop in, {from} to {to}, lies past the last "
    "frame {last}.\n");
constexpr auto range_shortened = sentence(
    u8"ファイル[{file}]でループを探すフレーム{from}から{to}は最後のフレーム{last}を越える"
    u8"ため、{last}までを探します。\n",
    "File [{file}]: the range to find a loop in, {from} to {to}, ends past the last frame "
    "{last}; it is searched up to {last}.\n");
constexpr auto not_fitting = sentence(
    u8"ファイル[{file}]は{budget}{bytes}に収まりません。いちばん小さくて{smallest}バイト"
    u8"です。\n",
    "File [{file}] does not fit in {budget} {bytes}; the smallest is {smallest} bytes.\n");
constexpr auto too_large_text =
    sentence(u8"ファイル[{file}]のデータはkvxファイルに入りきりません。\n",
             "File [{file}]: the data does not fit in a kvx file.\n");
constexpr auto rate_refused = sentence(
    u8"ファイル[{file}]の周波数{rate}Hzは変換できません ({lowest}Hzから{highest}Hzまで)。\n",
    "File [{file}]: the rate {rate} Hz cannot be converted ({lowest} Hz to {highest} "
    "Hz).\n");
constexpr auto output_taken =
    sentence(u8"ファイル[{file}]の出力[{output}]は、先の入力[{first}]の出力と同じ名前です。\n",
             "File [{file}]: the output [{output}] has the name of the output of the earlier "
             "input [{first}].\n");
constexpr auto output_is_input =
    sentence(u8"ファイル[{file}]の出力[{output}]は、入力[{input}]と同じファイルです。\n",
             "File [{file}]: the output [{output}] is the same file as the input [{input}].\n");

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

constexpr auto not_converted = sentence(u8"ファイル[{file}]を変換できません ({reason})。\n",
                                        "File [{file}] cannot be converted ({reason}).\n");
constexpr auto no_spill_file_text =
    message(u8"変換途中のデータを書き込めません",
            "the data between the stages of the conversion cannot be written");
// The closing line on a terminal: files converted, failed and skipped, and the bytes written;
// and the same for a dry run, which writes nothing.
constexpr auto closing = sentence(
    u8"変換: {converted}、エラー: {failed}、音声ファイルでないもの: {skipped}、全{bytes}"
    u8"バイト\n",
    "converted: {converted}, failed: {failed}, skipped: {skipped}, {bytes} bytes\n");
constexpr auto dry_closing = sentence(
    u8"書き込みなし。変換できるもの: {converted}、エラー: {failed}、音声ファイルでないもの: "
    u8"{skipped}、全{bytes}バイト\n",
    "Nothing written. Would convert: {converted}, would fail: {failed}, skipped: "
    "{skipped}, {bytes} bytes\n");
constexpr auto no_sound_files_text =
    sentence(u8"フォルダー[{folder}]に変換する音声ファイルがありません。\n",
             "Folder [{folder}] holds no sound files to convert.\n");

constexpr auto loops =
    sentence(u8"ファイル[{file}]にはループが{count}個あります。最初のループを使います。\n",
             "File [{file}] has {count} loops; the first one is used.\n");
constexpr auto not_forward_text = sentence(
    u8"ファイル[{file}]のループは前向きではありません。サンプラーは前向きにループします。\n",
    "File [{file}]: the loop does not run forward; the sampler loops forward only.\n");
constexpr auto loop_outside_text =
    sentence(u8"ファイル[{file}]のループは音声の外にあるため使いません。\n",
             "File [{file}]: the loop lies outside the sound and is not used.\n");
constexpr auto cut_short_text =
    counted_sentence(u8"ファイル[{file}]は途中で切れています。{frames}フレームまで変換しました。\n",
                     "File [{file}] is cut short; {frames} frame was converted.\n",
                     "File [{file}] is cut short; {frames} frames were converted.\n");
constexpr auto ended_early_text = sentence(
    u8"ファイル[{file}]はフレーム{frame}で途中で終わりました ({reason})。そこまでを変換しまし"
    u8"た。\n",
    "File [{file}] ended early at frame {frame} ({reason}); the frames before it were "
    "converted.\n");
constexpr auto seam = sentence(
    u8"ファイル[{file}]のループのつなぎ目は{seam} dBです。--crossfadeでなめらかにできます。\n",
    "File [{file}]: the seam of the loop is {seam} dB; --crossfade can smooth it.\n");
// The same after a crossfade, which did not smooth it enough.
constexpr auto crossfaded_seam = sentence(
    u8"ファイル[{file}]のループのつなぎ目は{seam} dBです (クロスフェードの後)。--crossfadeを"
    u8"長くするとなめらかになります。\n",
    "File [{file}]: the seam of the loop is {seam} dB after the crossfade; a longer "
    "--crossfade may smooth it.\n");
constexpr auto clipped_text = sentence(
    u8"ファイル[{file}]は変換で{count}{samples}がクリップしました (ピーク {peak} dBFS)。"
    u8"--normalizeで避けられます。\n",
    "File [{file}]: the conversion clipped {count} {samples} (peak {peak} dBFS); "
    "--normalize avoids it.\n");
constexpr auto clipped_samples = counted(u8"個のサンプル", "sample", "samples");
constexpr auto not_finite_text = counted_sentence(
    u8"ファイル[{file}]には、NaNか無限大のサンプルが{samples}"
    u8"個あります。NaNは0、無限大はフルスケール"
    u8"として変換しました。\n",
    "File [{file}] holds {samples} sample that is NaN or infinite; NaN was converted as 0 and "
    "infinity as full scale.\n",
    "File [{file}] holds {samples} samples that are NaN or infinite; NaN was converted as 0 and "
    "infinity as full scale.\n");
constexpr auto found =
    sentence(u8"ファイル[{file}]のループ: {start}から{last} (つなぎ目 {seam} dB)\n",
             "File [{file}]: the loop found: {start} to {last} (seam {seam} dB)\n");
constexpr auto not_found = sentence(
    u8"ファイル[{file}]には、ループにできる持続部分が見つかりません。ループなしで変換します。"
    u8"\n",
    "File [{file}]: no sustained part to loop was found; it is converted without a "
    "loop.\n");
constexpr auto fade_shortened = sentence(
    u8"ファイル[{file}]のクロスフェードは{wanted}{wanted_frames}に入りきらないため、"
    u8"{length}{length_frames}にしました。\n",
    "File [{file}]: the crossfade of {wanted} {wanted_frames} does not fit, so it is "
    "{length} {length_frames}.\n");
// A converted loop whose pitch moves by more than --loop-cents allows, however many times it
// repeats.
constexpr auto out_of_tune_text = counted_sentence(
    u8"ファイル[{file}]のループのピッチは{cents}セントずれています。上限の中でいちばん近いループ"
    u8"{repeats}回分でも、--loop-centsに入りません。\n",
    "File [{file}]: the loop is {cents} cents off pitch; {repeats} repeat of it, the nearest "
    "within "
    "the limits, misses --loop-cents.\n",
    "File [{file}]: the loop is {cents} cents off pitch; {repeats} repeats of it, the nearest "
    "within the limits, miss --loop-cents.\n");
constexpr auto fade_without_loop =
    sentence(u8"ファイル[{file}]にはループがないため、クロスフェードしません。\n",
             "File [{file}] has no loop, so there is no crossfade.\n");

// The line --verbose prints for each output, and what it says of the loop: none, where it is,
// how far the conversion moved its pitch, and how many repeats of it were converted.
constexpr auto conversion_text = sentence(
    u8"{input} -> {output}: {rate}Hz、{bits}ビット、{frames}{frames_word}、{bytes}バイト、"
    u8"{loop}\n",
    "{input} -> {output}: {rate} Hz, {bits}-bit, {frames} {frames_word}, {bytes} bytes, "
    "{loop}\n");
constexpr auto no_loop = message(u8"ループなし", "no loop");
constexpr auto loop_place = sentence(u8"ループ開始{start}、長さ{length}{length_word}",
                                     "loop from {start}, {length} {length_word} long");
constexpr auto loop_pitch =
    sentence(u8"ループ開始{start}、長さ{length}{length_word} (ピッチ {cents}セント)",
             "loop from {start}, {length} {length_word} long (pitch {cents} cents)");
constexpr auto loop_repeats = sentence(
    u8"ループ開始{start}、長さ{length}{length_word} (ピッチ {cents}セント、ループ{repeats}回分)",
    "loop from {start}, {length} {length_word} long (pitch {cents} cents, {repeats} "
    "repeats of the loop)");
constexpr auto frames_word = counted(u8"フレーム", "frame", "frames");

// "\r" starts the line again; "\x1b[K" clears what a longer line before left on it.
constexpr auto progress_line =
    sentence(u8"\r[{done}/{total}] {file}\x1b[K", "\r[{done}/{total}] {file}\x1b[K");
constexpr std::string_view line_cleared = "\r\x1b[K";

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

// An option's explanation in the usage; the rate's has a place for the accepted rates.
std::string help_text(const sentence_form& help) {
  if (help.names.empty()) {
    return fill(help, {});
  }
  return fill(help, {text_at("rates", accepted_rate_list.view())});
}

// The sign a peak above full scale shows.
std::string signed_peak(double peak_dbfs) {
  return std::string(peak_dbfs > 0.0 ? "+" : "").append(decimal_text(peak_dbfs, 1));
}

// The pitch a loop moved by, with the sign of a move up.
std::string signed_cents(double cents) {
  const std::string text = decimal_text(cents, 2);
  return text.starts_with('-') || text == "0.00" ? text : "+" + text;
}

// "  -r, --rate HZ" and the spaces up to the explanations' column, or a line of its own where
// it reaches that column.
std::string option_names(const prep_option& o) {
  std::string names = o.letter != '\0' ? std::string("  -").append(1, o.letter).append(", --")
                                       : std::string("      --");
  names.append(o.name);
  if (o.argument == option_argument::required) {
    names.append(" ").append(o.value_name);
  } else if (o.argument == option_argument::optional) {
    names.append("[=").append(o.value_name).append("]");
  }
  if (names.size() < usage_help_column) {
    return names.append(usage_help_column - names.size(), ' ');
  }
  return names.append("\n").append(usage_help_column, ' ');
}

}  // namespace

std::string usage() {
  std::string text(usage_line.view());
  for (const prep_option& o : prep_option_table()) {
    text.append(option_names(o)).append(help_text(o.help())).append("\n");
  }
  return text;
}

std::string version() {
  return version_text("kvxprep");
}

std::string missing_output_dir(std::string_view dir) {
  return fill(messages::folder_not_found, {name_at("folder", dir)});
}

std::string not_a_sound_file(std::string_view name, library_reason reason) {
  return fill(not_sound, {name_at("file", name), text_at("reason", reason_text(reason))});
}

std::string no_audio(std::string_view name) {
  return fill(no_audio_text, {name_at("file", name)});
}

std::string no_such_channel(std::string_view name, std::uint32_t channels, std::uint32_t asked) {
  return fill(channel_refused,
              {name_at("file", name), number_at("count", channels),
               words_at("channels", channels_word, channels), number_at("asked", asked)});
}

std::string loop_start_too_late(std::string_view name, std::uint64_t start, std::uint64_t last) {
  return fill(loop_start_late,
              {name_at("file", name), number_at("start", start), number_at("last", last)});
}

std::string loop_end_outside(std::string_view name, std::uint64_t start, std::uint64_t end,
                             std::uint64_t last) {
  return fill(loop_end_refused, {name_at("file", name), number_at("end", end),
                                 number_at("start", start), number_at("last", last)});
}

std::string search_range_outside(std::string_view name, std::uint64_t from, std::uint64_t to,
                                 std::uint64_t last) {
  return fill(range_outside, {name_at("file", name), number_at("from", from), number_at("to", to),
                              number_at("last", last)});
}

std::string does_not_fit(std::string_view name, std::uint64_t budget, std::uint64_t smallest) {
  return fill(not_fitting,
              {name_at("file", name), number_at("budget", budget),
               words_at("bytes", kvx_messages::bytes, budget), number_at("smallest", smallest)});
}

std::string too_large(std::string_view name) {
  return fill(too_large_text, {name_at("file", name)});
}

std::string rate_out_of_range(std::string_view name, std::uint32_t rate, std::uint32_t lowest,
                              std::uint32_t highest) {
  return fill(rate_refused, {name_at("file", name), number_at("rate", rate),
                             number_at("lowest", lowest), number_at("highest", highest)});
}

std::string same_output(std::string_view name, std::string_view output, std::string_view first) {
  return fill(output_taken,
              {name_at("file", name), name_at("output", output), name_at("first", first)});
}

std::string replaces_input(std::string_view name, std::string_view output, std::string_view input) {
  return fill(output_is_input,
              {name_at("file", name), name_at("output", output), name_at("input", input)});
}

std::string conversion_failed(std::string_view name, library_reason reason) {
  return conversion_failed(name, reason_text(reason));
}

std::string conversion_failed(std::string_view name, std::string_view reason) {
  return fill(not_converted, {name_at("file", name), text_at("reason", reason)});
}

std::string no_spill_file() {
  return std::string(no_spill_file_text.view());
}

std::string no_sound_files(std::string_view folder) {
  return fill(no_sound_files_text, {name_at("folder", folder)});
}

std::string several_loops(std::string_view name, std::size_t count) {
  return fill(loops, {name_at("file", name), number_at("count", count)});
}

std::string not_forward(std::string_view name) {
  return fill(not_forward_text, {name_at("file", name)});
}

std::string loop_outside(std::string_view name) {
  return fill(loop_outside_text, {name_at("file", name)});
}

std::string cut_short(std::string_view name, std::uint64_t frames) {
  return fill(cut_short_text.form(frames), {name_at("file", name), number_at("frames", frames)});
}

std::string ended_early(std::string_view name, std::uint64_t frame, library_reason reason) {
  return fill(ended_early_text, {name_at("file", name), number_at("frame", frame),
                                 text_at("reason", reason_text(reason))});
}

std::string rough_seam(std::string_view name, double seam_db, bool crossfaded) {
  return fill(crossfaded ? crossfaded_seam.form() : seam.form(),
              {name_at("file", name), decimal_at("seam", seam_db, 1)});
}

std::string clipped(std::string_view name, std::uint64_t samples, double peak_dbfs) {
  return fill(clipped_text, {name_at("file", name), number_at("count", samples),
                             words_at("samples", clipped_samples, samples),
                             text_at("peak", signed_peak(peak_dbfs))});
}

std::string not_finite(std::string_view name, std::uint64_t samples) {
  return fill(not_finite_text.form(samples),
              {name_at("file", name), number_at("samples", samples)});
}

std::string search_range_shortened(std::string_view name, std::uint64_t from, std::uint64_t to,
                                   std::uint64_t last) {
  return fill(range_shortened, {name_at("file", name), number_at("from", from), number_at("to", to),
                                number_at("last", last)});
}

std::string loop_found(std::string_view name, std::uint64_t start, std::uint64_t last,
                       double seam_db) {
  return fill(found, {name_at("file", name), number_at("start", start), number_at("last", last),
                      decimal_at("seam", seam_db, 1)});
}

std::string no_loop_found(std::string_view name) {
  return fill(not_found, {name_at("file", name)});
}

std::string crossfade_shortened(std::string_view name, std::uint64_t wanted, std::uint64_t frames) {
  return fill(fade_shortened,
              {name_at("file", name), number_at("wanted", wanted),
               words_at("wanted_frames", frames_word, wanted), number_at("length", frames),
               words_at("length_frames", frames_word, frames)});
}

std::string out_of_tune(std::string_view name, double cents, std::uint32_t repeats) {
  return fill(out_of_tune_text.form(repeats),
              {name_at("file", name), text_at("cents", signed_cents(cents)),
               number_at("repeats", repeats)});
}

std::string crossfade_without_loop(std::string_view name) {
  return fill(fade_without_loop, {name_at("file", name)});
}

namespace {

// What the line of an output says of its loop.
std::string loop_text(const conversion_report& report) {
  if (!report.loop) {
    return std::string(no_loop.view());
  }
  const place_value start = number_at("start", report.loop->start);
  const place_value length = number_at("length", report.loop->length);
  const place_value length_word = words_at("length_word", frames_word, report.loop->length);
  if (!report.loop_cents) {
    return fill(loop_place, {start, length, length_word});
  }
  const place_value cents = text_at("cents", signed_cents(*report.loop_cents));
  if (report.loop_repeats > 1) {
    return fill(loop_repeats,
                {start, length, length_word, cents, number_at("repeats", report.loop_repeats)});
  }
  return fill(loop_pitch, {start, length, length_word, cents});
}

}  // namespace

std::string conversion_line(std::string_view name, std::string_view output,
                            const conversion_report& report) {
  return fill(conversion_text,
              {name_at("input", name), name_at("output", output), number_at("rate", report.rate),
               number_at("bits", report.bits), number_at("frames", report.frames),
               words_at("frames_word", frames_word, report.frames),
               number_at("bytes", report.bytes), text_at("loop", loop_text(report))});
}

std::string progress(std::size_t done, std::size_t total, std::string_view name) {
  return fill(progress_line,
              {number_at("done", done), number_at("total", total), name_at("file", name)});
}

std::string progress_cleared() {
  return std::string(line_cleared);
}

namespace {

std::string closing_text(const sentence_form& line, std::size_t converted, std::size_t failed,
                         std::size_t skipped, std::uint64_t bytes) {
  return fill(line, {number_at("converted", converted), number_at("failed", failed),
                     number_at("skipped", skipped), number_at("bytes", bytes)});
}

}  // namespace

std::string closing_line(std::size_t converted, std::size_t failed, std::size_t skipped,
                         std::uint64_t bytes) {
  return closing_text(closing, converted, failed, skipped, bytes);
}

std::string dry_run_closing_line(std::size_t converted, std::size_t failed, std::size_t skipped,
                                 std::uint64_t bytes) {
  return closing_text(dry_closing, converted, failed, skipped, bytes);
}

}  // namespace rondo::prep_messages
