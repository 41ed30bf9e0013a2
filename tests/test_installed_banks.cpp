// The SoundFont reader over a bank whose sample data is 1 GiB, and over the banks Debian
// installs (skipped where they are not installed): every sample listed, the loops they play,
// in the memory the tables take.

#include <gtest/gtest.h>

#include "support/case_table.hpp"

#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <string>

#include "bank/soundfont_reader.hpp"
#include "base/little_endian.hpp"
#include "support/allocation_tracker.hpp"
#include "support/soundfont_builder.hpp"
#include "support/temp_dir.hpp"
#include "wording/bank_problem_text.hpp"

namespace rondo {
namespace {

using test::bytes;

// The input stream's buffer and the tables, many times over; never the sample data.
constexpr std::size_t listing_memory_bound = std::size_t{2} * 1024 * 1024;

class LargeBank : public test::temp_dir_test {};

TEST_F(LargeBank, ListsInTheMemoryItsTablesTake) {
  constexpr std::uint32_t data_bytes = 1U << 30;
  const test::soundfont_recipe recipe{
      .data_bytes = 0,
      .samples = {{.name = "Low", .start = 0, .end = 1000, .loop_start = 10, .loop_end = 900},
                  {.name = "High",
                   .start = (data_bytes / 2) - 5000,
                   .end = (data_bytes / 2) - 8,
                   .loop_start = (data_bytes / 2) - 4000,
                   .loop_end = (data_bytes / 2) - 100}},
      .instruments = {{"Organ", {test::zone_of(0, {{54, 1}}), test::zone_of(1, {{54, 1}})}}}};
  bytes bank = test::soundfont(recipe);
  // The sample data is a hole of 1 GiB in the file, which the chunk sizes declare.
  const std::size_t smpl = test::chunk_offset(bank, "smpl");
  const std::size_t sdta = test::chunk_offset(bank, "sdta") - 8;
  const auto grown = [&](std::size_t at) {
    return load_u32le(std::span<const std::uint8_t>(bank).subspan(at).first<4>()) + data_bytes;
  };
  bank = test::with_chunk_size(bank, "RIFF", grown(4));
  bank = test::with_chunk_size(bank, "smpl", data_bytes);
  const std::uint32_t list_size = grown(sdta + 4);
  for (std::size_t i = 0; i < 4; ++i) {
    bank[sdta + 4 + i] = static_cast<std::uint8_t>(list_size >> (8 * i));
  }
  {
    std::ofstream out(path("large.sf2"), std::ios::binary);
    const std::size_t split = smpl + 8;
    out.write(reinterpret_cast<const char*>(bank.data()), static_cast<std::streamsize>(split));
    out.seekp(data_bytes, std::ios::cur);
    out.write(reinterpret_cast<const char*>(bank.data() + split),
              static_cast<std::streamsize>(bank.size() - split));
    ASSERT_TRUE(out.good());
  }
  ASSERT_EQ(std::filesystem::file_size(path("large.sf2")), bank.size() + data_bytes);

  test::reset_allocation_peak();
  soundfont_listing listing;
  {
    const auto in = open_input_file(path("large.sf2").string());
    listing = read_soundfont(*in, "large.sf2", report_broken_soundfont);
  }
  EXPECT_LT(test::peak_allocated_bytes(), listing_memory_bound);
  ASSERT_EQ(listing.samples.size(), 2U);
  EXPECT_EQ(listing.samples[1].source.frames, 4992U);
  EXPECT_EQ(listing.samples[1].loop, (sample_loop{1000, 4900}));
  EXPECT_TRUE(listing.problems.empty());
}

// Figures of Debian's banks, read by this reader and found alike by a reading of the same
// tables written apart from it: its samples, the outputs they give, those that loop, and the
// samples that some zone plays looped.
struct installed_case {
  std::string name;
  std::string file;
  std::size_t samples;
  std::size_t outputs;
  std::size_t looped_outputs;
  std::size_t looped_samples;
};

class InstalledBank : public ::testing::TestWithParam<installed_case> {};

TEST_P(InstalledBank, ListsEverySampleWithItsLoops) {
  const installed_case& row = GetParam();
  if (!std::filesystem::exists(row.file)) {
    GTEST_SKIP() << row.file << " is not installed";
  }
  test::reset_allocation_peak();
  soundfont_listing listing;
  {
    const auto in = open_input_file(row.file);
    listing = read_soundfont(*in, row.file, report_broken_soundfont);
  }
  EXPECT_LT(test::peak_allocated_bytes(), listing_memory_bound);
  for (const soundfont_problem& problem : listing.problems) {
    ADD_FAILURE() << describe_soundfont_problem(problem);
  }
  std::set<std::uint32_t> numbers;
  std::set<std::uint32_t> looped;
  std::size_t looped_outputs = 0;
  for (const played_sample& sample : listing.samples) {
    numbers.insert(sample.number);
    if (sample.loop) {
      ++looped_outputs;
      looped.insert(sample.number);
      EXPECT_LT(sample.loop->start, sample.loop->end);
      if (sample.source.frames) {
        EXPECT_LE(sample.loop->end, *sample.source.frames);
      }
    }
  }
  EXPECT_EQ(numbers.size(), row.samples);
  EXPECT_EQ(numbers.empty() ? 0 : *numbers.rbegin() + 1, row.samples);
  EXPECT_EQ(listing.samples.size(), row.outputs);
  EXPECT_EQ(looped_outputs, row.looped_outputs);
  EXPECT_EQ(looped.size(), row.looped_samples);
}

const installed_case installed_rows[]{
    {"FluidR3", "/usr/share/sounds/sf2/FluidR3_GM.sf2", 1418, 1425, 1122, 1117},
    {"TimGM6mb", "/usr/share/sounds/sf2/TimGM6mb.sf2", 520, 521, 481, 480},
    {"GMbank", "/usr/share/sounds/sf2/sf_GMbank.sf2", 488, 488, 436, 436},
    {"MuseScoreLite", "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3", 1254, 1325, 1030, 962},
};

INSTANTIATE_TEST_SUITE_P(Debian, InstalledBank, ::testing::ValuesIn(installed_rows),
                         test::case_name{});

}  // namespace
}  // namespace rondo
