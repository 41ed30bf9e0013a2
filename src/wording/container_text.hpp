#pragma once

#include <string>
#include "text/message_text.hpp"
#include "text/sentence.hpp"
#include "wave/sound_container.hpp"

// The texts with which the kvx tools name a sound file that is not a kvx file.
namespace rondo::container_messages {

inline constexpr auto wave_file = message(u8"WAVEファイルです。kvxファイルにはRONDOで変換します。",
                                          "a WAVE file; RONDO converts it to a kvx file.");
// A WAVE file RONDO refuses, with what it found.
inline constexpr auto wave_for_kvxprep =
    sentence(u8"WAVEファイルです({found})。kvxファイルにはkvxprepで変換します。",
             "a WAVE file ({found}); kvxprep converts it to a kvx file.");
inline constexpr auto wave_without_format =
    message(u8"WAVEファイルですが、fmt チャンクが見つかりません。",
            "a WAVE file, but no fmt chunk was found.");
// Another sound format, by its name: "FLACファイルです。…".
inline constexpr auto sound_file =
    sentence(u8"{format}ファイルです。kvxファイルにはkvxprepで変換します。",
             "{format} sound, not kvx; kvxprep converts it to a kvx file.");

}  // namespace rondo::container_messages

namespace rondo {

// One line, in the message encoding, naming the container ("FLAC") and the program that
// converts it to a kvx file.
std::string describe_container(sound_container container);

}  // namespace rondo
