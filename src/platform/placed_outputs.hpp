#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_identity.hpp"

namespace rondo {

// The key under which an output's name is compared with the other output names of a run, as the
// file system that takes the outputs compares names: on POSIX systems the folder, by identity
// where it exists, and the own name; on Windows without case, with either separator, and without
// the dots and spaces that Windows drops from the end of a name. Two names of one key are one file;
// two keys may still be one file (a link, a card that ignores case), which placed_outputs finds
// when the file is placed.
std::string output_name_key(std::string_view name);

// The files that the inputs of a run are, each under the first name it was given, taken before
// any output is written, so that no output of the run lands on another of its inputs.
class run_inputs {
 public:
  // The file the name leads to; a name that leads to none counts for nothing here (it fails in
  // its own turn).
  std::optional<file_identity> add(const std::string& name);
  // The input, other than `own`, that the output name leads to, if any.
  std::optional<std::string> input_at(const std::string& output,
                                      const std::optional<file_identity>& own) const;

 private:
  std::map<file_identity, std::string> named_;
};

// The outputs that one run has put in place, by the files they are, so that an output whose
// name turns out to lead to one of them (another spelling of it on a file system that ignores
// case, a link) does not simply replace it, on every file system. Shared by the run's jobs,
// whatever thread each runs on. The run's order decides, not the clock: an output meeting one of
// an earlier input fails, and one meeting an output of a later input takes its place, which
// then counts as refused, so that what a run leaves and says is the same however its jobs are
// spread over threads.
class placed_outputs {
 public:
  // The text an output fails with when it meets an earlier output of the run: the output's
  // owner (the input it is made of), its name, and the earlier output's owner.
  using clash_text = std::string (*)(std::string_view owner, std::string_view name,
                                     std::string_view earlier);
  explicit placed_outputs(clash_text text) noexcept : text_(text) {}
  placed_outputs(const placed_outputs&) = delete;
  placed_outputs& operator=(const placed_outputs&) = delete;

  // The failure text of an output that met an output of an earlier input, or was placed and
  // then replaced by one, naming the earliest input whose output took that place; none for an
  // output that met none. Final once every output of an earlier input has been placed or has
  // failed.
  std::optional<std::string> replaced(std::size_t order, std::string_view owner,
                                      std::string_view name);

 private:
  friend class output_placing;
  struct placer {
    std::size_t order;
    std::string name;
  };
  clash_text text_;
  std::mutex lock_;
  std::map<file_identity, placer> owners_;
  // Each output refused or replaced, by its order, with the output that it met.
  std::map<std::size_t, placer> replaced_;
};

// The run an output belongs to, its place in the run's order, and the input it is made of.
struct output_claim {
  placed_outputs& run;
  std::size_t order;
  std::string owner;
};

// Holds the run's outputs still while one output is checked, put in place and recorded, so that
// two jobs never both find a name free and both take it. Without a claim it does nothing.
class output_placing {
 public:
  enum class meeting { later_replaced, any_refused };
  // Fails with the run's clash text when the name leads to a file that this run has placed for
  // an earlier input, or, with any_refused (for a file written where it is), for any input.
  output_placing(const output_claim* claim, std::string_view name,
                 meeting rule = meeting::later_replaced);
  // The output is in place as this file, in place of the one met, if any; a file unknown (no
  // identity) is not recorded.
  void placed(const std::optional<file_identity>& file);

 private:
  const output_claim* claim_;
  std::unique_lock<std::mutex> lock_;
  std::optional<file_identity> met_;
};

}  // namespace rondo
