#include "kvxprep/prep_options.hpp"

#include <getopt.h>

#include <limits>

#include "kvx/header_layout.hpp"
#include "util/long_options.hpp"
#include "util/number_text.hpp"

namespace rondo {

namespace {

enum long_only : int {
  keep_tail = 256,
  normalize,
  fit,
  help,
  version,
  find_loop,
  crossfade,
  loop_cents
};

constexpr const char* short_options = ":r:b:c:l:wo:d:j:qvnR";

const option long_option_table[] = {
    {"rate", required_argument, nullptr, 'r'},
    {"bits", required_argument, nullptr, 'b'},
    {"channel", required_argument, nullptr, 'c'},
    {"loop", required_argument, nullptr, 'l'},
    {"keep-tail", no_argument, nullptr, keep_tail},
    {"normalize", no_argument, nullptr, normalize},
    {"fit", required_argument, nullptr, fit},
    {"wave", no_argument, nullptr, 'w'},
    {"output", required_argument, nullptr, 'o'},
    {"output-dir", required_argument, nullptr, 'd'},
    {"jobs", required_argument, nullptr, 'j'},
    {"quiet", no_argument, nullptr, 'q'},
    {"verbose", no_argument, nullptr, 'v'},
    {"dry-run", no_argument, nullptr, 'n'},
    {"recursive", no_argument, nullptr, 'R'},
    {"find-loop", optional_argument, nullptr, find_loop},
    {"crossfade", required_argument, nullptr, crossfade},
    {"loop-cents", required_argument, nullptr, loop_cents},
    {"help", no_argument, nullptr, help},
    {"version", no_argument, nullptr, version},
    {nullptr, 0, nullptr, 0},
};

usage_error bad_value(std::string_view option, std::string_view value) {
  return {usage_error::kind::bad_value, std::string(option), std::string(value)};
}

usage_error refused(usage_error::kind what, std::string_view option = {}) {
  return {what, std::string(option), {}};
}

usage_error conflict(std::string_view first, std::string_view second) {
  return {usage_error::kind::options_conflict, std::string(first), std::string(second)};
}

// "FROM:TO", two whole numbers.
std::optional<std::pair<std::uint64_t, std::uint64_t>> frame_pair(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    return std::nullopt;
  }
  const auto first = whole_number<std::uint64_t>(text.substr(0, colon));
  const auto second = whole_number<std::uint64_t>(text.substr(colon + 1));
  if (!first || !second) {
    return std::nullopt;
  }
  return std::pair(*first, *second);
}

}  // namespace

std::optional<std::uint64_t> parse_byte_count(std::string_view text) {
  std::uint64_t unit = 1;
  if (!text.empty() && (text.back() == 'K' || text.back() == 'k')) {
    unit = 1024;
    text.remove_suffix(1);
  } else if (!text.empty() && (text.back() == 'M' || text.back() == 'm')) {
    unit = std::uint64_t{1024} * 1024;
    text.remove_suffix(1);
  }
  const auto count = whole_number<std::uint64_t>(text);
  if (!count || *count == 0 || *count > std::numeric_limits<std::uint64_t>::max() / unit) {
    return std::nullopt;
  }
  return *count * unit;
}

