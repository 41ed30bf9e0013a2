#include "kvxinfo/file_picture.hpp"

#include "base/contract.hpp"
#include "base/number_text.hpp"
#include "kvxinfo/kvx_report.hpp"
#include "kvxinfo/kvxinfo_messages.hpp"
#include "kvxinfo/loop_picture.hpp"
#include "platform/path_text.hpp"

namespace rondo {

namespace {

std::string picture_title(std::string_view name, const kvx_summary& summary,
                          const loop_check& loop) {
  using namespace kvxinfo_messages;
  constexpr encoding utf8 = encoding::utf8;
  std::string title(own_name_of(name));
  if (summary.sample_rate) {
    title.append("  ").append(number_text(*summary.sample_rate)).append(" Hz");
  }
  title.append("  ").append(fill(bits.form(utf8), {number_at("bits", summary.fields.bits)}));
  if (summary.sample_rate) {
    const double length = static_cast<double>(summary.fields.sample_count) /
                          static_cast<double>(*summary.sample_rate);
    title.append("  ").append(fill(seconds.form(utf8), {decimal_at("seconds", length, 2)}));
  }
  if (loop.measured) {
    title.append("  ").append(
        fill(picture_seam.form(utf8), {text_at("seam", seam_text(loop.seam_db, utf8))}));
    title.append("  ").append(
        fill(picture_step.form(utf8), {text_at("step", seam_text(loop.click_db, utf8))}));
  }
  return title;
}

}  // namespace

std::string file_picture_svg(std::string_view name, const kvx_summary& summary,
                             const body_look& look) {
  expects(look.picture.has_value(), "the body was looked at for a picture");
  const picture_parts& parts = *look.picture;
  return loop_picture_svg(picture_title(name, summary, look.loop), parts.outline, parts.loop,
                          parts.wrap, summary.sample_rate);
}

}  // namespace rondo
