#pragma once

#include <string_view>

#include "text/message_text.hpp"
#include "text/sentence.hpp"

// The texts kvxprep prints, each a whole sentence in each language with its places named;
// prep_messages fills them.
namespace rondo::prep_texts {

inline constexpr auto usage_line =
    message(u8"usage: kvxprep [options] INPUT...\n", "usage: kvxprep [options] INPUT...\n");

inline constexpr auto not_sound =
    sentence(u8"ファイル[{file}]は音声ファイルとして読めません ({reason})。\n",
             "File [{file}] cannot be read as sound ({reason}).\n");
inline constexpr auto no_audio_text =
    sentence(u8"ファイル[{file}]には音声がありません。\n", "File [{file}] holds no sound.\n");
inline constexpr auto channel_refused = sentence(
    u8"ファイル[{file}]のチャンネルは{count}{channels}です。チャンネル{asked}は使えません。\n",
    "File [{file}] has {count} {channels}; channel {asked} cannot be used.\n");
inline constexpr auto channels_word = counted(u8"個", "channel", "channels");
inline constexpr auto loop_start_late =
    sentence(u8"ファイル[{file}]のループ開始{start}は最後のフレーム{last}以降です。\n",
             "File [{file}]: the loop start {start} is at or past the last frame {last}.\n");
inline constexpr auto loop_end_refused = sentence(
    u8"ファイル[{file}]のループ終端{end}は、ループ開始{start}より後ろで最後のフレーム"
    u8"{last}までにしてください。\n",
    "File [{file}]: the loop end {end} must lie after the loop start {start} and at most "
    "at the last frame {last}.\n");
inline constexpr auto range_outside = sentence(
    u8"ファイル[{file}]でループを探すフレーム{from}から{to}は、最後のフレーム{last}より"
    u8"後ろにあります。\n",
    "File [{file}]: the range to find a loop in, {from} to {to}, lies past the last "
    "frame {last}.\n");
inline constexpr auto range_shortened = sentence(
    u8"ファイル[{file}]でループを探すフレーム{from}から{to}は最後のフレーム{last}を越える"
    u8"ため、{last}までを探します。\n",
    "File [{file}]: the range to find a loop in, {from} to {to}, ends past the last frame "
    "{last}; it is searched up to {last}.\n");
inline constexpr auto not_fitting = sentence(
    u8"ファイル[{file}]は{budget}{bytes}に収まりません。いちばん小さくて{smallest}バイト"
    u8"です。\n",
    "File [{file}] does not fit in {budget} {bytes}; the smallest is {smallest} bytes.\n");
// Where the outputs of all the inputs do not fit in --fit-total even at their lowest rates.
inline constexpr auto set_not_fitting = sentence(
    u8"出力は全部をあわせると{budget}{bytes}に収まりません。いちばん小さくて{smallest}バイト"
    u8"です。\n",
    "The outputs do not fit in {budget} {bytes} together; the smallest total is {smallest} "
    "bytes.\n");
inline constexpr auto too_large_text =
    sentence(u8"ファイル[{file}]のデータはkvxファイルに入りきりません。\n",
             "File [{file}]: the data does not fit in a kvx file.\n");
inline constexpr auto rate_refused = sentence(
    u8"ファイル[{file}]の周波数{rate}Hzは変換できません ({lowest}Hzから{highest}Hzまで)。\n",
    "File [{file}]: the rate {rate} Hz cannot be converted ({lowest} Hz to {highest} "
    "Hz).\n");
inline constexpr auto output_taken =
    sentence(u8"ファイル[{file}]の出力[{output}]は、先の入力[{first}]の出力と同じ名前です。\n",
             "File [{file}]: the output [{output}] has the name of the output of the earlier "
             "input [{first}].\n");
inline constexpr auto output_is_input =
    sentence(u8"ファイル[{file}]の出力[{output}]は、入力[{input}]と同じファイルです。\n",
             "File [{file}]: the output [{output}] is the same file as the input [{input}].\n");

inline constexpr auto unknown_format_reason =
    message(u8"フォーマットがわかりません", "the format is unknown");
inline constexpr auto malformed_reason =
    message(u8"データが正しくありません", "the data is malformed");
inline constexpr auto unsupported_encoding_reason =
    message(u8"対応していないエンコードです", "the encoding is not supported");
inline constexpr auto system_error_reason =
    message(u8"読み込みでエラーになりました", "reading it failed");
inline constexpr auto not_decodable_reason =
    message(u8"デコードできません", "it cannot be decoded");
inline constexpr auto out_of_memory_reason =
    message(u8"メモリーが足りません", "there is not enough memory");
inline constexpr auto processing_failed_reason =
    message(u8"途中で進められなくなりました", "the conversion could not go on");

inline constexpr auto not_converted = sentence(u8"ファイル[{file}]を変換できません ({reason})。\n",
                                               "File [{file}] cannot be converted ({reason}).\n");
inline constexpr auto no_spill_file_text =
    message(u8"変換途中のデータを書き込めません",
            "the data between the stages of the conversion cannot be written");
// The closing line on a terminal: files converted, failed and skipped, and the bytes written;
// and the same for a dry run, which writes nothing.
inline constexpr auto closing = sentence(
    u8"変換: {converted}、エラー: {failed}、音声ファイルでないもの: {skipped}、全{bytes}"
    u8"バイト\n",
    "converted: {converted}, failed: {failed}, skipped: {skipped}, {bytes} bytes\n");
inline constexpr auto dry_closing = sentence(
    u8"書き込みなし。変換できるもの: {converted}、エラー: {failed}、音声ファイルでないもの: "
    u8"{skipped}、全{bytes}バイト\n",
    "Nothing written. Would convert: {converted}, would fail: {failed}, skipped: "
    "{skipped}, {bytes} bytes\n");
// The same where the run has a budget for all its outputs (--fit-total): what is left of it.
inline constexpr auto closing_budget = sentence(
    u8"変換: {converted}、エラー: {failed}、音声ファイルでないもの: {skipped}、全{bytes}"
    u8"バイト、予算の残り{left}バイト\n",
    "converted: {converted}, failed: {failed}, skipped: {skipped}, {bytes} bytes, {left} bytes of "
    "the budget left\n");
inline constexpr auto dry_closing_budget = sentence(
    u8"書き込みなし。変換できるもの: {converted}、エラー: {failed}、音声ファイルでないもの: "
    u8"{skipped}、全{bytes}バイト、予算の残り{left}バイト\n",
    "Nothing written. Would convert: {converted}, would fail: {failed}, skipped: "
    "{skipped}, {bytes} bytes, {left} bytes of the budget left\n");
inline constexpr auto no_sound_files_text =
    sentence(u8"フォルダー[{folder}]に変換する音声ファイルがありません。\n",
             "Folder [{folder}] holds no sound files to convert.\n");

// Behind no_sound_files for a folder read without --recursive.
inline constexpr auto sound_files_below_text = sentence(
    u8"フォルダー[{folder}]の中のフォルダーには音声ファイルが{count}個あります。-R "
    u8"(--recursive) をつけると変換します。\n",
    "Folder [{folder}]: its subfolders hold sound files ({count} in all); -R "
    "(--recursive) converts them.\n");
// Under --verbose, an entry of a folder taken by its name that is no file to convert.
inline constexpr auto skipped_not_regular =
    sentence(u8"ファイル[{file}]は通常のファイルではないので変換しません。\n",
             "File [{file}] is not a regular file; it is skipped.\n");
inline constexpr auto skipped_dangling =
    sentence(u8"ファイル[{file}]はリンクですが、その先にファイルがないので変換しません。\n",
             "File [{file}] is a symbolic link that leads nowhere; it is skipped.\n");

inline constexpr auto loops =
    sentence(u8"ファイル[{file}]にはループが{count}個あります。最初のループを使います。\n",
             "File [{file}] has {count} loops; the first one is used.\n");
inline constexpr auto not_forward_text = sentence(
    u8"ファイル[{file}]のループは前向きではありません。サンプラーは前向きにループします。\n",
    "File [{file}]: the loop does not run forward; the sampler loops forward only.\n");
inline constexpr auto loop_outside_text =
    sentence(u8"ファイル[{file}]のループは音声の外にあるため使いません。\n",
             "File [{file}]: the loop lies outside the sound and is not used.\n");
inline constexpr auto cut_short_text =
    counted_sentence(u8"ファイル[{file}]は途中で切れています。{frames}フレームまで変換しました。\n",
                     "File [{file}] is cut short; {frames} frame was converted.\n",
                     "File [{file}] is cut short; {frames} frames were converted.\n");
inline constexpr auto ended_early_text = sentence(
    u8"ファイル[{file}]はフレーム{frame}で途中で終わりました ({reason})。そこまでを変換しまし"
    u8"た。\n",
    "File [{file}] ended early at frame {frame} ({reason}); the frames before it were "
    "converted.\n");
inline constexpr auto seam = sentence(
    u8"ファイル[{file}]のループのつなぎ目は{seam} dBです。--crossfadeでなめらかにできます。\n",
    "File [{file}]: the seam of the loop is {seam} dB; --crossfade can smooth it.\n");
// The same after a crossfade, which did not smooth it enough.
inline constexpr auto crossfaded_seam = sentence(
    u8"ファイル[{file}]のループのつなぎ目は{seam} dBです (クロスフェードの後)。--crossfadeを"
    u8"長くするとなめらかになります。\n",
    "File [{file}]: the seam of the loop is {seam} dB after the crossfade; a longer "
    "--crossfade may smooth it.\n");
// The step at the loop's wrap that clicks, and the same after a crossfade.
inline constexpr auto step = sentence(
    u8"ファイル[{file}]のループの段差は{step} dBで、つなぎ目がクリックします。--crossfadeでなめらか"
    u8"にできます。\n",
    "File [{file}]: the step at the loop's wrap is {step} dB, a click; --crossfade can smooth "
    "it.\n");
inline constexpr auto crossfaded_step = sentence(
    u8"ファイル[{file}]のループの段差は{step} dBで、クロスフェードの後もつなぎ目がクリックします。"
    u8"--crossfadeを長くするとなめらかになります。\n",
    "File [{file}]: the step at the loop's wrap is {step} dB after the crossfade, a click; a "
    "longer --crossfade may smooth it.\n");
inline constexpr auto clipped_text = sentence(
    u8"ファイル[{file}]は変換で{count}{samples}がクリップしました (ピーク {peak} dBFS)。"
    u8"--normalizeで避けられます。\n",
    "File [{file}]: the conversion clipped {count} {samples} (peak {peak} dBFS); "
    "--normalize avoids it.\n");
inline constexpr auto clipped_samples = counted(u8"個のサンプル", "sample", "samples");
inline constexpr auto not_finite_text = counted_sentence(
    u8"ファイル[{file}]には、NaNか無限大のサンプルが{samples}"
    u8"個あります。NaNは0、無限大はフルスケール"
    u8"として変換しました。\n",
    "File [{file}] holds {samples} sample that is NaN or infinite; NaN was converted as 0 and "
    "infinity as full scale.\n",
    "File [{file}] holds {samples} samples that are NaN or infinite; NaN was converted as 0 and "
    "infinity as full scale.\n");
inline constexpr auto found =
    sentence(u8"ファイル[{file}]のループ: {start}から{last} (つなぎ目 {seam} dB)\n",
             "File [{file}]: the loop found: {start} to {last} (seam {seam} dB)\n");
inline constexpr auto not_found = sentence(
    u8"ファイル[{file}]には、ループにできる持続部分が見つかりません。ループなしで変換します。"
    u8"\n",
    "File [{file}]: no sustained part to loop was found; it is converted without a "
    "loop.\n");
inline constexpr auto fade_shortened = sentence(
    u8"ファイル[{file}]のクロスフェードは{wanted}{wanted_frames}に入りきらないため、"
    u8"{length}{length_frames}にしました。\n",
    "File [{file}]: the crossfade of {wanted} {wanted_frames} does not fit, so it is "
    "{length} {length_frames}.\n");
// A converted loop whose pitch moves by more than --loop-cents allows, however many times it
// repeats.
inline constexpr auto out_of_tune_text = counted_sentence(
    u8"ファイル[{file}]のループのピッチは{cents}セントずれています。上限の中でいちばん近いループ"
    u8"{repeats}回分でも、--loop-centsに入りません。\n",
    "File [{file}]: the loop is {cents} cents off pitch; {repeats} repeat of it, the nearest "
    "within "
    "the limits, misses --loop-cents.\n",
    "File [{file}]: the loop is {cents} cents off pitch; {repeats} repeats of it, the nearest "
    "within the limits, miss --loop-cents.\n");
// --crossfade auto on a loop whose wrap clicks or thumps: the fade it chose, and the figures of
// the wrap before and after it; then the same where no fade tried brings both to 0 dB.
inline constexpr auto auto_fade = sentence(
    u8"ファイル[{file}]のループのつなぎ目が粗いため、{ms}ミリ秒のクロスフェードをかけました "
    u8"(段差 {step_before} dBから{step} dB、つなぎ目 {seam_before} dBから{seam} dB)。\n",
    "File [{file}]: the loop's wrap was rough, so it is crossfaded over {ms} ms (step "
    "{step_before} to {step} dB, seam {seam_before} to {seam} dB).\n");
inline constexpr auto auto_fade_nearest = sentence(
    u8"ファイル[{file}]のループのつなぎ目が粗いため、クロスフェードをかけました。{longest}ミリ秒"
    u8"までのどの長さでも段差とつなぎ目が0 dB以下にならないので、いちばん近い{ms}ミリ秒にしました "
    u8"(段差 {step_before} dBから{step} dB、つなぎ目 {seam_before} dBから{seam} dB)。\n",
    "File [{file}]: the loop's wrap was rough; no crossfade up to {longest} ms brings its step "
    "and seam to 0 dB, so the nearest, {ms} ms, is used (step {step_before} to {step} dB, seam "
    "{seam_before} to {seam} dB).\n");
inline constexpr auto fade_without_loop =
    sentence(u8"ファイル[{file}]にはループがないため、クロスフェードしません。\n",
             "File [{file}] has no loop, so there is no crossfade.\n");
// Under --verbose, what an SFZ bank holds that says nothing of the frames its samples play.
inline constexpr auto ignored_opcodes_text = counted_sentence(
    u8"ファイル[{file}]には、変換で使わない指定が{count}個あります。\n",
    "File [{file}]: {count} opcode that has no part in the conversion is not used.\n",
    "File [{file}]: {count} opcodes that have no part in the conversion are not used.\n");
// A stereo pair that --pairs mix cannot weave into one file: its halves are converted apart.
inline constexpr auto pair_apart_text = sentence(
    u8"ファイル[{file}]のサンプル{left}[{left_name}]と{right}[{right_name}]はペアとしてまとめ"
    u8"られないので、1つずつ変換します。\n",
    "File [{file}]: samples {left} [{left_name}] and {right} [{right_name}] cannot be mixed as a "
    "pair; they are converted apart.\n");
// A bank of which no sample is taken by --pick.
inline constexpr auto nothing_picked_text =
    sentence(u8"ファイル[{file}]には--pickに合うサンプルがありません。\n",
             "File [{file}] holds no sample that --pick chooses.\n");

// The line --verbose prints for each output, and what it says of the loop: none, where it is,
// how far the conversion moved its pitch, and how many repeats of it were converted.
inline constexpr auto conversion_text = sentence(
    u8"{input} -> {output}: {rate}Hz、{bits}ビット、{frames}{frames_word}、{bytes}バイト、"
    u8"{loop}\n",
    "{input} -> {output}: {rate} Hz, {bits}-bit, {frames} {frames_word}, {bytes} bytes, "
    "{loop}\n");
inline constexpr auto no_loop_text = message(u8"ループなし", "no loop");
inline constexpr auto loop_place = sentence(u8"ループ開始{start}、長さ{length}{length_word}",
                                            "loop from {start}, {length} {length_word} long");
inline constexpr auto loop_pitch =
    sentence(u8"ループ開始{start}、長さ{length}{length_word} (ピッチ {cents}セント)",
             "loop from {start}, {length} {length_word} long (pitch {cents} cents)");
inline constexpr auto loop_repeats = sentence(
    u8"ループ開始{start}、長さ{length}{length_word} (ピッチ {cents}セント、ループ{repeats}回分)",
    "loop from {start}, {length} {length_word} long (pitch {cents} cents, {repeats} "
    "repeats of the loop)");
// The loop's part of the line where --crossfade auto faded it.
inline constexpr auto auto_faded_loop =
    sentence(u8"{loop}、クロスフェード{ms}ミリ秒", "{loop}, crossfaded over {ms} ms");
// The line of -v and -n where the rates are chosen from what the inputs hold (--rate auto,
// --fit-total), the rows of --loss-table, and what the conversion to a rate loses: the energy
// above the output's band, or none.
inline constexpr auto set_plan_text =
    sentence(u8"{input} -> {output}: {rate}Hz、{bytes}バイト、{loss}\n",
             "{input} -> {output}: {rate} Hz, {bytes} bytes, {loss}\n");
inline constexpr auto rate_row_text =
    sentence(u8"  {rate}Hz: {bytes}バイト、{loss}\n", "  {rate} Hz: {bytes} bytes, {loss}\n");
inline constexpr auto loss_text = sentence(u8"失うエネルギー {loss} dB", "loss {loss} dB");
inline constexpr auto no_loss_text = message(u8"失うものなし", "nothing lost");
// After the lines of a dry run that chooses rates: the total of its outputs, and the budget.
inline constexpr auto set_total_text =
    sentence(u8"出力は全部で{total}バイトです。\n", "The outputs take {total} bytes.\n");
inline constexpr auto set_total_budget_text =
    sentence(u8"出力は全部で{total}バイトです (予算{budget}バイト、残り{left}バイト)。\n",
             "The outputs take {total} bytes of a budget of {budget} ({left} left).\n");
inline constexpr auto frames_word = counted(u8"フレーム", "frame", "frames");

// "\r" starts the line again; "\x1b[K" clears what a longer line before left on it.
inline constexpr auto progress_line =
    sentence(u8"\r[{done}/{total}] {file}\x1b[K", "\r[{done}/{total}] {file}\x1b[K");
inline constexpr std::string_view line_cleared = "\r\x1b[K";

}  // namespace rondo::prep_texts
