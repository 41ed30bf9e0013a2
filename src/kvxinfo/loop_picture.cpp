#include "kvxinfo/loop_picture.hpp"

#include <algorithm>
#include <limits>

#include "util/name_text.hpp"
#include "util/number_text.hpp"
#include "util/utf8_text.hpp"

namespace rondo {

namespace layout = picture_layout;

waveform_outline::waveform_outline(std::uint64_t frames, std::size_t columns)
    : frames_{frames},
      low_(columns, std::numeric_limits<double>::infinity()),
      high_(columns, -std::numeric_limits<double>::infinity()) {}

void waveform_outline::add(std::span<const double> samples) {
  for (const double sample : samples) {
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
  return std::min<std::uint64_t>((std::uint64_t{rate} + 100) / 200, loop_length);
}

namespace {

std::string coordinate(double value) {
  return decimal_text(value, 2);
}

double level_y(double sample) {
  return layout::middle - std::clamp(sample, -1.0, 1.0) * layout::half;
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

std::string line(double x1, double y1, double x2, double y2, std::string_view kind) {
  return "<line class=\"" + std::string(kind) + "\" x1=\"" + coordinate(x1) + "\" y1=\"" +
         coordinate(y1) + "\" x2=\"" + coordinate(x2) + "\" y2=\"" + coordinate(y2) + "\"/>\n";
}

void add_wave(std::string& svg, const waveform_outline& outline,
              const std::optional<picture_loop>& loop) {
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
}

void add_wrap(std::string& svg, const wrap_view& wrap) {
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
  svg += line(wrap_x, top, wrap_x, top + 2 * layout::half, "wrap");
  std::string points;
  std::size_t n = 0;
  for (const auto* part : {&wrap.loop_end, &wrap.loop_start}) {
    for (const double sample : *part) {
      if (n > 0) {
        points.append(" ");
      }
      points.append(coordinate(layout::wrap_left + static_cast<double>(n) * step));
      points.append(",").append(coordinate(level_y(sample)));
      ++n;
    }
  }
  svg += "<polyline class=\"wrap-wave\" points=\"" + points + "\"/>\n";
}

}  // namespace

std::string loop_picture_svg(std::string_view title, const waveform_outline& outline,
                             const std::optional<picture_loop>& loop,
                             const std::optional<wrap_view>& wrap) {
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
      "</style>\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + coordinate(layout::width) + "\" height=\"" +
         coordinate(layout::height) + "\" fill=\"#f6f6f6\"/>\n";
  svg +=
      "<text x=\"" + coordinate(layout::wave_left) + "\" y=\"30\">" + escaped(title) + "</text>\n";
  add_wave(svg, outline, loop);
  if (wrap) {
    add_wrap(svg, *wrap);
  }
  return svg + "</svg>\n";
}

}  // namespace rondo
