#include "bank/soundfont_reader.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <span>
#include <utility>

#include "bank/soundfont_layout.hpp"
#include "base/contract.hpp"
#include "base/failure.hpp"
#include "base/little_endian.hpp"
#include "text/file_errors.hpp"

namespace rondo {

namespace sf = soundfont;

bool is_soundfont(input_stream& in) {
  std::array<std::uint8_t, soundfont::chunk_header_bytes + soundfont::type_bytes> head{};
  in.rewind();
  return in.read(head) == head.size() &&
         std::string_view(reinterpret_cast<const char*>(head.data()), 4) == soundfont::riff_id &&
         std::string_view(reinterpret_cast<const char*>(head.data()) + 8, 4) ==
             soundfont::form_type;
}

namespace {

using byte_span = std::span<const std::uint8_t>;

std::uint16_t u16_at(byte_span bytes, std::size_t at) {
  return load_u16le(bytes.subspan(at).first<2>());
}
std::uint32_t u32_at(byte_span bytes, std::size_t at) {
  return load_u32le(bytes.subspan(at).first<4>());
}
// Address offsets are signed 16-bit amounts.
std::int64_t signed_amount(std::uint16_t raw) {
  return raw >= 0x8000 ? std::int64_t{raw} - 0x10000 : std::int64_t{raw};
}

std::string id_text(byte_span four) {
  return {four.begin(), four.end()};
}

// A name of 20 bytes, up to its terminating zero; all 20 when it has none.
struct record_name {
  std::string text;
  bool terminated = true;
};
record_name name_at(byte_span record) {
  const byte_span field = record.first(sf::name_bytes);
  const auto zero = std::find(field.begin(), field.end(), std::uint8_t{0});
  return {std::string(field.begin(), zero), zero != field.end()};
}

struct chunk {
  std::string id;
  std::uint64_t offset = 0;
  std::uint32_t size = 0;

  std::uint64_t body() const { return offset + sf::chunk_header_bytes; }
  std::uint64_t end() const { return body() + size; }
};

// A table of the pdta list: its bytes (only for the tables the listing reads) and how many
// records it holds, the terminal one included.
struct table {
  std::vector<std::uint8_t> bytes;
  std::uint64_t records = 0;

  byte_span record(std::uint64_t index, std::uint32_t length) const {
    return byte_span(bytes).subspan(index * length, length);
  }
};

// Records [begin, end) of a table that a header's record owns; none where an index is wrong.
struct record_range {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
};

struct sample_header {
  record_name name;
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint32_t loop_start = 0;
  std::uint32_t loop_end = 0;
  std::uint32_t rate = 0;
  std::uint8_t pitch = 0;
  std::uint16_t link = 0;
  std::uint16_t type = 0;
  bool usable = false;

  bool vorbis() const { return (type & sf::vorbis_sample) != 0; }
};

// The generators of one zone that place its sample, as they stand (none: not given).
constexpr std::array placing_generators{
    sf::start_offset,
    sf::end_offset,
    sf::loop_start_offset,
    sf::loop_end_offset,
    sf::start_coarse_offset,
    sf::end_coarse_offset,
    sf::loop_start_coarse_offset,
    sf::loop_end_coarse_offset,
    sf::sample_id,
    sf::sample_modes,
    sf::overriding_root_key,
};
struct zone_values {
  std::array<std::optional<std::uint16_t>, placing_generators.size()> given{};
  std::uint64_t sample_record = 0;  // the generator record that names the sample

  static std::optional<std::size_t> slot(std::uint16_t generator) {
    const auto at = std::find(placing_generators.begin(), placing_generators.end(), generator);
    if (at == placing_generators.end()) {
      return std::nullopt;
    }
    return static_cast<std::size_t>(at - placing_generators.begin());
  }
  std::optional<std::uint16_t> get(sf::generator generator) const {
    return given[*slot(generator)];
  }
  // This zone's value, else the global zone's, else the default.
  std::uint16_t value(sf::generator generator, const zone_values& global,
                      std::uint16_t fallback = 0) const {
    return get(generator).value_or(global.get(generator).value_or(fallback));
  }
  std::int64_t offset(sf::generator fine, sf::generator coarse, const zone_values& global) const {
    return signed_amount(value(fine, global)) +
           sf::coarse_offset_frames * signed_amount(value(coarse, global));
  }
};

class bank_reader {
 public:
  bank_reader(input_stream& in, std::string_view bank, broken_soundfont_reporter broken)
      : in_(in), bank_(bank), broken_(broken), length_(in.length()) {}

