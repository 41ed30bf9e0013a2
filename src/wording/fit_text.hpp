#pragma once

#include <string>

#include "kvx/format_rule.hpp"
#include "text/message_text.hpp"
#include "text/sentence.hpp"

// The parts with which the programs list what keeps RONDO from a WAVE file, each a whole noun
// phrase, joined by the separator: "fmtの前にJUNKチャンク、2チャンネル".
namespace rondo::fit_messages {

inline constexpr auto separator = message(u8"、", ", ");
inline constexpr auto chunk_ahead = sentence(u8"fmtの前に{id}チャンク", "a {id} chunk before fmt");
inline constexpr auto not_pcm = message(u8"リニアPCMではない", "not PCM");
inline constexpr auto extensible_pcm = message(u8"拡張形式のリニアPCM", "extensible PCM");
inline constexpr auto extensible_float = message(u8"拡張形式の浮動小数点", "extensible float");
inline constexpr auto mono = message(u8"モノラル", "mono");
inline constexpr auto channels = sentence(u8"{channels}チャンネル", "{channels} channels");
inline constexpr auto bits = sentence(u8"{bits}ビット", "{bits}-bit");
inline constexpr auto hertz = sentence(u8"{rate}Hz", "{rate} Hz");

}  // namespace rondo::fit_messages

namespace rondo {

// What keeps RONDO from converting the file as it is, by RONDO's rule, every part in the order
// RONDO checks them, in the message encoding: "2チャンネル、24ビット、48000Hz". Empty when
// RONDO takes the file as it is. An extensible format of known samples is named as what it is,
// which RONDO never takes, with its channels, width and rate whatever they are:
// "拡張形式のリニアPCM、2チャンネル、24ビット、48000Hz".
std::string found_text(const plain_format& format);

}  // namespace rondo
