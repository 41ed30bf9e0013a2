#pragma once

namespace rondo {

// Exit statuses of kvxprep, and the status of every failure it reports.
inline constexpr int kvxprep_all_converted = 0;
// At least one input failed, or the run had nothing to do.
inline constexpr int kvxprep_some_failed = 1;
inline constexpr int kvxprep_usage = 3;

}  // namespace rondo