  soundfont_listing read() {
    find_chunks();
    read_tables();
    read_sample_headers();
    read_instruments();
    name_presets();
    list_unused_samples();
    // Each sample's variants are numbered apart, so the order is whole without a stable sort.
    std::ranges::sort(listing_.samples, [](const played_sample& a, const played_sample& b) {
      return std::pair(a.number, a.variant) < std::pair(b.number, b.variant);
    });
    find_pairs();
    return std::move(listing_);
  }

 private:
  [[noreturn]] void fail(const soundfont_problem& problem) const {
    broken_(bank_, problem);
    expects(false, "the reporter of a broken bank ends the reading");
    std::abort();
  }
  void note(soundfont_problem problem) { listing_.problems.push_back(std::move(problem)); }

  void read_at(std::uint64_t offset, std::span<std::uint8_t> into) {
    if (!in_.seek(offset) || in_.read(into) != into.size()) {
      report_premature_end();
    }
  }

  chunk chunk_at(std::uint64_t offset, std::uint64_t parent_end) {
    std::array<std::uint8_t, sf::chunk_header_bytes> header{};
    read_at(offset, header);
    chunk found{id_text(std::span(header).first<4>()), offset,
                load_u32le(std::span(header).last<4>())};
    const bool past_file = found.end() > length_;
    if (past_file || found.end() > parent_end) {
      fail({.check = past_file ? soundfont_check::past_end_of_file : soundfont_check::past_parent,
            .table = found.id,
            .first = static_cast<std::int64_t>(offset),
            .second = static_cast<std::int64_t>(found.end()),
            .third = static_cast<std::int64_t>(past_file ? length_ : parent_end)});
    }
    return found;
  }

  std::string id_at(std::uint64_t offset) {
    std::array<std::uint8_t, 4> id{};
    read_at(offset, id);
    return id_text(id);
  }

  // Visits the chunks of [start, end), each of which must lie inside it. RIFF pads a chunk of
  // odd size to an even length, but some writers of SF3 banks leave the pad byte out: where
  // one of the ids this level holds stands right behind such a chunk, the chunk is taken as
  // unpadded.
  template <typename Visit>
  void walk(std::uint64_t start, std::uint64_t end, std::span<const std::string_view> known,
            Visit visit) {
    for (std::uint64_t at = start; at < end;) {
      if (end - at < sf::chunk_header_bytes) {
        fail({.check = soundfont_check::past_parent,
              .first = static_cast<std::int64_t>(at),
              .second = static_cast<std::int64_t>(at + sf::chunk_header_bytes),
              .third = static_cast<std::int64_t>(end)});
      }
      const chunk found = chunk_at(at, end);
      visit(found);
      at = found.end();
      if (found.size % 2 == 1 && at < end) {
        const bool unpadded = end - at >= 4 && std::ranges::find(known, id_at(at)) != known.end();
        at += unpadded ? 0 : 1;
      }
    }
  }

  static void keep_first(std::optional<chunk>& slot, const chunk& found) {
    if (!slot) {
      slot = found;
    }
  }

  void find_chunks() {
    if (!is_soundfont(in_)) {
      fail({.check = soundfont_check::not_soundfont});
    }
    const chunk riff = chunk_at(0, length_);
    static constexpr std::array top_ids{sf::list_id};
    static constexpr std::array sample_ids{sf::samples_id, sf::low_bytes_id};
    static constexpr auto table_ids = [] {
      std::array<std::string_view, std::size(sf::tables)> ids{};
      std::ranges::transform(sf::tables, ids.begin(), &sf::table_kind::id);
      return ids;
    }();
    walk(riff.body() + sf::type_bytes, riff.end(), top_ids, [&](const chunk& list) {
      if (list.id != sf::list_id || list.size < sf::type_bytes) {
        return;
      }
      const std::string type = id_at(list.body());
      const std::uint64_t inner = list.body() + sf::type_bytes;
      if (type == sf::sample_data_list) {
        walk(inner, list.end(), sample_ids, [&](const chunk& found) {
          if (found.id == sf::samples_id) {
            keep_first(samples_, found);
          } else if (found.id == sf::low_bytes_id) {
            keep_first(low_bytes_, found);
          }
        });
      } else if (type == sf::tables_list) {
        walk(inner, list.end(), table_ids, [&](const chunk& found) {
          const auto at = std::ranges::find(table_ids, found.id);
          if (at != table_ids.end()) {
            keep_first(table_chunks_[static_cast<std::size_t>(at - table_ids.begin())], found);
          }
        });
      }
    });
    if (!samples_) {
      fail({.check = soundfont_check::missing_chunk, .table = std::string(sf::samples_id)});
    }
    for (std::size_t i = 0; i < table_chunks_.size(); ++i) {
      if (!table_chunks_[i]) {
        fail({.check = soundfont_check::missing_chunk, .table = std::string(sf::tables[i].id)});
      }
    }
  }

