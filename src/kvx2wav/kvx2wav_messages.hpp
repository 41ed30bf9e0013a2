#pragma once

#include "text/message_text.hpp"
#include "text/sentence.hpp"

namespace rondo::kvx2wav_messages {

inline constexpr auto usage = message(
    u8"usage: kvx2wav [--repeat N] kvx_file [wave_file]\n"
    u8"       wave_file を省略すると kvx_file の名前に .wav をつけて書き出します。\n"
    u8"       すでにあるファイルは、wave_file に指定したときだけ上書きします。\n"
    u8"       --repeat N をつけるとループをさらにN回つなげて書き出します。\n",
    "usage: kvx2wav [--repeat N] kvx_file [wave_file]\n"
    "       Without wave_file, the output is named as kvx_file with .wav added.\n"
    "       An existing file is replaced only when it is named as wave_file.\n"
    "       With --repeat N, the loop is written N more times behind itself.\n");
inline constexpr auto too_large =
    sentence(u8"ファイル[{file}]のデータはWAVEファイルに入りきりません。\n",
             "File [{file}]: the data does not fit in a WAVE file.\n");

}  // namespace rondo::kvx2wav_messages
