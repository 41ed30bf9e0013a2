#pragma once

#include <string>
#include <string_view>

#include "kvx/kvx_inspection.hpp"
#include "kvxinfo/loop_check.hpp"

namespace rondo {

// The picture of a file whose body was looked at for one, as SVG text: titled with the file's
// own name, rate, width, length and seam.
std::string file_picture_svg(std::string_view name, const kvx_summary& summary,
                             const body_look& look);

}  // namespace rondo