  // Checks a table as whole records, and reads it when `keep`.
  table read_table(std::size_t which, bool keep) {
    const chunk& place = *table_chunks_[which];
    const sf::table_kind kind = sf::tables[which];
    if (place.size % kind.record_bytes != 0) {
      fail({.check = soundfont_check::partial_records,
            .table = std::string(kind.id),
            .first = place.size,
            .second = kind.record_bytes});
    }
    table read;
    read.records = place.size / kind.record_bytes;
    if (read.records == 0) {
      note({.check = soundfont_check::missing_terminal, .table = std::string(kind.id)});
    }
    if (keep) {
      // The chunk lies inside the file, which holds these bytes.
      read.bytes.resize(place.size);
      read_at(place.body(), read.bytes);
    }
    return read;
  }

  void read_tables() {
    std::array<table, std::size(sf::tables)> read;
    for (std::size_t i = 0; i < read.size(); ++i) {
      const std::string_view id = sf::tables[i].id;
      const bool keep = id != sf::preset_modulators.id && id != sf::instrument_modulators.id;
      read[i] = read_table(i, keep);
    }
    const auto& [presets, preset_bags, preset_modulators, preset_generators, instruments,
                 instrument_bags, instrument_modulators, instrument_generators, headers] = read;
    // The presets place no sample, but name those that play one, and their indices must hold.
    preset_zones_ = ranges(sf::preset_headers, presets, sf::preset_bag_offset, preset_bags.records);
    preset_zone_generators_ = ranges(sf::preset_bags, preset_bags, 0, preset_generators.records);
    static_cast<void>(ranges(sf::preset_bags, preset_bags, 2, preset_modulators.records));
    static_cast<void>(
        ranges(sf::instrument_bags, instrument_bags, 2, instrument_modulators.records));
    instrument_zones_ =
        ranges(sf::instruments, instruments, sf::instrument_bag_offset, instrument_bags.records);
    zone_generators_ =
        ranges(sf::instrument_bags, instrument_bags, 0, instrument_generators.records);
    presets_ = std::move(read[0]);
    preset_generators_ = std::move(read[3]);
    instruments_ = std::move(read[4]);
    generators_ = std::move(read[7]);
    headers_ = std::move(read[8]);
  }

  // The records of `target` that each record of `owner` but its terminal one owns, from the
  // 16-bit index at `field` of each record and of the next. An index that goes back or past
  // the target's terminal record is noted, and the records beside it own nothing.
  std::vector<std::optional<record_range>> ranges(sf::table_kind kind, const table& owner,
                                                  std::uint32_t field,
                                                  std::uint64_t target_records) {
    std::vector<std::optional<record_range>> owned;
    if (owner.records == 0 || target_records == 0) {
      owned.resize(owner.records > 0 ? owner.records - 1 : 0);
      return owned;
    }
    std::vector<bool> wrong(owner.records, false);
    std::uint64_t previous = 0;
    for (std::uint64_t r = 0; r < owner.records; ++r) {
      const std::uint16_t index = u16_at(owner.record(r, kind.record_bytes), field);
      if (index >= target_records || index < previous) {
        wrong[r] = true;
        note({.check = soundfont_check::index_outside_table,
              .table = std::string(kind.id),
              .record = static_cast<std::uint32_t>(r),
              .first = index,
              .second = static_cast<std::int64_t>(target_records)});
      } else {
        previous = index;
      }
    }
    owned.reserve(owner.records - 1);
    for (std::uint64_t r = 0; r + 1 < owner.records; ++r) {
      if (wrong[r] || wrong[r + 1]) {
        owned.emplace_back();
        continue;
      }
      owned.push_back(record_range{u16_at(owner.record(r, kind.record_bytes), field),
                                   u16_at(owner.record(r + 1, kind.record_bytes), field)});
    }
    return owned;
  }

  std::uint64_t sample_frames() const { return samples_->size / 2; }

