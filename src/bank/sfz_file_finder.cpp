#include "bank/sfz_file_finder.hpp"

#include <algorithm>

#include "base/ascii_case.hpp"

namespace rondo {

namespace {

bool is_drive_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The name below a folder; a bare name stays bare below the current folder.
std::string below(const std::string& folder, std::string_view name) {
  return folder.empty() ? std::string(name) : joined_path(folder, std::string(name));
}

// The name as same_letters compares it.
std::string lowered(std::string_view name) {
  std::string letters(name);
  std::transform(letters.begin(), letters.end(), letters.begin(), lower_ascii);
  return letters;
}

}  // namespace

std::optional<std::string> sfz_file_finder::find(const std::string& base,
                                                 std::string_view written) {
  std::string path(written);
  std::replace(path.begin(), path.end(), '\\', '/');
  // The root, or a drive's root, that the name starts from.
  const bool on_drive =
      path.size() >= 3 && is_drive_letter(path[0]) && path[1] == ':' && path[2] == '/';
  const std::size_t at = on_drive ? 3 : path.starts_with('/') ? 1 : 0;
  std::string folder = at > 0 ? path.substr(0, at) : base == "." ? std::string() : base;
  std::vector<std::string_view> parts;
  const std::string_view rest = std::string_view(path).substr(at);
  for (std::size_t start = 0; start <= rest.size();) {
    const std::size_t slash = std::min(rest.find('/', start), rest.size());
    const std::string_view part = rest.substr(start, slash - start);
    if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  if (parts.empty() || parts.back() == "..") {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i] == "..") {
      folder = below(folder, "..");
      continue;
    }
    const std::optional<std::string> entry = entry_for(folder, parts[i], i + 1 == parts.size());
    if (!entry) {
      return std::nullopt;
    }
    folder = below(folder, *entry);
  }
  return folder;
}

namespace {

// The entries of a folder, none where it cannot be read: a sample there is then missing.
std::vector<folder_entry> entries_of(const std::string& folder) {
  std::vector<folder_entry> entries;
  input_cause cause = input_cause::missing;
  if (const std::unique_ptr<open_folder> opened = open_folder::open(folder, cause)) {
    if (!opened->read(entries, cause)) {
      entries.clear();
    }
  }
  return entries;
}

}  // namespace

const sfz_file_finder::listing& sfz_file_finder::listing_of(const std::string& folder) {
  auto known = listings_.find(folder);
  if (known == listings_.end()) {
    listing made{entries_of(folder.empty() ? "." : folder), {}};
    std::sort(made.entries.begin(), made.entries.end(),
              [](const folder_entry& a, const folder_entry& b) { return a.name < b.name; });
    for (std::size_t i = 0; i < made.entries.size(); ++i) {
      made.by_letters.emplace(lowered(made.entries[i].name), i);
    }
    known = listings_.emplace(folder, std::move(made)).first;
  }
  return known->second;
}

std::optional<std::string> sfz_file_finder::entry_for(const std::string& folder,
                                                      std::string_view part, bool want_file) {
  const listing& found = listing_of(folder);
  // A link to a folder, or on Windows a junction, leads to a folder too.
  const auto fits = [&](const folder_entry& entry) {
    return want_file ? entry.what == folder_entry::kind::file
                     : entry.what == folder_entry::kind::folder ||
                           entry.what == folder_entry::kind::folder_link;
  };
  const auto exact = std::lower_bound(
      found.entries.begin(), found.entries.end(), part,
      [](const folder_entry& entry, std::string_view name) { return entry.name < name; });
  if (exact != found.entries.end() && exact->name == part && fits(*exact)) {
    return exact->name;
  }
  const auto [first, last] = found.by_letters.equal_range(lowered(part));
  for (auto candidate = first; candidate != last; ++candidate) {
    if (fits(found.entries[candidate->second])) {
      return found.entries[candidate->second].name;
    }
  }
  return std::nullopt;
}

}  // namespace rondo
