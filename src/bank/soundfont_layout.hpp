#pragma once

// The parts of a SoundFont 2 or 3 bank that its reader goes by: chunk ids, the sizes of the
// records of its tables, the generators that place a sample, and the bits of a sample's type.

#include <cstdint>
#include <string_view>

namespace rondo::soundfont {

inline constexpr std::string_view riff_id = "RIFF";
inline constexpr std::string_view form_type = "sfbk";
inline constexpr std::string_view list_id = "LIST";
inline constexpr std::string_view sample_data_list = "sdta";
inline constexpr std::string_view tables_list = "pdta";
inline constexpr std::string_view samples_id = "smpl";
inline constexpr std::string_view low_bytes_id = "sm24";

// A chunk's id and its 32-bit size; the form and list types stand behind it.
inline constexpr std::uint64_t chunk_header_bytes = 8;
inline constexpr std::uint64_t type_bytes = 4;

// The tables of the pdta list, in the order they stand there, with the length of one record.
struct table_kind {
  std::string_view id;
  std::uint32_t record_bytes;
};
inline constexpr table_kind preset_headers{"phdr", 38};
inline constexpr table_kind preset_bags{"pbag", 4};
inline constexpr table_kind preset_modulators{"pmod", 10};
inline constexpr table_kind preset_generators{"pgen", 4};
inline constexpr table_kind instruments{"inst", 22};
inline constexpr table_kind instrument_bags{"ibag", 4};
inline constexpr table_kind instrument_modulators{"imod", 10};
inline constexpr table_kind instrument_generators{"igen", 4};
inline constexpr table_kind sample_headers{"shdr", 46};
inline constexpr table_kind tables[]{
    preset_headers,  preset_bags,           preset_modulators,     preset_generators, instruments,
    instrument_bags, instrument_modulators, instrument_generators, sample_headers};

// Names of presets, instruments and samples fill 20 bytes, ended by a zero when shorter.
inline constexpr std::uint32_t name_bytes = 20;
// Where the bag index stands in a preset header (behind the name, the preset and bank numbers)
// and in an instrument header (behind the name).
inline constexpr std::uint32_t preset_bag_offset = 24;
inline constexpr std::uint32_t instrument_bag_offset = 20;

// The fields of a sample header behind its name.
inline constexpr std::uint32_t sample_start_offset = 20;
inline constexpr std::uint32_t sample_end_offset = 24;
inline constexpr std::uint32_t sample_loop_start_offset = 28;
inline constexpr std::uint32_t sample_loop_end_offset = 32;
inline constexpr std::uint32_t sample_rate_offset = 36;
inline constexpr std::uint32_t sample_pitch_offset = 40;
inline constexpr std::uint32_t sample_link_offset = 42;
inline constexpr std::uint32_t sample_type_offset = 44;

// Sample types: bits, of which a stereo pair's halves carry right or left.
inline constexpr std::uint16_t right_sample = 0x0002;
inline constexpr std::uint16_t left_sample = 0x0004;
inline constexpr std::uint16_t vorbis_sample = 0x0010;
inline constexpr std::uint16_t rom_sample = 0x8000;
// An original pitch above the MIDI keys: the sample has none (percussion, noise).
inline constexpr std::uint8_t highest_key = 127;

// The generators that say which sample a zone plays and how.
enum generator : std::uint16_t {
  start_offset = 0,
  end_offset = 1,
  loop_start_offset = 2,
  loop_end_offset = 3,
  start_coarse_offset = 4,
  end_coarse_offset = 12,
  loop_start_coarse_offset = 45,
  loop_end_coarse_offset = 50,
  instrument = 41,  // a preset zone's instrument
  sample_id = 53,
  sample_modes = 54,
  overriding_root_key = 58,
};
// A coarse address offset counts in steps of this many frames.
inline constexpr std::int64_t coarse_offset_frames = 32768;
// sampleModes: bit 0 set loops (1 for ever, 3 until the key is released).
inline constexpr std::uint16_t loops_mode_bit = 1;

}  // namespace rondo::soundfont