  void read_sample_headers() {
    const std::uint64_t count = headers_.records > 0 ? headers_.records - 1 : 0;
    ways_.resize(count);
    loop_noted_.assign(count, false);
    if (low_bytes_) {
      const std::uint64_t frames = sample_frames();
      if (low_bytes_->size != frames && low_bytes_->size != frames + frames % 2) {
        note({.check = soundfont_check::low_bytes_size,
              .table = std::string(sf::low_bytes_id),
              .first = low_bytes_->size,
              .second = static_cast<std::int64_t>(frames)});
        low_bytes_.reset();
      }
    }
    sample_headers_.reserve(count);
    for (std::uint64_t s = 0; s < count; ++s) {
      const byte_span record = headers_.record(s, sf::sample_headers.record_bytes);
      sample_header header{
          .name = name_at(record),
          .start = u32_at(record, sf::sample_start_offset),
          .end = u32_at(record, sf::sample_end_offset),
          .loop_start = u32_at(record, sf::sample_loop_start_offset),
          .loop_end = u32_at(record, sf::sample_loop_end_offset),
          .rate = u32_at(record, sf::sample_rate_offset),
          .pitch = record[sf::sample_pitch_offset],
          .link = u16_at(record, sf::sample_link_offset),
          .type = u16_at(record, sf::sample_type_offset),
      };
      judge(header, static_cast<std::uint32_t>(s));
      sample_headers_.push_back(std::move(header));
    }
    headers_.bytes = {};
  }

  void judge(sample_header& header, std::uint32_t number) {
    const soundfont_problem about{.record = number, .name = header.name.text};
    const auto noted = [&](soundfont_check check, std::int64_t first = 0, std::int64_t second = 0,
                           std::int64_t third = 0) {
      soundfont_problem problem = about;
      problem.check = check;
      problem.first = first;
      problem.second = second;
      problem.third = third;
      note(std::move(problem));
    };
    if (!header.name.terminated) {
      noted(soundfont_check::unterminated_name);
    }
    if ((header.type & sf::rom_sample) != 0) {
      noted(soundfont_check::rom_sample);
      return;
    }
    // A Vorbis sample's bounds are bytes of the data, a 16-bit sample's frames.
    const std::uint64_t data = header.vorbis() ? samples_->size : sample_frames();
    if (header.start == header.end) {
      noted(soundfont_check::empty_sample, header.start, header.end);
      return;
    }
    if (header.start > header.end || header.end > data) {
      noted(soundfont_check::sample_outside_data, header.start, header.end,
            static_cast<std::int64_t>(data));
      return;
    }
    header.usable = true;
  }

  // The zone's generators, read from records [begin, end) of the generator table.
  zone_values zone_at(const record_range& gens) const {
    zone_values zone;
    for (std::uint64_t g = gens.begin; g < gens.end; ++g) {
      const byte_span record = generators_.record(g, sf::instrument_generators.record_bytes);
      const std::uint16_t generator = u16_at(record, 0);
      if (const auto slot = zone_values::slot(generator)) {
        zone.given[*slot] = u16_at(record, 2);
      }
      if (generator == sf::sample_id) {
        zone.sample_record = g;
      }
    }
    return zone;
  }

  void read_instruments() {
    for (std::size_t i = 0; i < instrument_zones_.size(); ++i) {
      if (!instrument_zones_[i]) {
        continue;
      }
      const std::string name = name_at(instruments_.record(i, sf::instruments.record_bytes)).text;
      zone_values global;
      for (std::uint64_t z = instrument_zones_[i]->begin; z < instrument_zones_[i]->end; ++z) {
        if (z >= zone_generators_.size() || !zone_generators_[z]) {
          continue;
        }
        const zone_values zone = zone_at(*zone_generators_[z]);
        const auto sample = zone.get(sf::sample_id);
        if (!sample) {
          // Only an instrument's first zone can be its global one; another without a sample
          // plays nothing.
          if (z == instrument_zones_[i]->begin) {
            global = zone;
          }
          continue;
        }
        if (*sample >= sample_headers_.size()) {
          note({.check = soundfont_check::index_outside_table,
                .table = std::string(sf::instrument_generators.id),
                .record = static_cast<std::uint32_t>(zone.sample_record),
                .first = *sample,
                .second = static_cast<std::int64_t>(sample_headers_.size())});
          continue;
        }
        if (sample_headers_[*sample].usable) {
          play(*sample, zone, global, name, i);
        }
      }
    }
  }

