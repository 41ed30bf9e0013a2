#pragma once

#include "text/message_text.hpp"
#include "text/sentence.hpp"

// The texts of kvxinfo's audition page. The page is UTF-8 whatever the messages' encoding, so
// each is read as view(encoding::utf8).
namespace rondo::audition_messages {

// The page's language, for its lang attribute.
inline constexpr auto language_tag = message(u8"ja", "en");
inline constexpr auto title = message(u8"kvxinfo 試聴ページ", "kvxinfo audition page");
inline constexpr auto about = message(
    u8"「鳴らす」は、サンプラーと同じように、止めるまでループを繰り返します。"
    u8"「つなぎ目」は、ループの終わりの前1秒から、ループの始めに戻って1秒を、繰り返し鳴らします。",
    "Play sounds the sample as the sampler does, its loop held until you stop it. Wrap plays the "
    "second before the loop's end and on through its start, over and over.");
inline constexpr auto keys = message(
    u8"キーボードでは、↓と↑(jとk)でサンプルを選び、Enterで鳴らし、Wでつなぎ目を鳴らし、"
    u8"EscかSで止めます。",
    "On the keyboard, Down and Up (j and k) choose a sample, Enter plays it, W plays its wrap, "
    "and Escape or S stops.");
inline constexpr auto no_audio =
    message(u8"このブラウザでは音を鳴らせません。", "This browser cannot play the sounds.");
inline constexpr auto play = message(u8"鳴らす", "Play");
inline constexpr auto wrap = message(u8"つなぎ目", "Wrap");
inline constexpr auto stop = message(u8"止める", "Stop");
// The figures' names.
inline constexpr auto rate = message(u8"周波数", "Rate");
inline constexpr auto width = message(u8"サンプル幅", "Width");
inline constexpr auto length = message(u8"長さ", "Length");
inline constexpr auto loop = message(u8"ループ", "Loop");
inline constexpr auto seam = message(u8"つなぎ目", "Seam");
inline constexpr auto step = message(u8"段差", "Step");
inline constexpr auto samples = sentence(u8"{count}サンプル", "{count} samples");
inline constexpr auto no_loop = message(u8"なし", "off");
// The page's limit of sound is in MiB.
inline constexpr auto left_out = sentence(
    u8"ページに入れる音は合わせて{limit} MiBまでのため、このサンプルの音は入っていません。",
    "This sample's sound is left out, since the sounds of one page add up to {limit} MiB "
    "at most.");
inline constexpr auto no_sound =
    message(u8"このファイルには音がありません。", "This file holds no sound.");

}  // namespace rondo::audition_messages
