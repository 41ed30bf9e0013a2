#include "platform/placed_outputs.hpp"

#include <utility>

#include "base/failure.hpp"

namespace rondo {

std::optional<file_identity> run_inputs::add(const std::string& name) {
  const std::optional<file_identity> file = identify_named(name);
  if (file) {
    named_.try_emplace(*file, name);
  }
  return file;
}

std::optional<std::string> run_inputs::input_at(const std::string& output,
                                                const std::optional<file_identity>& own) const {
  const std::optional<file_identity> file = identify_named(output);
  if (!file || file == own) {
    return std::nullopt;
  }
  if (const auto input = named_.find(*file); input != named_.end()) {
    return input->second;
  }
  return std::nullopt;
}

std::optional<std::string> placed_outputs::replaced(std::size_t order, std::string_view owner,
                                                    std::string_view name) {
  const std::lock_guard guard(lock_);
  const placer* earliest = nullptr;
  for (auto by = replaced_.find(order); by != replaced_.end();
       by = replaced_.find(by->second.order)) {
    earliest = &by->second;
  }
  if (earliest == nullptr) {
    return std::nullopt;
  }
  return text_(owner, name, earliest->name);
}

output_placing::output_placing(const output_claim* claim, std::string_view name, meeting rule)
    : claim_(claim) {
  if (claim_ == nullptr) {
    return;
  }
  placed_outputs& run = claim_->run;
  lock_ = std::unique_lock(run.lock_);
  const std::optional<file_identity> there = identify_named(std::string(name));
  if (!there) {
    return;
  }
  // A job that starts its output again meets its own first one.
  const auto earlier = run.owners_.find(*there);
  if (earlier == run.owners_.end() || earlier->second.order == claim_->order) {
    return;
  }
  // Refused by an output that a still earlier one may replace yet: which names it is known
  // when this output's turn comes to be reported.
  if (earlier->second.order < claim_->order || rule == meeting::any_refused) {
    run.replaced_.insert_or_assign(claim_->order, earlier->second);
    report_failure(file_error_status, run.text_(claim_->owner, name, earlier->second.name));
  }
  met_ = there;
}

void output_placing::placed(const std::optional<file_identity>& file) {
  if (claim_ == nullptr) {
    return;
  }
  placed_outputs& run = claim_->run;
  if (met_) {
    const auto met = run.owners_.find(*met_);
    run.replaced_.insert_or_assign(met->second.order,
                                   placed_outputs::placer{claim_->order, claim_->owner});
    run.owners_.erase(met);
  }
  if (file) {
    run.owners_.insert_or_assign(*file, placed_outputs::placer{claim_->order, claim_->owner});
  }
}

}  // namespace rondo