  // The way one zone plays a sample: its frames and loop, or none where they leave the data.
  std::optional<played_sample> played(std::uint32_t number, const zone_values& zone,
                                      const zone_values& global) {
    const sample_header& header = sample_headers_[number];
    const std::int64_t start_moved = zone.offset(sf::start_offset, sf::start_coarse_offset, global);
    const std::int64_t end_moved = zone.offset(sf::end_offset, sf::end_coarse_offset, global);
    const std::int64_t loop_start =
        header.loop_start +
        zone.offset(sf::loop_start_offset, sf::loop_start_coarse_offset, global);
    const std::int64_t loop_end =
        header.loop_end + zone.offset(sf::loop_end_offset, sf::loop_end_coarse_offset, global);
    played_sample out = whole_sample(number);
    std::int64_t first = 0;  // the first frame played, in the frames the loop counts in
    std::optional<std::int64_t> last;
    if (header.vorbis()) {
      first = start_moved;
      if (first < 0) {
        note_zone_outside(number, first, end_moved, 0);
        return std::nullopt;
      }
      if (end_moved != 0) {
        note({.check = soundfont_check::vorbis_end_offset,
              .record = number,
              .name = header.name.text,
              .first = end_moved});
      }
      out.source.first_frame = static_cast<std::uint64_t>(first);
    } else {
      first = std::int64_t{header.start} + start_moved;
      last = std::int64_t{header.end} + end_moved;
      const auto frames = static_cast<std::int64_t>(sample_frames());
      if (first < 0 || first >= *last || *last > frames) {
        note_zone_outside(number, first, *last, frames);
        return std::nullopt;
      }
      place_frames(out.source, static_cast<std::uint64_t>(first),
                   static_cast<std::uint64_t>(*last));
    }
    if ((zone.value(sf::sample_modes, global) & sf::loops_mode_bit) != 0) {
      if (first <= loop_start && loop_start < loop_end && (!last || loop_end <= *last)) {
        out.loop = sample_loop{static_cast<std::uint64_t>(loop_start - first),
                               static_cast<std::uint64_t>(loop_end - first)};
      } else if (!loop_noted_[number]) {
        loop_noted_[number] = true;
        note({.check = soundfont_check::loop_outside_sample,
              .record = number,
              .name = header.name.text,
              .first = loop_start - first,
              .second = loop_end - first,
              .third = last ? *last - first : 0});
      }
    }
    // An overriding root key of -1, or anything off the keyboard, leaves the sample's own.
    const std::uint16_t root = zone.value(sf::overriding_root_key, global, 0xFFFF);
    if (root <= sf::highest_key) {
      out.root_key = static_cast<std::uint8_t>(root);
    }
    return out;
  }

  void note_zone_outside(std::uint32_t number, std::int64_t first, std::int64_t last,
                         std::int64_t frames) {
    note({.check = soundfont_check::zone_outside_data,
          .record = number,
          .name = sample_headers_[number].name.text,
          .first = first,
          .second = last,
          .third = frames});
  }

  // Frames [first, last) of the 16-bit data, with their low bytes in a 24-bit bank.
  void place_frames(sample_source& source, std::uint64_t first, std::uint64_t last) const {
    source.data_offset = samples_->body() + 2 * first;
    source.data_bytes = 2 * (last - first);
    source.first_frame = 0;
    source.frames = last - first;
    if (low_bytes_) {
      source.coding = sample_coding::bank_pcm24;
      source.low_offset = low_bytes_->body() + first;
    }
  }

  // The sample as its header has it, played whole without a loop.
  played_sample whole_sample(std::uint32_t number) const {
    const sample_header& header = sample_headers_[number];
    played_sample out;
    out.number = number;
    out.name = header.name.text;
    out.rate = header.rate;
    out.source.file = std::string(bank_);
    if (header.vorbis()) {
      out.source.coding = sample_coding::bank_vorbis;
      out.source.data_offset = samples_->body() + header.start;
      out.source.data_bytes = header.end - header.start;
    } else {
      out.source.coding = sample_coding::bank_pcm16;
      place_frames(out.source, header.start, header.end);
    }
    if (header.pitch <= sf::highest_key) {
      out.root_key = header.pitch;
    }
    return out;
  }

  static bool same_way(const played_sample& a, const played_sample& b) {
    return a.source.data_offset == b.source.data_offset &&
           a.source.data_bytes == b.source.data_bytes &&
           a.source.first_frame == b.source.first_frame && a.loop == b.loop;
  }

