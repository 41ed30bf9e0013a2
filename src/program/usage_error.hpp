#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace rondo {

// What is wrong with a companion's command line, as its parser found it.
struct usage_error {
  enum class kind : std::uint8_t {
    unknown_option,  // `option`, as it was written
    missing_value,   // `option`
    bad_value,       // `option` and its `value`
    no_input,
    extra_operand,     // `value`, the first word too many
    options_conflict,  // `option` and `value` name the two options
    one_input_only,    // `option` takes only one input
    folder_needed,     // `option`'s `value` must name a folder, for several inputs
    value_outside,     // `option`'s `value` lies outside `lowest` to `highest`
    gain_chosen,       // `option` gives a gain that `value`, another option, chooses itself
    number_needed,     // `option`'s `value` ends at the = that a number must follow
    value_too_large,   // `option`'s `value` is larger than `highest`, the most it can hold
    below_headers,     // `option`'s budget `value` is less than the outputs' headers, `lowest`
    not_for_banks,     // `option` cannot be used with the bank `value`
  };
  kind what;
  std::string option = {};
  std::string value = {};
  std::string lowest = {};
  std::string highest = {};
};

// A command line as a companion's parser read it: the command, or what is wrong with it. It reads
// as an optional command does.
template <typename Command>
class command_or_error {
 public:
  command_or_error(Command command) : value_(std::move(command)) {}  // NOLINT: converts
  command_or_error(usage_error error) : value_(std::move(error)) {}  // NOLINT: converts

  explicit operator bool() const { return std::holds_alternative<Command>(value_); }
  const Command& operator*() const { return std::get<Command>(value_); }
  const Command* operator->() const { return &std::get<Command>(value_); }
  const usage_error& error() const { return std::get<usage_error>(value_); }

 private:
  std::variant<Command, usage_error> value_;
};

// The one line a wrong command line gets: what is wrong, and where the usage is to be seen.
std::string usage_error_line(const usage_error& error, std::string_view program);

}  // namespace rondo
