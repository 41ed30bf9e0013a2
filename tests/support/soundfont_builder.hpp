#pragma once

// Builds SoundFont banks byte by byte: a preset, instruments of zones over sample headers, and
// sample data of a given length (zeros: the reader never reads it) or given bytes. Tables can be
// replaced or left out, and chunk sizes patched, to make broken banks.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/wave_builder.hpp"

namespace rondo::test {

struct sf_sample {
  std::string name{};
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint32_t loop_start = 0;
  std::uint32_t loop_end = 0;
  std::uint32_t rate = 22050;
  std::uint8_t pitch = 60;
  std::uint16_t link = 0;
  std::uint16_t type = 1;
};

struct sf_generator {
  std::uint16_t oper = 0;
  std::uint16_t amount = 0;
};

struct sf_instrument {
  std::string name;
  std::vector<std::vector<sf_generator>> zones{};
};

struct soundfont_recipe {
  std::uint32_t data_bytes = 2000;           // the smpl chunk's length
  std::optional<std::uint32_t> low_bytes{};  // an sm24 chunk of this length
  // The smpl and sm24 chunks' bytes instead of zeros, for banks that are converted.
  std::optional<bytes> data{};
  std::optional<bytes> low_data{};
  std::vector<sf_sample> samples{};
  std::vector<sf_instrument> instruments{};
  // Presets as zones of generators (41 names an instrument); none: one preset without zones.
  std::vector<sf_instrument> presets{};
  std::map<std::string, bytes> replaced{};  // a pdta table's bytes instead of its own
  std::set<std::string> dropped{};          // pdta tables left out
};

// A zone of an instrument that plays a sample, with more generators before the sample's.
inline std::vector<sf_generator> zone_of(std::uint16_t sample,
                                         std::vector<sf_generator> generators = {}) {
  generators.push_back({53, sample});
  return generators;
}

inline void append_name(bytes& out, const std::string& name) {
  bytes field(20, 0);
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 20), field.begin());
  append(out, field);
}

inline bytes list(std::string_view type, const bytes& chunks) {
  bytes payload;
  append(payload, type);
  append(payload, chunks);
  return chunk("LIST", payload);
}

inline bytes soundfont_tables(const soundfont_recipe& recipe) {
  std::vector<std::pair<std::string, bytes>> tables;
  bytes phdr;
  if (recipe.presets.empty()) {
    append_name(phdr, "Preset");
    append(phdr, bytes(6, 0));  // preset, bank, bag index
    append(phdr, bytes(12, 0));
    append_name(phdr, "EOP");
    append(phdr, {0, 0, 0, 0, 1, 0});
    append(phdr, bytes(12, 0));
    tables.emplace_back("phdr", phdr);
    tables.emplace_back("pbag", bytes(8, 0));
    tables.emplace_back("pmod", bytes(10, 0));
    tables.emplace_back("pgen", bytes(4, 0));
  } else {
    bytes pbag;
    bytes pgen;
    std::uint16_t preset_bags = 0;
    std::uint16_t preset_gens = 0;
    for (const sf_instrument& preset : recipe.presets) {
      append_name(phdr, preset.name);
      append(phdr, bytes(4, 0));  // preset and bank numbers
      append_u16(phdr, preset_bags);
      append(phdr, bytes(12, 0));
      for (const auto& zone : preset.zones) {
        append_u16(pbag, preset_gens);
        append_u16(pbag, 0);
        ++preset_bags;
        for (const sf_generator& generator : zone) {
          append_u16(pgen, generator.oper);
          append_u16(pgen, generator.amount);
          ++preset_gens;
        }
      }
    }
    append_name(phdr, "EOP");
    append(phdr, bytes(4, 0));
    append_u16(phdr, preset_bags);
    append(phdr, bytes(12, 0));
    append_u16(pbag, preset_gens);
    append_u16(pbag, 0);
    append(pgen, bytes(4, 0));
    tables.emplace_back("phdr", phdr);
    tables.emplace_back("pbag", pbag);
    tables.emplace_back("pmod", bytes(10, 0));
    tables.emplace_back("pgen", pgen);
  }
  bytes inst;
  bytes ibag;
  bytes igen;
  std::uint16_t bags = 0;
  std::uint16_t gens = 0;
  for (const sf_instrument& instrument : recipe.instruments) {
    append_name(inst, instrument.name);
    append_u16(inst, bags);
    for (const auto& zone : instrument.zones) {
      append_u16(ibag, gens);
      append_u16(ibag, 0);
      ++bags;
      for (const sf_generator& generator : zone) {
        append_u16(igen, generator.oper);
        append_u16(igen, generator.amount);
        ++gens;
      }
    }
  }
  append_name(inst, "EOI");
  append_u16(inst, bags);
  append_u16(ibag, gens);
  append_u16(ibag, 0);
  append(igen, bytes(4, 0));
  tables.emplace_back("inst", inst);
  tables.emplace_back("ibag", ibag);
  tables.emplace_back("imod", bytes(10, 0));
  tables.emplace_back("igen", igen);
  bytes shdr;
  std::vector<sf_sample> samples = recipe.samples;
  samples.push_back({.name = "EOS", .rate = 0, .pitch = 0, .type = 0});
  for (const sf_sample& sample : samples) {
    append_name(shdr, sample.name);
    for (const std::uint32_t field :
         {sample.start, sample.end, sample.loop_start, sample.loop_end, sample.rate}) {
      append_u32(shdr, field);
    }
    shdr.push_back(sample.pitch);
    shdr.push_back(0);  // pitch correction
    append_u16(shdr, sample.link);
    append_u16(shdr, sample.type);
  }
  tables.emplace_back("shdr", shdr);
  bytes pdta;
  for (const auto& [id, table] : tables) {
    if (recipe.dropped.contains(id)) {
      continue;
    }
    const auto replaced = recipe.replaced.find(id);
    append(pdta, chunk(id, replaced == recipe.replaced.end() ? table : replaced->second));
  }
  return pdta;
}

inline bytes soundfont(const soundfont_recipe& recipe) {
  bytes sdta = chunk("smpl", recipe.data.value_or(bytes(recipe.data_bytes, 0)));
  if (recipe.low_data) {
    append(sdta, chunk("sm24", *recipe.low_data));
  } else if (recipe.low_bytes) {
    append(sdta, chunk("sm24", bytes(*recipe.low_bytes, 0)));
  }
  bytes body;
  append(body, "sfbk");
  append(body, list("INFO", chunk("ifil", {2, 0, 4, 0})));
  append(body, list("sdta", sdta));
  append(body, list("pdta", soundfont_tables(recipe)));
  return chunk("RIFF", body);
}

// Where the first chunk with this id starts in a bank.
inline std::size_t chunk_offset(const bytes& bank, std::string_view id) {
  const auto at = std::search(bank.begin(), bank.end(), id.begin(), id.end());
  return static_cast<std::size_t>(at - bank.begin());
}

// The bank with another size in the first chunk of this id.
inline bytes with_chunk_size(bytes bank, std::string_view id, std::uint32_t size) {
  const std::size_t at = chunk_offset(bank, id) + 4;
  for (std::size_t i = 0; i < 4; ++i) {
    bank[at + i] = static_cast<std::uint8_t>(size >> (8 * i));
  }
  return bank;
}

}  // namespace rondo::test
