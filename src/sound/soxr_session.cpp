#include "sound/soxr_session.hpp"

#include <soxr.h>

#include <algorithm>
#include <cmath>

#include "base/failure.hpp"

namespace rondo {

namespace {

// Output frames that libsoxr may give beyond in × ratio from its filter's delay line.
constexpr std::size_t output_slack = 256;

}  // namespace

void soxr_session::closer::operator()(::soxr* handle) const {
  soxr_delete(handle);
}

soxr_session::soxr_session(double in_rate, double out_rate)
    : ratio_{out_rate / in_rate}, out_(output_piece) {
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT64_I, SOXR_FLOAT64_I);
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ | SOXR_LINEAR_PHASE, 0);
  // One thread: a mono stream gains nothing from more, and the output stays the same on every
  // machine.
  const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  soxr_error_t error = nullptr;
  handle_.reset(soxr_create(in_rate, out_rate, 1, &error, &io, &quality, &runtime));
  if (error != nullptr || !handle_) {
    report_library_failure();
  }
  most_input_ = std::max<std::size_t>(
      1, static_cast<std::size_t>(static_cast<double>(output_piece - output_slack) / ratio_));
}

std::span<const double> soxr_session::step(std::span<const double>& in) {
  const std::span<const double> offered = in.first(std::min(in.size(), most_input_));
  // A null input would tell libsoxr that the input has ended.
  static constexpr double nothing = 0.0;
  const double* from = offered.empty() ? &nothing : offered.data();
  std::size_t taken = 0;
  std::size_t made = 0;
  const soxr_error_t error =
      soxr_process(handle_.get(), from, offered.size(), &taken, out_.data(), out_.size(), &made);
  if (error != nullptr) {
    report_library_failure();
  }
  if (taken == 0 && made == 0 && !offered.empty()) {
    report_library_failure();
  }
  in = in.subspan(taken);
  last_full_ = made == out_.size();
  return std::span<const double>(out_).first(made);
}

std::span<const double> soxr_session::drain_step() {
  std::size_t made = 0;
  const soxr_error_t error =
      soxr_process(handle_.get(), nullptr, 0, nullptr, out_.data(), out_.size(), &made);
  if (error != nullptr) {
    report_library_failure();
  }
  last_full_ = false;
  return std::span<const double>(out_).first(made);
}

std::uint64_t filter_reach(double ratio) {
  return static_cast<std::uint64_t>(std::ceil(272.0 / std::min(ratio, 1.0))) + 64;
}

}  // namespace rondo