  void play(std::uint32_t number, const zone_values& zone, const zone_values& global,
            const std::string& instrument, std::size_t instrument_index) {
    std::optional<played_sample> way = played(number, zone, global);
    if (!way) {
      return;
    }
    std::vector<std::size_t>& ways = ways_[number];
    for (const std::size_t o : ways) {
      played_sample& known = listing_.samples[o];
      if (same_way(known, *way)) {
        if (last_player_[o] != instrument_index) {
          last_player_[o] = instrument_index;
          known.players.push_back(instrument);
          known.instruments.push_back(static_cast<std::uint32_t>(instrument_index));
        }
        return;
      }
    }
    way->variant = static_cast<std::uint32_t>(ways.size() + 1);
    ways.push_back(listing_.samples.size());
    way->players.push_back(instrument);
    way->instruments.push_back(static_cast<std::uint32_t>(instrument_index));
    listing_.samples.push_back(std::move(*way));
    last_player_.push_back(instrument_index);
  }

  // The presets, each with the instruments its zones name.
  void name_presets() {
    for (std::size_t p = 0; p < preset_zones_.size(); ++p) {
      soundfont_preset preset{name_at(presets_.record(p, sf::preset_headers.record_bytes)).text,
                              {}};
      for (std::uint64_t z = preset_zones_[p] ? preset_zones_[p]->begin : 0;
           preset_zones_[p] && z < preset_zones_[p]->end; ++z) {
        if (z >= preset_zone_generators_.size() || !preset_zone_generators_[z]) {
          continue;
        }
        for (std::uint64_t g = preset_zone_generators_[z]->begin;
             g < preset_zone_generators_[z]->end; ++g) {
          const byte_span record = preset_generators_.record(g, sf::preset_generators.record_bytes);
          const std::uint16_t instrument = u16_at(record, 2);
          if (u16_at(record, 0) != sf::instrument) {
            continue;
          }
          if (instrument < instrument_zones_.size()) {
            preset.instruments.push_back(instrument);
          } else {
            note({.check = soundfont_check::index_outside_table,
                  .table = std::string(sf::preset_generators.id),
                  .record = static_cast<std::uint32_t>(g),
                  .first = instrument,
                  .second = static_cast<std::int64_t>(instrument_zones_.size())});
          }
        }
      }
      std::sort(preset.instruments.begin(), preset.instruments.end());
      preset.instruments.erase(std::unique(preset.instruments.begin(), preset.instruments.end()),
                               preset.instruments.end());
      listing_.presets.push_back(std::move(preset));
    }
    presets_.bytes = {};
    preset_generators_.bytes = {};
  }

  void list_unused_samples() {
    for (std::uint32_t s = 0; s < sample_headers_.size(); ++s) {
      if (sample_headers_[s].usable && ways_[s].empty()) {
        listing_.samples.push_back(whole_sample(s));
      }
    }
  }

  void find_pairs() {
    for (std::uint32_t s = 0; s < sample_headers_.size(); ++s) {
      const sample_header& left = sample_headers_[s];
      if (!left.usable || (left.type & sf::left_sample) == 0 ||
          left.link >= sample_headers_.size()) {
        continue;
      }
      const sample_header& right = sample_headers_[left.link];
      if (right.usable && (right.type & sf::right_sample) != 0 && right.link == s) {
        listing_.pairs.push_back({s, left.link});
      }
    }
  }

  input_stream& in_;
  std::string_view bank_;
  broken_soundfont_reporter broken_;
  std::uint64_t length_;
  std::optional<chunk> samples_;
  std::optional<chunk> low_bytes_;
  std::array<std::optional<chunk>, std::size(sf::tables)> table_chunks_;
  table presets_;
  table preset_generators_;
  table instruments_;
  table generators_;
  table headers_;
  std::vector<std::optional<record_range>> preset_zones_;
  std::vector<std::optional<record_range>> preset_zone_generators_;
  std::vector<std::optional<record_range>> instrument_zones_;
  std::vector<std::optional<record_range>> zone_generators_;
  std::vector<sample_header> sample_headers_;
  std::vector<std::vector<std::size_t>> ways_;  // per sample: its outputs so far
  std::vector<bool> loop_noted_;
  std::vector<std::size_t> last_player_;  // per output: the instrument that last played it
  soundfont_listing listing_;
};

}  // namespace

soundfont_listing read_soundfont(input_stream& in, std::string_view bank,
                                 broken_soundfont_reporter broken) {
  return bank_reader(in, bank, broken).read();
}

}  // namespace rondo
