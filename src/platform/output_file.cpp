#include "platform/output_file.hpp"

#include <utility>

namespace rondo {

output_file::output_file(std::string name, const std::optional<file_identity>& input,
                         existing policy, temporary_kind temporary, const output_claim* claim)
    : sink_(open_output(std::move(name), input, policy, temporary, claim)) {}

void output_file::write(std::span<const std::uint8_t> bytes) {
  sink_->write(bytes);
}

void output_file::write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  sink_->write_at(offset, bytes);
}

void output_file::reserve(std::uint64_t size) noexcept {
  sink_->reserve(size);
}

void output_file::close() {
  sink_->close();
}

}  // namespace rondo
