#include "platform/directory_tree.hpp"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

namespace rondo {

namespace {

// Folders kept open for the folders below them still to read; deeper ones are opened again from
// the nearest one kept, so that no tree runs out of descriptors.
constexpr std::size_t held_folders = 32;

// A folder still to read, or one read that is kept open while folders below it wait to be read.
struct pending_folder {
  pending_folder(std::string relative_name, std::string own_name,
                 std::shared_ptr<pending_folder> above, std::size_t& held_count)
      : relative(std::move(relative_name)),
        own(std::move(own_name)),
        parent(std::move(above)),
        held(held_count) {}
  ~pending_folder() { keep(nullptr); }
  pending_folder(const pending_folder&) = delete;
  pending_folder& operator=(const pending_folder&) = delete;

  void keep(std::unique_ptr<open_folder> folder) {
    if (opened) {
      --held;
    }
    opened = std::move(folder);
    if (opened) {
      ++held;
    }
  }

  // One of the folders inside this one has been opened: once none waits, this one is let go.
  void one_opened() {
    if (--waiting == 0) {
      keep(nullptr);
    }
  }

  std::string relative;  // given up once the folder has been read
  std::string own;
  std::shared_ptr<pending_folder> parent;  // none for the folder named
  std::unique_ptr<open_folder> opened;
  std::size_t waiting = 0;  // folders inside this one still to open
  std::size_t& held;        // how many of the run's pending folders are open
};

// The folder opened inside the nearest folder above it that is still open, or, where none is,
// inside the folder named, opened again by its name.
std::unique_ptr<open_folder> reopen(const pending_folder& folder, const std::string& name,
                                    input_cause& cause) {
  std::vector<const pending_folder*> way{&folder};
  const pending_folder* above = folder.parent.get();
  for (; !above->opened && above->parent; above = above->parent.get()) {
    way.push_back(above);
  }
  std::unique_ptr<open_folder> at;
  if (!above->opened) {
    at = open_folder::open(name, cause);
    if (!at) {
      return nullptr;
    }
  }
  const open_folder* from = at ? at.get() : above->opened.get();
  for (auto step = way.rbegin(); step != way.rend(); ++step) {
    std::unique_ptr<open_folder> inside = from->open_inside((*step)->own, cause);
    if (!inside) {
      return nullptr;
    }
    at = std::move(inside);
    from = at.get();
  }
  return at;
}

// Where an entry stands in the listing: a folder that cannot be read where its entries would.
std::string order_key(const found_entry& entry) {
  return entry.what == folder_entry::kind::folder ? joined_path(entry.relative, "")
                                                  : entry.relative;
}

}  // namespace

std::vector<found_entry> walk_folder(const std::string& name, bool recursive,
                                     const std::vector<file_identity>& not_entered) {
  std::vector<found_entry> found;
  std::set<file_identity> entered;
  std::size_t held = 0;
  const auto top = std::make_shared<pending_folder>(std::string(), std::string(), nullptr, held);
  std::vector<std::shared_ptr<pending_folder>> folders{top};
  while (!folders.empty()) {
    const std::shared_ptr<pending_folder> folder = std::move(folders.back());
    folders.pop_back();
    input_cause cause = input_cause::read_failed;
    std::unique_ptr<open_folder> opened =
        folder == top ? open_folder::open(name, cause) : reopen(*folder, name, cause);
    if (folder != top) {
      folder->parent->one_opened();
    }
    // The folder named is read whatever it is; one below it only once, and none left out.
    if (opened) {
      const std::optional<file_identity> identity = opened->identity();
      const bool fresh = identity && entered.insert(*identity).second;
      if (folder != top &&
          (!fresh || std::ranges::find(not_entered, *identity) != not_entered.end())) {
        continue;
      }
    }
    std::vector<folder_entry> entries;
    if (!opened || !opened->read(entries, cause)) {
      found.push_back({folder->relative, folder_entry::kind::folder, cause});
      continue;
    }
    for (folder_entry& entry : entries) {
      std::string below =
          folder->relative.empty() ? entry.name : joined_path(folder->relative, entry.name);
      if (entry.what == folder_entry::kind::folder) {
        if (recursive) {
          folders.push_back(std::make_shared<pending_folder>(std::move(below),
                                                             std::move(entry.name), folder, held));
          ++folder->waiting;
        }
      } else if (entry.what != folder_entry::kind::folder_link) {
        found.push_back({std::move(below), entry.what});
      }
    }
    if (folder->waiting > 0 && held < held_folders) {
      folder->keep(std::move(opened));
    }
    folder->relative = std::string();
  }
  std::ranges::sort(found, {}, order_key);
  return found;
}

}  // namespace rondo
