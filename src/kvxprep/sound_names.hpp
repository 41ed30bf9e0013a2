#pragma once

#include <string_view>

namespace rondo {

// Whether a file found in a folder is taken as a sound file, by its own name alone: its
// extension, in any case, is one that libsndfile lists for the containers it reads, or another
// spelling of one of them in common use (aif, aifc, ogg, opus, mp3), or that of a sample bank
// (sf2, sf3, sfz). Never the resource file that macOS leaves beside a file on a foreign disk
// ("._kick.wav").
bool is_sound_file_name(std::string_view own_name);

}  // namespace rondo
