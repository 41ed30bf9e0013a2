#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kvx/kvx_inspection.hpp"
#include "kvxinfo/kvx_report.hpp"
#include "kvxinfo/kvxinfo_command.hpp"
#include "kvxinfo/kvxinfo_run.hpp"
#include "kvxinfo/loop_check.hpp"
#include "platform/input_stream.hpp"
#include "sound/loop_seam.hpp"
#include "support/kvx_bytes.hpp"
#include "support/memory_console.hpp"
#include "support/platform.hpp"
#include "support/sjis_oracle.hpp"
#include "support/temp_dir.hpp"

namespace rondo {
namespace {

// The header read from the start of the stream, and inspected as kvxinfo does.
kvx_summary read_kvx_summary(input_stream& in) {
  return inspect_kvx(read_kvx_head(in).view(), in.length());
}

using test::bytes;

constexpr std::uint8_t rate_44100 = 0;  // its code in the rate table

// A 16-bit kvx file of a sine of `period` frames (each period the same levels), looped from
// `loop` to its last sample.
bytes sine_kvx(std::size_t frames, std::size_t period, std::uint32_t loop) {
  bytes body;
  for (std::size_t n = 0; n < frames; ++n) {
    const double phase =
        2 * std::numbers::pi * static_cast<double>(n % period) / static_cast<double>(period);
    const auto level = static_cast<std::int16_t>(std::lround(16000 * std::sin(phase)));
    test::append_u16(body, static_cast<std::uint16_t>(level));
  }
  return test::kvx_file(
      test::header_fields(true, static_cast<std::uint32_t>(body.size()), rate_44100, loop, loop_on),
      body);
}

body_look look(const bytes& file, bool picture = false) {
  input_stream in(file);
  const kvx_summary summary = read_kvx_summary(in);
  return look_at_body(in, summary, picture);
}

TEST(KvxinfoLoop, TheSeamOfTheLoopAsStored) {
  // Whole periods: the levels repeat, the floor. Half a period more: the wrap jumps by half a
  // cycle, +6 dB.
  const body_look whole = look(sine_kvx(30000, 100, 2000));
  EXPECT_TRUE(whole.loop.measured);
  EXPECT_EQ(whole.loop.seam_frames, 441U);
  EXPECT_EQ(whole.loop.seam_db, seam_floor_db);
  const body_look cut = look(sine_kvx(30050, 100, 2000));
  ASSERT_TRUE(cut.loop.seam_db.has_value());
  EXPECT_NEAR(*cut.loop.seam_db, 6.0, 0.3);
  EXPECT_FALSE(cut.loop.past_end);
  // The step on the levels as stored: whole periods bend at the wrap as the tone does anywhere;
  // half a period more jumps from the tone's last level before a rising zero crossing to the
  // level after a falling one.
  ASSERT_TRUE(whole.loop.click_db.has_value());
  EXPECT_LE(*whole.loop.click_db, 0.0);
  ASSERT_TRUE(cut.loop.click_db.has_value());
  EXPECT_GT(*cut.loop.click_db, 6.0);
}

TEST(KvxinfoLoop, ALoopFromFrameZeroHasNoFigureAndALoopPastTheEndAWarning) {
  const body_look from_zero = look(sine_kvx(3000, 100, 0));
  EXPECT_TRUE(from_zero.loop.measured);
  EXPECT_EQ(from_zero.loop.seam_db, std::nullopt);
  EXPECT_EQ(from_zero.loop.seam_frames, 0U);
  const body_look past = look(sine_kvx(3000, 100, 3000));
  EXPECT_TRUE(past.loop.past_end);
  EXPECT_EQ(past.loop.seam_db, std::nullopt);
  // A body that ends before the header's count: no figure from frames that are not there.
  bytes cut_short = sine_kvx(3000, 100, 1000);
  cut_short.resize(cut_short.size() - 100);
  EXPECT_EQ(look(cut_short).loop.seam_db, std::nullopt);
}

TEST(KvxinfoLoop, ReportsPrintTheFigureAndTheWarning) {
  const bytes file = sine_kvx(30050, 100, 2000);
  input_stream in(file);
  const kvx_summary summary = read_kvx_summary(in);
  loop_check check{
      .measured = true, .seam_db = -23.44, .seam_frames = 441, .past_end = false, .click_db = 4.56};
  test::memory_console console;
  print_text_report(console.stream(), "a.kvx", summary, check);
  EXPECT_NE(console.text().find(test::sjis(
                u8"(ループアドレス:7d0H)\n  ループのつなぎ目: -23.4 dB\n  ループの段差: 4.6 dB\n")),
            std::string::npos);
  check = {.measured = true,
           .seam_db = std::nullopt,
           .seam_frames = 0,
           .past_end = true,
           .click_db = std::nullopt};
  test::memory_console json;
  print_json_report(json.stream(), "a.kvx", summary, check);
  EXPECT_NE(json.text().find("\"loop_address\":2000,\"loop_seam_db\":null,\"loop_seam_frames\":0,"
                             "\"loop_click_db\":null,"),
            std::string::npos);
  EXPECT_NE(json.text().find("\"problems\":[],\"warnings\":[{\"warning\":\"loop_past_end\","
                             "\"loop_address\":2000,\"sample_count\":30050}]}\n"),
            std::string::npos);
}

TEST(KvxinfoLoop, ThePictureGetsTheWholeBodyAndTheWrap) {
  const body_look seen = look(sine_kvx(30000, 100, 2000), true);
  ASSERT_TRUE(seen.picture.has_value());
  EXPECT_EQ(seen.picture->outline.frames(), 30000U);
  ASSERT_TRUE(seen.picture->loop.has_value());
  EXPECT_EQ(seen.picture->loop->start, 2000U);
  EXPECT_EQ(seen.picture->loop->last, 29999U);
  ASSERT_TRUE(seen.picture->wrap.has_value());
  // 5 ms on each side; whole periods, so the loop's end leads into its start seamlessly: the
  // frame after the last one shown of the end is the first one shown of the start.
  EXPECT_EQ(seen.picture->wrap->loop_end.size(), 221U);
  EXPECT_EQ(seen.picture->wrap->loop_start.size(), 221U);
  EXPECT_EQ(seen.picture->wrap->loop_start.front(), 0.0);
  EXPECT_EQ(seen.loop.seam_db, seam_floor_db);
}

class KvxinfoPicture : public test::temp_dir_test {
 protected:
  // The title line of the picture kvxinfo --plot draws of the file.
  std::string title_of(const bytes& file) {
    write_file("pad.kvx", file);
    const std::string kvx = path("pad.kvx").string();
    const std::string svg = path("pad.svg").string();
    test::memory_console console;
    EXPECT_EQ(run_kvxinfo(std::vector<std::string_view>{"--plot", svg, kvx}, console.stream()),
              kvxinfo_all_valid);
    const bytes picture = read_file("pad.svg");
    const std::string text(picture.begin(), picture.end());
    const std::size_t from = text.find("<text");
    return from == std::string::npos ? "" : text.substr(from, text.find('\n', from) - from);
  }
};

// The title names the file, its rate, width and length, and the loop's seam and step: the loop
// starts on the tone's crest, and its end leads there from just below the mid level.
TEST_F(KvxinfoPicture, TitleTellsTheFileAndItsSeamAndStep) {
  EXPECT_EQ(title_of(sine_kvx(30000, 100, 2025)),
            test::utf8(u8"<text x=\"10.00\" y=\"30\">pad.kvx  44100 Hz  16ビット  0.68秒  "
                       u8"つなぎ目 3.1 dB  段差 48.5 dB</text>"));
}

TEST(KvxinfoPlot, OneFileOrAFolderForSeveral) {
  const auto parse = [](std::vector<std::string_view> args) { return parse_kvxinfo_command(args); };
  EXPECT_EQ(parse({"--plot", "a.svg", "a.kvx"})->plot, "a.svg");
  EXPECT_EQ(parse({"a.kvx", "--plot=pics/", "b.kvx"})->plot, "pics/");
  const auto refused = [&](std::vector<std::string_view> args) {
    const auto parsed = parse(args);
    return parsed ? std::nullopt : std::optional(parsed.error());
  };
  using kind = usage_error::kind;
  const auto several = refused({"--plot", "a.svg", "a.kvx", "b.kvx"});
  ASSERT_TRUE(several);
  EXPECT_EQ(several->what, kind::folder_needed);
  EXPECT_EQ(several->value, "a.svg");
  EXPECT_EQ(refused({"--plot=", "a.kvx"}).value().what, kind::bad_value);
  EXPECT_EQ(refused({"a.kvx", "--plot"}).value().what, kind::missing_value);
  EXPECT_EQ(parse({"--html", "page.html", "a.kvx", "b.kvx"})->html, "page.html");
  EXPECT_EQ(parse({"--html=page.html", "--plot", "a.svg", "a.kvx"})->plot, "a.svg");
  EXPECT_EQ(refused({"--html=", "a.kvx"}).value().what, kind::bad_value);
  EXPECT_EQ(refused({"a.kvx", "--html"}).value().what, kind::missing_value);
  EXPECT_EQ(picture_name("pics/", "set/pad.kvx"), "pics/pad.svg");
  EXPECT_EQ(picture_name("pad.svg", "set/pad.kvx"), "pad.svg");
}

}  // namespace
}  // namespace rondo
