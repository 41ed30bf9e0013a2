#include "kvxinfo/loop_picture.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/number_text.hpp"
#include "kvxinfo/kvxinfo_messages.hpp"
#include "text/name_text.hpp"
#include "text/sentence.hpp"
#include "text/utf8_text.hpp"

namespace rondo {

namespace layout = picture_layout;

// Low starts above high, so the first sample of a column replaces both.
waveform_outline::waveform_outline(std::uint64_t frames, std::size_t columns)
    : frames_{frames},
      low_(columns, std::numeric_limits<double>::infinity()),
      high_(columns, -std::numeric_limits<double>::infinity()) {}

void waveform_outline::add(std::span<const double> samples) {
  for (const double sample : samples) {
    // next_ carries on from the previous call, so blocks must arrive in order and without gaps.
    // Stopping at frames_ keeps the column within range and also avoids a division by zero for an
    // outline of no frames.
    if (next_ >= frames_) {
      return;
    }
    // Frame n falls in column floor(n × columns / frames).
    const auto column = static_cast<std::size_t>(next_ * low_.size() / frames_);
    low_[column] = std::min(low_[column], sample);
    high_[column] = std::max(high_[column], sample);
    ++next_;
  }
}

std::uint64_t wrap_view_frames(std::uint32_t rate, std::uint64_t loop_length) {
  // A two-hundredth of a second, 5 ms, rounded to the nearest frame by the added 100: a rate of
  // 32000 gives 160, and 44100 gives 221. The loop's length is the limit, so that neither side
  // reaches frames outside the loop.
  return std::min<std::uint64_t>((std::uint64_t{rate} + 100) / 200, loop_length);
}

namespace {

std::string coordinate(double value) {
  return decimal_text(value, 2);
}

// `extent` is the level at the panel's top edge.
double level_y(double sample, double extent = 1.0) {
  return layout::middle - std::clamp(sample / extent, -1.0, 1.0) * layout::half;
}

// The characters of XML 1.0: tab, line feed, return, and from U+0020 on all but the surrogates
// and U+FFFE and U+FFFF. A picture with any other is no XML, and no viewer opens it.
constexpr bool is_xml_character(char32_t c) {
  return c == U'\t' || c == U'\n' || c == U'\r' || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The title as text of the picture: its control characters shown as the messages show a
// name's, what is not UTF-8 replaced by U+FFFD and so is any character XML has no place for.
std::string escaped(std::string_view title) {
  const std::string text = repaired_utf8(with_controls_shown(title));
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const std::string_view rest = std::string_view(text).substr(at);
    const std::size_t length = first_sequence(rest).length;
    const char32_t c = code_point_of(rest, length);
    switch (c) {
      case U'&':
        out += "&amp;";
        break;
      case U'<':
        out += "&lt;";
        break;
      case U'>':
        out += "&gt;";
        break;
      case U'"':
        out += "&quot;";
        break;
      default:
        out += is_xml_character(c) ? rest.substr(0, length) : "\xEF\xBF\xBD";
    }
    at += length;
  }
  return out;
}

// The kind goes in unescaped as the class, so it must be a plain name that the style sheet knows.
std::string line(double x1, double y1, double x2, double y2, std::string_view kind) {
  return "<line class=\"" + std::string(kind) + "\" x1=\"" + coordinate(x1) + "\" y1=\"" +
         coordinate(y1) + "\" x2=\"" + coordinate(x2) + "\" y2=\"" + coordinate(y2) + "\"/>\n";
}

std::string svg_text(double x, double y, std::string_view kind, std::string_view text) {
  return "<text class=\"" + std::string(kind) + "\" x=\"" + coordinate(x) + "\" y=\"" +
         coordinate(y) + "\">" + std::string(text) + "</text>\n";
}

// The spacing of a time scale's ticks: the smallest of 1, 2 and 5 times a power of ten, in the
// scale's unit, that lies at least least_tick_spacing apart at `per_unit` picture units, with
// the decimals its labels need.
struct tick_spacing {
  double step;
  int decimals;
};

tick_spacing ticks_for(double per_unit) {
  for (int power = -3; power <= 6; ++power) {
    for (const double mantissa : std::array{1.0, 2.0, 5.0}) {
      const double step = mantissa * std::pow(10.0, power);
      if (step * per_unit >= layout::least_tick_spacing) {
        return {step, std::max(0, -power)};
      }
    }
  }
  return {1e7, 0};
}

// Ticks below a panel's bottom edge at times k × step from `zero_x`, between `left` and
// `right`, each labelled, the last with its unit: `unit` with the number at `place`.
void add_time_scale(std::string& svg, double zero_x, double per_unit, double left, double right,
                    const sentence_form& unit, std::string_view place) {
  const double bottom = layout::middle + layout::half;
  const tick_spacing spacing = ticks_for(per_unit);
  const auto first = static_cast<long long>(std::ceil((left - zero_x) / per_unit / spacing.step));
  const auto last = static_cast<long long>(std::floor((right - zero_x) / per_unit / spacing.step));
  for (long long k = first; k <= last; ++k) {
    const double value = static_cast<double>(k) * spacing.step;
    const double x = zero_x + value * per_unit;
    svg += line(x, bottom, x, bottom + 5, "tick");
    std::string label = decimal_text(value, spacing.decimals);
    if (k == last) {
      label = fill(unit, {text_at(place, label)});
    }
    svg += svg_text(x, bottom + 17, "scale", label);
  }
}

void add_wave(std::string& svg, const waveform_outline& outline,
              const std::optional<picture_loop>& loop, std::optional<std::uint32_t> rate) {
  const double top = layout::middle - layout::half;
  const double frames = static_cast<double>(std::max<std::uint64_t>(outline.frames(), 1));
  const auto x_of = [&](std::uint64_t frame) {
    return layout::wave_left + static_cast<double>(frame) * layout::wave_width / frames;
  };
  svg += "<rect class=\"frame\" x=\"" + coordinate(layout::wave_left) + "\" y=\"" +
         coordinate(top) + "\" width=\"" + coordinate(layout::wave_width) + "\" height=\"" +
         coordinate(2 * layout::half) + "\"/>\n";
  if (loop) {
    const double left = x_of(loop->start);
    const double right = x_of(loop->last + 1);
    svg += "<rect class=\"loop\" x=\"" + coordinate(left) + "\" y=\"" + coordinate(top) +
           "\" width=\"" + coordinate(right - left) + "\" height=\"" +
           coordinate(2 * layout::half) + "\"/>\n";
    svg += line(left, top, left, top + 2 * layout::half, "loop-start");
    svg += line(right, top, right, top + 2 * layout::half, "loop-end");
  }
  svg += line(layout::wave_left, layout::middle, layout::wave_left + layout::wave_width,
              layout::middle, "zero");
  std::string path;
  const double column_width = layout::wave_width / static_cast<double>(outline.columns());
  for (std::size_t c = 0; c < outline.columns(); ++c) {
    if (outline.empty(c)) {
      continue;
    }
    const double x = layout::wave_left + (static_cast<double>(c) + 0.5) * column_width;
    // A column whose samples are all alike still shows, as a stroke one unit high.
    const double high = level_y(outline.high(c));
    const double low = std::max(level_y(outline.low(c)), high + 1.0);
    path.append("M").append(coordinate(x)).append(" ").append(coordinate(high));
    path.append("V").append(coordinate(low));
  }
  svg += "<path class=\"wave\" d=\"" + path + "\"/>\n";
  if (rate) {
    add_time_scale(svg, layout::wave_left, static_cast<double>(*rate) * layout::wave_width / frames,
                   layout::wave_left, layout::wave_left + layout::wave_width,
                   kvxinfo_messages::seconds.form(encoding::utf8), "seconds");
  }
}

// The level the wrap panel's top edge stands for: the highest the shown frames reach, with a
// tenth to spare, and no less than one 16-bit level.
double wrap_extent(const wrap_view& wrap) {
  double peak = 0.0;
  for (const auto* part : {&wrap.loop_end, &wrap.loop_start}) {
    for (const double sample : *part) {
      peak = std::max(peak, std::fabs(sample));
    }
  }
  return std::clamp(peak / 0.9, 1.0 / 32768.0, 1.0);
}

void add_wrap(std::string& svg, const wrap_view& wrap, std::optional<std::uint32_t> rate) {
  const double top = layout::middle - layout::half;
  const std::size_t count = wrap.loop_end.size() + wrap.loop_start.size();
  const double step = count > 1 ? layout::wrap_width / static_cast<double>(count - 1) : 0.0;
  svg += "<rect class=\"frame\" x=\"" + coordinate(layout::wrap_left) + "\" y=\"" +
         coordinate(top) + "\" width=\"" + coordinate(layout::wrap_width) + "\" height=\"" +
         coordinate(2 * layout::half) + "\"/>\n";
  svg += line(layout::wrap_left, layout::middle, layout::wrap_left + layout::wrap_width,
              layout::middle, "zero");
  // The wrap lies between the loop's last frame and its first.
  const double wrap_x =
      layout::wrap_left + (static_cast<double>(wrap.loop_end.size()) - 0.5) * step;
  // Behind the wave, which shows through it.
  svg += line(wrap_x, top, wrap_x, top + 2 * layout::half, "wrap");
  const double extent = wrap_extent(wrap);
  std::string points;
  std::size_t n = 0;
  for (const auto* part : {&wrap.loop_end, &wrap.loop_start}) {
    for (const double sample : *part) {
      if (n > 0) {
        points.append(" ");
      }
      points.append(coordinate(layout::wrap_left + static_cast<double>(n) * step));
      points.append(",").append(coordinate(level_y(sample, extent)));
      ++n;
    }
  }
  svg += "<polyline class=\"wrap-wave\" points=\"" + points + "\"/>\n";
  using namespace kvxinfo_messages;
  constexpr encoding utf8 = encoding::utf8;
  svg +=
      svg_text(layout::wrap_left, top - 6, "label",
               fill(picture_wrap.form(utf8), {decimal_at("level", 20.0 * std::log10(extent), 1)}));
  if (rate && step > 0.0) {
    add_time_scale(svg, wrap_x, static_cast<double>(*rate) / 1000.0 * step, layout::wrap_left,
                   layout::wrap_left + layout::wrap_width, picture_milliseconds.form(utf8), "ms");
  }
}

}  // namespace

std::string loop_picture_svg(std::string_view title, const waveform_outline& outline,
                             const std::optional<picture_loop>& loop,
                             const std::optional<wrap_view>& wrap,
                             std::optional<std::uint32_t> rate) {
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + coordinate(layout::width) +
         "\" height=\"" + coordinate(layout::height) + "\" viewBox=\"0 0 " +
         coordinate(layout::width) + " " + coordinate(layout::height) + "\">\n";
  svg +=
      "<style>"
      ".frame{fill:#fff;stroke:#999;stroke-width:1}"
      ".loop{fill:#dbe8f7}"
      ".loop-start,.loop-end{stroke:#1f5fa8;stroke-width:1.5}"
      ".zero{stroke:#ccc;stroke-width:0.5}"
      ".wave{stroke:#222;stroke-width:1;fill:none}"
      ".wrap{stroke:#d9534f;stroke-width:1;stroke-dasharray:4 3}"
      ".wrap-wave{stroke:#222;stroke-width:1.2;fill:none}"
      "text{font-family:sans-serif;font-size:15px;fill:#222}"
      ".tick{stroke:#999;stroke-width:1}"
      "text.scale{font-size:11px;fill:#555;text-anchor:middle}"
      "text.label{font-size:12px;fill:#555}"
      "</style>\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + coordinate(layout::width) + "\" height=\"" +
         coordinate(layout::height) + "\" fill=\"#f6f6f6\"/>\n";
  svg +=
      "<text x=\"" + coordinate(layout::wave_left) + "\" y=\"30\">" + escaped(title) + "</text>\n";
  add_wave(svg, outline, loop, rate);
  if (wrap) {
    add_wrap(svg, *wrap, rate);
  }
  return svg + "</svg>\n";
}

}  // namespace rondo
