#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "base/number_text.hpp"
#include "kvxinfo/loop_picture.hpp"
#include "support/case_table.hpp"
#include "support/platform.hpp"
#include "text/language.hpp"

namespace rondo {
namespace {

namespace layout = picture_layout;

// The value of attribute `name` in the first element that starts with `element`.
double attribute(const std::string& svg, const std::string& element, const std::string& name) {
  const std::size_t at = svg.find(element);
  EXPECT_NE(at, std::string::npos) << element;
  const std::size_t end = svg.find('>', at);
  const std::size_t value = svg.find(" " + name + "=\"", at);
  EXPECT_LT(value, end) << name;
  return std::stod(svg.substr(value + name.size() + 3));
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

waveform_outline sine_outline(std::uint64_t frames) {
  waveform_outline outline(frames, layout::columns);
  std::vector<double> block(1000);
  for (std::uint64_t at = 0; at < frames; at += block.size()) {
    const std::size_t count = std::min<std::uint64_t>(block.size(), frames - at);
    for (std::size_t i = 0; i < count; ++i) {
      block[i] = 0.5 * std::sin(2 * std::numbers::pi * static_cast<double>(at + i) / 100.0);
    }
    outline.add(std::span(block).first(count));
  }
  return outline;
}

TEST(LoopPicture, TheShadedRegionLiesWhereTheLoopLies) {
  // 100 frames, one period of the sine, in each column.
  const std::uint64_t frames = 100 * layout::columns;
  const picture_loop loop{frames / 4, frames * 3 / 4 - 1};
  const std::uint64_t around = wrap_view_frames(44100, loop.last - loop.start + 1);
  const wrap_view wrap{std::vector<double>(around, 0.25), std::vector<double>(around, -0.25)};
  const std::string svg = loop_picture_svg("pad.kvx", sine_outline(frames), loop, wrap, 44100);
  // A quarter of the way in, for half the width.
  EXPECT_NEAR(attribute(svg, "<rect class=\"loop\"", "x"), layout::wave_left + 155.0, 0.01);
  EXPECT_NEAR(attribute(svg, "<rect class=\"loop\"", "width"), 310.0, 0.01);
  EXPECT_NEAR(attribute(svg, "<line class=\"loop-start\"", "x1"), layout::wave_left + 155.0, 0.01);
  EXPECT_NEAR(attribute(svg, "<line class=\"loop-end\"", "x1"), layout::wave_left + 465.0, 0.01);
  // One stroke per column, from the highest sample to the lowest: ±0.5 is half full scale.
  EXPECT_EQ(occurrences(svg, "V"), layout::columns);
  EXPECT_NE(svg.find("M10.50 112.50V237.50"), std::string::npos);
  // The wrap: 5 ms on each side, the loop's end above the line and its start below, and the
  // mark between them.
  EXPECT_EQ(around, 221U);
  const std::size_t points = svg.find("<polyline class=\"wrap-wave\" points=\"");
  ASSERT_NE(points, std::string::npos);
  EXPECT_EQ(occurrences(svg.substr(points, svg.find("\"/>", points) - points), ","), 2 * around);
  const double step = layout::wrap_width / static_cast<double>(2 * around - 1);
  EXPECT_NEAR(attribute(svg, "<line class=\"wrap\"", "x1"),
              layout::wrap_left + (static_cast<double>(around) - 0.5) * step, 0.01);
}

// The wrap drawn at the level around it: a wrap of ±0.01 fills nine tenths of the panel's height,
// whose top edge, 0.01 / 0.9, the label gives in dBFS; the wrap's line lies behind the wave.
TEST(LoopPicture, TheWrapIsDrawnAtItsOwnLevel) {
  const std::uint64_t frames = 100 * layout::columns;
  const picture_loop loop{frames / 4, frames - 1};
  const wrap_view wrap{std::vector<double>(221, 0.01), std::vector<double>(221, -0.01)};
  const message_language_scope english(language::english);
  const std::string svg = loop_picture_svg("pad.kvx", sine_outline(frames), loop, wrap, 44100);
  const std::size_t points = svg.find("<polyline class=\"wrap-wave\" points=\"");
  ASSERT_NE(points, std::string::npos);
  EXPECT_EQ(svg.substr(points + 36, 12), "650.00,62.50");
  EXPECT_NE(svg.find(">wrap (top -39.1 dBFS)</text>"), std::string::npos);
  EXPECT_LT(svg.find("<line class=\"wrap\""), points);
  const message_language_scope japanese(language::japanese);
  EXPECT_NE(loop_picture_svg("pad.kvx", sine_outline(frames), loop, wrap, 44100)
                .find(test::utf8(u8">つなぎ目 (上端 -39.1 dBFS)</text>")),
            std::string::npos);
}

// Seconds under the waveform from its first frame, milliseconds under the wrap from the wrap,
// ticks at least 40 units apart: 1.41 s over 620 units ticks every 0.1 s, 10 ms over 300 every
// 2 ms. The unit follows the last label.
TEST(LoopPicture, TimeScalesInSecondsAndMilliseconds) {
  const std::uint64_t frames = 100 * layout::columns;
  const picture_loop loop{frames / 4, frames - 1};
  const wrap_view wrap{std::vector<double>(221, 0.25), std::vector<double>(221, -0.25)};
  const message_language_scope english(language::english);
  const std::string svg = loop_picture_svg("pad.kvx", sine_outline(frames), loop, wrap, 44100);
  EXPECT_NE(svg.find("<text class=\"scale\" x=\"10.00\" y=\"317.00\">0.0</text>"),
            std::string::npos);
  const double per_second = 44100.0 * layout::wave_width / static_cast<double>(frames);
  EXPECT_NE(svg.find("<text class=\"scale\" x=\"" + decimal_text(10.0 + 1.4 * per_second, 2) +
                     "\" y=\"317.00\">1.4 s</text>"),
            std::string::npos);
  EXPECT_EQ(svg.find(">1.5"), std::string::npos);
  const double step = layout::wrap_width / 441.0;
  const double wrap_x = layout::wrap_left + 220.5 * step;
  EXPECT_NEAR(attribute(svg, "<line class=\"wrap\"", "x1"), wrap_x, 0.01);
  for (const int ms : {-4, -2, 0, 2}) {
    EXPECT_NE(svg.find("x=\"" + decimal_text(wrap_x + ms * 44.1 * step, 2) + "\" y=\"317.00\">" +
                       std::to_string(ms) + "</text>"),
              std::string::npos)
        << ms;
  }
  EXPECT_NE(svg.find("x=\"" + decimal_text(wrap_x + 4 * 44.1 * step, 2) + "\" y=\"317.00\">4 ms"),
            std::string::npos);
  // Without a rate, no scales.
  EXPECT_EQ(loop_picture_svg("pad.kvx", sine_outline(frames), loop, wrap, std::nullopt)
                .find("class=\"tick\""),
            std::string::npos);
}

TEST(LoopPicture, WithoutALoopOnlyTheWaveform) {
  const std::string svg =
      loop_picture_svg("hit.kvx", sine_outline(500), std::nullopt, std::nullopt, 44100);
  EXPECT_EQ(svg.find("class=\"loop"), std::string::npos);
  EXPECT_EQ(svg.find("class=\"wrap"), std::string::npos);
  // Fewer frames than columns: a stroke for each frame only.
  EXPECT_EQ(occurrences(svg, "V"), 500U);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

// The title is text of XML 1.0 whatever the name holds: markup escaped, control characters
// shown as the messages show them, and what is not UTF-8 or no character of XML as U+FFFD.
struct title_case : test::named_case {
  std::string title;
  std::string text;
};

class PictureTitle : public ::testing::TestWithParam<title_case> {};

TEST_P(PictureTitle, IsEscapedText) {
  const std::string svg =
      loop_picture_svg(GetParam().title, sine_outline(100), std::nullopt, std::nullopt, 44100);
  EXPECT_NE(svg.find(">" + GetParam().text + "</text>"), std::string::npos) << svg;
}

INSTANTIATE_TEST_SUITE_P(
    Names, PictureTitle,
    ::testing::Values(title_case{{"Markup"}, "a<b>&\"c\".kvx", "a&lt;b&gt;&amp;&quot;c&quot;.kvx"},
                      title_case{{"ControlCharacters"},
                                 "a\x01\x1B]0;x\x07\x7F.kvx",
                                 "a\\001\\033]0;x\\007\\177.kvx"},
                      title_case{{"LineBreakAndTab"}, "a\nb\tc\rd", "a\\nb\\tc\\rd"},
                      title_case{{"C1Character"},
                                 "a\xC2\x9B"
                                 "1m",
                                 "a\\302\\2331m"},
                      title_case{{"NotUtf8"}, "\xFF.kvx", "\xEF\xBF\xBD.kvx"},
                      title_case{{"NonCharacterFFFE"}, "a\xEF\xBF\xBE.kvx", "a\xEF\xBF\xBD.kvx"},
                      title_case{{"NonCharacterFFFF"}, "a\xEF\xBF\xBF.kvx", "a\xEF\xBF\xBD.kvx"},
                      title_case{{"LoneSurrogate"},
                                 "a\xED\xA0\x80.kvx",
                                 "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.kvx"},
                      title_case{{"CharactersOfXmlStay"},
                                 "\xEF\xBF\xBD\xEE\x80\x80\xF0\x9F\x8E\xB9\xE3\x83\x94.kvx",
                                 "\xEF\xBF\xBD\xEE\x80\x80\xF0\x9F\x8E\xB9\xE3\x83\x94.kvx"}),
    test::case_name());

TEST(LoopPicture, TheWrapViewIsFiveMillisecondsOrTheLoop) {
  EXPECT_EQ(wrap_view_frames(44100, 100000), 221U);
  EXPECT_EQ(wrap_view_frames(22050, 100000), 110U);
  EXPECT_EQ(wrap_view_frames(44100, 50), 50U);
}

}  // namespace
}  // namespace rondo
