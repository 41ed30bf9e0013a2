#include "kvxprep/prep_messages.hpp"

#include "kvxprep/rate_list_text.hpp"

#include "util/message_text.hpp"
#include "util/messages.hpp"
#include "util/name_text.hpp"
#include "util/number_text.hpp"
#include "util/sentence.hpp"
#include "util/version_text.hpp"

namespace rondo::prep_messages {

namespace {

constexpr auto usage_line =
    message(u8"usage: kvxprep [options] INPUT...\n", "usage: kvxprep [options] INPUT...\n");

constexpr auto not_sound_infix =
    message(u8"]は音声ファイルとして読めません (", "] cannot be read as sound (");
constexpr auto not_sound_suffix = message(u8")。\n", ").\n");
constexpr auto no_audio_suffix = message(u8"]には音声がありません。\n", "] holds no sound.\n");
constexpr auto channels_infix = message(u8"]のチャンネルは", "] has ");
constexpr auto channels_suffix =
    counted(u8"個です。チャンネル", " channel; channel ", " channels; channel ");
constexpr auto channel_refused = message(u8"は使えません。\n", " cannot be used.\n");
constexpr auto loop_start_infix = message(u8"]のループ開始", "]: the loop start ");
constexpr auto loop_start_suffix = message(u8"は最後のフレーム", " is at or past the last frame ");
constexpr auto loop_start_end = message(u8"以降です。\n", ".\n");
constexpr auto fit_infix = message(u8"]は", "] does not fit in ");
constexpr auto fit_suffix = counted(u8"バイトに収まりません。いちばん小さくて",
                                    " byte; the smallest is ", " bytes; the smallest is ");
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
// The same for a dry run, which writes nothing.
constexpr auto dry_closing_converted =
    message(u8"書き込みなし。変換できるもの: ", "Nothing written. Would convert: ");
constexpr auto dry_closing_failed = message(u8"、エラー: ", ", would fail: ");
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
constexpr auto cut_short_suffix = counted(u8"フレームまで変換しました。\n",
                                          " frame was converted.\n", " frames were converted.\n");
constexpr auto ended_early_infix = message(u8"]はフレーム", "] ended early at frame ");
constexpr auto ended_early_middle = message(u8"で途中で終わりました (", " (");
constexpr auto ended_early_suffix =
    message(u8")。そこまでを変換しました。\n", "); the frames before it were converted.\n");
constexpr auto loop_end_infix = message(u8"]のループ終端", "]: the loop end ");
constexpr auto loop_end_middle = message(u8"は、ループ開始", " must lie after the loop start ");
constexpr auto loop_end_last =
    message(u8"より後ろで最後のフレーム", " and at most at the last frame ");
constexpr auto loop_end_suffix = message(u8"までにしてください。\n", ".\n");
constexpr auto range_infix =
    message(u8"]でループを探すフレーム", "]: the range to find a loop in, ");
constexpr auto range_outside_suffix =
    message(u8"は、最後のフレーム", ", lies past the last frame ");
constexpr auto range_outside_end = message(u8"より後ろにあります。\n", ".\n");
constexpr auto range_shortened_suffix =
    message(u8"は最後のフレーム", ", ends past the last frame ");
constexpr auto range_shortened_middle = message(u8"を越えるため、", "; it is searched up to ");
constexpr auto range_shortened_end = message(u8"までを探します。\n", ".\n");
constexpr auto seam_infix = message(u8"]のループのつなぎ目は", "]: the seam of the loop is ");
constexpr auto seam_suffix =
    message(u8" dBです。--crossfadeでなめらかにできます。\n", " dB; --crossfade can smooth it.\n");
// The same after a crossfade, which did not smooth it enough.
constexpr auto crossfaded_seam_suffix =
    message(u8" dBです (クロスフェードの後)。--crossfadeを長くするとなめらかになります。\n",
            " dB after the crossfade; a longer --crossfade may smooth it.\n");
constexpr auto step_infix = message(u8"]のループの段差は", "]: the step at the loop's wrap is ");
constexpr auto step_suffix =
    message(u8" dBで、つなぎ目がクリックします。--crossfadeでなめらかにできます。\n",
            " dB, a click; --crossfade can smooth it.\n");
// The same after a crossfade, which did not smooth it enough.
constexpr auto crossfaded_step_suffix = message(
    u8" dBで、クロスフェードの後もつなぎ目がクリックします。"
    u8"--crossfadeを長くするとなめらかになります。\n",
    " dB after the crossfade, a click; a longer --crossfade may smooth it.\n");
constexpr auto clipped_infix = message(u8"]は変換で", "]: the conversion clipped ");
constexpr auto clipped_middle =
    counted(u8"個のサンプルがクリップしました (ピーク ", " sample (peak ", " samples (peak ");
constexpr auto clipped_suffix =
    message(u8" dBFS)。--normalizeで避けられます。\n", " dBFS); --normalize avoids it.\n");
constexpr auto not_finite_infix = message(u8"]には、NaNか無限大のサンプルが", "] holds ");
constexpr auto not_finite_suffix =
    counted(u8"個あります。NaNは0、無限大はフルスケールとして変換しました。\n",
            " sample that is NaN or infinite; NaN was converted as 0 and infinity as full "
            "scale.\n",
            " samples that are NaN or infinite; NaN was converted as 0 and infinity as full "
            "scale.\n");
constexpr auto found_infix = message(u8"]のループ: ", "]: the loop found: ");
// Between the first and the last frame of a loop or a range.
constexpr auto frames_to = message(u8"から", " to ");
constexpr auto found_seam = message(u8" (つなぎ目 ", " (seam ");
constexpr auto found_suffix = message(u8" dB)\n", " dB)\n");
constexpr auto not_found_suffix =
    message(u8"]には、ループにできる持続部分が見つかりません。ループなしで変換します。\n",
            "]: no sustained part to loop was found; it is converted without a loop.\n");
constexpr auto shortened_infix = message(u8"]のクロスフェードは", "]: the crossfade of ");
constexpr auto shortened_middle =
    counted(u8"フレームに入りきらないため、", " frame does not fit, so it is ",
            " frames does not fit, so it is ");
constexpr auto shortened_suffix = counted(u8"フレームにしました。\n", " frame.\n", " frames.\n");
constexpr auto out_of_tune_infix = message(u8"]のループのピッチは", "]: the loop is ");
constexpr auto out_of_tune_middle =
    message(u8"セントずれています。上限の中でいちばん近いループ", " cents off pitch; ");
constexpr auto out_of_tune_suffix =
    counted(u8"回分でも、--loop-centsに入りません。\n",
            " repeat of it, the nearest within the limits, misses --loop-cents.\n",
            " repeats of it, the nearest within the limits, miss --loop-cents.\n");
constexpr auto fade_without_loop_suffix =
    message(u8"]にはループがないため、クロスフェードしません。\n",
            "] has no loop, so there is no crossfade.\n");

// The line --verbose prints for each output, around its names and numbers.
constexpr std::string_view line_arrow = " -> ";
constexpr auto line_rate = message(u8": ", ": ");
constexpr auto line_bits = message(u8"Hz、", " Hz, ");
constexpr auto line_frames = message(u8"ビット、", "-bit, ");
constexpr auto line_bytes = counted(u8"フレーム、", " frame, ", " frames, ");
constexpr auto line_loop = message(u8"バイト、ループ開始", " bytes, loop from ");
constexpr auto line_loop_length = message(u8"、長さ", ", ");
constexpr auto line_loop_end = counted(u8"フレーム", " frame long", " frames long");
constexpr auto line_cents = message(u8" (ピッチ ", " (pitch ");
constexpr auto line_cents_end = message(u8"セント)", " cents)");
// The same end for a loop converted as several repeats of itself, around their number.
constexpr auto line_repeats = message(u8"セント、ループ", " cents, ");
constexpr auto line_repeats_end = message(u8"回分)", " repeats of the loop)");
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

// Cents with two decimals and their sign: a loop that plays higher is "+".
std::string signed_cents(double cents) {
  const std::string text = decimal_text(cents, 2);
  return (text.starts_with('-') || text == "0.00" ? "" : "+") + text;
}

// "ファイル[" name and the parts behind it, texts and numbers in their order.
template <typename... Parts>
std::string file_message(std::string_view name, const Parts&... parts) {
  std::string text = file_text(name, "");
  (text.append(std::string_view(parts)), ...);
  return text;
}

// Where a help line holds the accepted rates. The second byte of a Shift_JIS character may be
// an ASCII letter or brace, so there the place is sought only where a character starts.
std::size_t rate_list_place_in(std::string_view line) {
  if (message_encoding() != encoding::shift_jis) {
    return line.find(rate_list_place);
  }
  for (std::size_t at = 0; at < line.size();
       at += static_cast<unsigned char>(line[at]) < 0x80 ? 1U : 2U) {
    if (line.substr(at).starts_with(rate_list_place)) {
      return at;
    }
  }
  return std::string_view::npos;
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
    const std::string_view help = o.help();
    const std::size_t place = rate_list_place_in(help);
    text.append(option_names(o));
    if (place == std::string_view::npos) {
      text.append(help);
    } else {
      text.append(help.substr(0, place))
          .append(accepted_rate_list.view())
          .append(help.substr(place + rate_list_place.size()));
    }
    text.append("\n");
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
  return file_message(name, not_sound_infix, reason_text(reason), not_sound_suffix);
}

std::string no_audio(std::string_view name) {
  return file_text(name, no_audio_suffix);
}

std::string no_such_channel(std::string_view name, std::uint32_t channels, std::uint32_t asked) {
  return file_message(name, channels_infix, number_text(channels), channels_suffix.view(channels),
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

std::string search_range_outside(std::string_view name, std::uint64_t from, std::uint64_t to,
                                 std::uint64_t last) {
  return file_message(name, range_infix, number_text(from), frames_to, number_text(to),
                      range_outside_suffix, number_text(last), range_outside_end);
}

std::string does_not_fit(std::string_view name, std::uint64_t budget, std::uint64_t smallest) {
  return file_message(name, fit_infix, number_text(budget), fit_suffix.view(budget),
                      number_text(smallest), bytes_end);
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
  return file_message(name, same_output_infix, displayed_name(output), messages::same_file_as_input,
                      displayed_name(input), messages::same_file_as_input_suffix);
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
  return bracketed_text(messages::folder_prefix, folder, no_sound_files_suffix);
}

std::string sound_files_below(std::string_view folder, std::size_t count) {
  return bracketed_text(messages::folder_prefix, folder, recursive_hint_infix)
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
  return file_message(name, cut_short_infix, number_text(frames), cut_short_suffix.view(frames));
}

std::string ended_early(std::string_view name, std::uint64_t frame, library_reason reason) {
  return file_message(name, ended_early_infix, number_text(frame), ended_early_middle,
                      reason_text(reason), ended_early_suffix);
}

std::string rough_seam(std::string_view name, double seam_db, bool crossfaded) {
  return file_message(name, seam_infix, decimal_text(seam_db, 1),
                      crossfaded ? crossfaded_seam_suffix.view() : seam_suffix.view());
}

std::string clicking_step(std::string_view name, double step_db, bool crossfaded) {
  return file_message(name, step_infix, decimal_text(step_db, 1),
                      crossfaded ? crossfaded_step_suffix.view() : step_suffix.view());
}

std::string clipped(std::string_view name, std::uint64_t samples, double peak_dbfs) {
  return file_message(name, clipped_infix, number_text(samples), clipped_middle.view(samples),
                      peak_dbfs > 0.0 ? "+" : "", decimal_text(peak_dbfs, 1), clipped_suffix);
}

std::string not_finite(std::string_view name, std::uint64_t samples) {
  return file_message(name, not_finite_infix, number_text(samples),
                      not_finite_suffix.view(samples));
}

std::string search_range_shortened(std::string_view name, std::uint64_t from, std::uint64_t to,
                                   std::uint64_t last) {
  return file_message(name, range_infix, number_text(from), frames_to, number_text(to),
                      range_shortened_suffix, number_text(last), range_shortened_middle,
                      number_text(last), range_shortened_end);
}

std::string loop_found(std::string_view name, std::uint64_t start, std::uint64_t last,
                       double seam_db) {
  return file_message(name, found_infix, number_text(start), frames_to, number_text(last),
                      found_seam, decimal_text(seam_db, 1), found_suffix);
}

std::string no_loop_found(std::string_view name) {
  return file_text(name, not_found_suffix);
}

std::string crossfade_shortened(std::string_view name, std::uint64_t wanted, std::uint64_t frames) {
  return file_message(name, shortened_infix, number_text(wanted), shortened_middle.view(wanted),
                      number_text(frames), shortened_suffix.view(frames));
}

std::string out_of_tune(std::string_view name, double cents, std::uint32_t repeats) {
  return file_message(name, out_of_tune_infix, signed_cents(cents), out_of_tune_middle,
                      number_text(repeats), out_of_tune_suffix.view(repeats));
}

std::string crossfade_without_loop(std::string_view name) {
  return file_text(name, fade_without_loop_suffix);
}

std::string several_clipped(std::size_t inputs) {
  static constexpr auto text = sentence(
      u8"{inputs}個の入力が変換でクリップしました。--normalize=setなら、全入力に同じゲインを"
      u8"かけるため、入力の間の音の大きさを変えずにクリップを避けられます。\n",
      "{inputs} inputs of the run clipped; --normalize=set avoids it with one gain for all "
      "of them, which keeps the balance between them.\n");
  return fill(text, {number_at("inputs", inputs)});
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
      .append(line_bytes.view(report.frames))
      .append(number_text(report.bytes));
  if (!report.loop) {
    return text.append(line_no_loop.view()).append("\n");
  }
  text.append(line_loop.view())
      .append(number_text(report.loop->start))
      .append(line_loop_length.view())
      .append(number_text(report.loop->length))
      .append(line_loop_end.view(report.loop->length));
  if (report.loop_cents) {
    text.append(line_cents.view()).append(signed_cents(*report.loop_cents));
    if (report.loop_repeats > 1) {
      text.append(line_repeats.view())
          .append(number_text(report.loop_repeats))
          .append(line_repeats_end.view());
    } else {
      text.append(line_cents_end.view());
    }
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

namespace {

// The words of a closing line, around its four numbers.
struct closing_words {
  std::string_view converted;
  std::string_view failed;
  std::string_view skipped;
  std::string_view bytes;
  std::string_view end;
};

std::string closing_text(const closing_words& words, std::size_t converted, std::size_t failed,
                         std::size_t skipped, std::uint64_t bytes) {
  return std::string(words.converted)
      .append(number_text(converted))
      .append(words.failed)
      .append(number_text(failed))
      .append(words.skipped)
      .append(number_text(skipped))
      .append(words.bytes)
      .append(number_text(bytes))
      .append(words.end);
}

}  // namespace

std::string closing_line(std::size_t converted, std::size_t failed, std::size_t skipped,
                         std::uint64_t bytes) {
  return closing_text(
      {closing_converted, closing_failed, closing_skipped, closing_bytes, closing_end}, converted,
      failed, skipped, bytes);
}

std::string dry_run_closing_line(std::size_t converted, std::size_t failed, std::size_t skipped,
                                 std::uint64_t bytes) {
  return closing_text(
      {dry_closing_converted, dry_closing_failed, closing_skipped, closing_bytes, closing_end},
      converted, failed, skipped, bytes);
}

std::string progress_cleared() {
  return std::string(line_start).append(line_clear);
}

}  // namespace rondo::prep_messages