std::variant<parsed_command_line, usage_error> parse_prep_command_line(
    std::span<const std::string_view> arguments) {
  argument_vector argv(arguments);
  const int argc = argv.count();

  parsed_command_line parsed;
  prep_options& options = parsed.options;
  restart_getopt();
  for (;;) {
    const int option = getopt_long(argc, argv.data(), short_options, long_option_table, nullptr);
    if (option == -1) {
      break;
    }
    const std::string_view value = optarg != nullptr ? std::string_view(optarg) : "";
    switch (option) {
      case 'r': {
        const auto rate = whole_number<std::uint32_t>(value);
        if (!rate || !rate_code_for(*rate)) {
          return bad_value("--rate", value);
        }
        options.rate = *rate;
        break;
      }
      case 'b': {
        // Read as every other number is, so that "016" is 16 here as it is for --rate.
        const auto bits = whole_number<std::uint8_t>(value);
        if (!bits || (*bits != 8 && *bits != 16)) {
          return bad_value("--bits", value);
        }
        options.bits = *bits;
        break;
      }
      case 'c': {
        const auto channel = whole_number<std::uint32_t>(value);
        if (!channel || *channel == 0) {
          return bad_value("--channel", value);
        }
        options.channel = *channel - 1;
        break;
      }
      case 'l': {
        options.loop_last.reset();
        if (value == "none") {
          options.loop = no_loop{};
        } else if (const auto start = whole_number<std::uint64_t>(value)) {
          options.loop = *start;
        } else if (const auto span = frame_pair(value)) {
          options.loop = span->first;
          options.loop_last = span->second;
        } else {
          return bad_value("--loop", value);
        }
        break;
      }
      case find_loop: {
        loop_search_request search;
        if (optarg != nullptr) {
          search.range = frame_pair(value);
          if (!search.range || search.range->second <= search.range->first) {
            return bad_value("--find-loop", value);
          }
        }
        options.find_loop = search;
        break;
      }
      case crossfade: {
        const auto milliseconds = whole_number<std::uint32_t>(value);
        if (!milliseconds || *milliseconds == 0) {
          return bad_value("--crossfade", value);
        }
        options.crossfade_ms = *milliseconds;
        break;
      }
      case loop_cents: {
        const auto cents = decimal_number(value);
        if (!cents || *cents <= 0.0) {
          return bad_value("--loop-cents", value);
        }
        options.loop_cents = *cents;
        break;
      }
      case keep_tail:
        options.keep_tail = true;
        break;
      case normalize:
        options.normalize = true;
        break;
      case fit: {
        const auto bytes = parse_byte_count(value);
        if (!bytes) {
          return bad_value("--fit", value);
        }
        options.fit_bytes = *bytes;
        break;
      }
      case 'w':
        options.wave = true;
        break;
      case 'o':
        options.output = std::string(value);
        break;
      case 'd':
        options.output_dir = std::string(value);
        break;
      case 'j': {
        const auto jobs = whole_number<unsigned>(value);
        if (!jobs || *jobs == 0) {
          return bad_value("--jobs", value);
        }
        options.jobs = *jobs;
        break;
      }
      case 'q':
        options.quiet = true;
        break;
      case 'v':
        options.verbose = true;
        break;
      case 'n':
        options.dry_run = true;
        break;
      case 'R':
        options.recursive = true;
        break;
      case help:
        parsed.request = prep_request::help;
        break;
      case version:
        parsed.request = prep_request::version;
        break;
      default:
        return refused_option(argv, optind, option, short_options);
    }
  }
  if (parsed.request != prep_request::convert) {
    return parsed;
  }
  for (int i = optind; i < argc; ++i) {
    options.inputs.emplace_back(argv[i]);
  }
  if (options.inputs.empty()) {
    return refused(usage_error::kind::no_input);
  }
  if (options.output && options.output_dir) {
    return conflict("--output", "--output-dir");
  }
  if (options.output && options.inputs.size() > 1) {
    return refused(usage_error::kind::one_input_only, "--output");
  }
  // The loop found replaces any other: a loop asked for, or a body kept past the loop, is
  // another loop. A loop end ends the body, which --keep-tail would keep.
  if (options.find_loop && !std::holds_alternative<loop_from_input>(options.loop)) {
    return conflict("--find-loop", "--loop");
  }
  if (options.find_loop && options.keep_tail) {
    return conflict("--find-loop", "--keep-tail");
  }
  if (options.loop_last && options.keep_tail) {
    return conflict("--loop START:END", "--keep-tail");
  }
  return parsed;
}

}  // namespace rondo
