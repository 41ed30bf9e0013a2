#include "sound/soxr_session.hpp"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace rondo {

namespace {

[[noreturn]] void fail(soxr_error_t error) {
  throw std::runtime_error(std::string("libsoxr: ") + error);
}

// Room for the output of `frames` input frames, and some, so that one call rarely needs another.
std::size_t room_for(std::size_t frames, double ratio) {
  return static_cast<std::size_t>(std::ceil(static_cast<double>(frames) * ratio)) + 256;
}

}  // namespace

void soxr_session::closer::operator()(::soxr* handle) const {
  soxr_delete(handle);
}

soxr_session::soxr_session(double in_rate, double out_rate) : ratio_{out_rate / in_rate} {
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT64_I, SOXR_FLOAT64_I);
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ | SOXR_LINEAR_PHASE, 0);
  // One thread: a mono stream gains nothing from more, and the output stays the same on every
  // machine.
  const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  soxr_error_t error = nullptr;
  handle_.reset(soxr_create(in_rate, out_rate, 1, &error, &io, &quality, &runtime));
  if (error != nullptr || !handle_) {
    fail(error != nullptr ? error : "cannot create a resampler");
  }
}

void soxr_session::feed(std::span<const double> in, std::vector<double>& out) {
  std::size_t used = 0;
  bool output_full = true;
  // libsoxr takes less input than offered when the output buffer is full; offer the rest again.
  while (used < in.size() || output_full) {
    const std::size_t offset = out.size();
    const std::size_t room = room_for(in.size() - used, ratio_);
    out.resize(offset + room);
    std::size_t taken = 0;
    std::size_t made = 0;
    const soxr_error_t error = soxr_process(handle_.get(), in.data() + used, in.size() - used,
                                            &taken, out.data() + offset, room, &made);
    if (error != nullptr) {
      fail(error);
    }
    out.resize(offset + made);
    if (taken == 0 && made == 0 && used < in.size()) {
      fail("the resampler takes no more input");
    }
    used += taken;
    output_full = made == room;
  }
}

void soxr_session::drain(std::vector<double>& out) {
  for (;;) {
    const std::size_t offset = out.size();
    // The loop asks again until nothing is left, so the room need not grow with the ratio.
    const std::size_t room = room_for(4096, std::min(ratio_, 1.0));
    out.resize(offset + room);
    std::size_t made = 0;
    const soxr_error_t error =
        soxr_process(handle_.get(), nullptr, 0, nullptr, out.data() + offset, room, &made);
    if (error != nullptr) {
      fail(error);
    }
    out.resize(offset + made);
    if (made == 0) {
      return;
    }
  }
}

std::uint64_t filter_reach(double ratio) {
  return static_cast<std::uint64_t>(std::ceil(272.0 / std::min(ratio, 1.0))) + 64;
}

}  // namespace rondo
