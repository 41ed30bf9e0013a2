#pragma once

#include "util/message_text.hpp"

// The texts with which the kvx tools name a sound file that is not a kvx file.
namespace rondo::container_messages {

inline constexpr auto wave_file = message(u8"WAVEファイルです。kvxファイルにはRONDOで変換します。",
                                          "a WAVE file; RONDO converts it to a kvx file.");
// A WAVE file RONDO refuses: what it found goes between the two.
inline constexpr auto wave_for_kvxprep_open = message(u8"WAVEファイルです(", "a WAVE file (");
inline constexpr auto wave_for_kvxprep_close =
    message(u8")。kvxファイルにはkvxprepで変換します。", "); kvxprep converts it to a kvx file.");
inline constexpr auto wave_without_format =
    message(u8"WAVEファイルですが、fmt チャンクが見つかりません。",
            "a WAVE file, but no fmt chunk was found.");
// Behind the name of another sound format: "FLACファイルです。…".
inline constexpr auto sound_file = message(u8"ファイルです。kvxファイルにはkvxprepで変換します。",
                                           " sound, not kvx; kvxprep converts it to a kvx file.");

}  // namespace rondo::container_messages
