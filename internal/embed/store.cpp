// Lookups in an embedded store. The table lists files only; directories are the path
// prefixes of those files.
#include "embed/store.h"

#include <algorithm>

namespace vorn::embed {

namespace {

// Both "" and "." name the store's root; every other path must be relative, with no leading slash.
bool isRoot(std::string_view path) { return path.empty() || path == "."; }

// A path of plain names separated by single slashes: no leading or trailing slash, no "."
// or ".." element.
bool validPath(std::string_view path) {
  // The root is accepted before the element loop, which would otherwise reject "" as an empty
  // element and "." as a dot element.
  if (isRoot(path)) return true;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = path.find('/', start);
    // For "a/b", the first pass finds slash 1 and elem "a", then sets start to 2; the second pass
    // gets npos and elem "b" and returns true. "a//b" and "sounds/" each produce an empty elem and
    // fail.
    std::string_view elem = path.substr(start, slash == std::string_view::npos ? std::string_view::npos
                                                                               : slash - start);
    if (elem.empty() || elem == "." || elem == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

// The trailing slash keeps directory "a" from matching file "a.txt" by prefix, and the root's
// empty prefix matches every file.
std::string dirPrefix(std::string_view path) { return isRoot(path) ? std::string() : std::string(path) + "/"; }

}  // namespace

// Each entry's string_view points at the StoreFile's data rather than holding its own bytes, so
// that data must outlive the Store.
Store::Store(std::string_view name, const StoreFile* files, std::size_t count) : name_(name) {
  files_.reserve(count);
  for (std::size_t i = 0; i < count; i++) {
    files_.push_back(file{files[i].path, std::string_view(reinterpret_cast<const char*>(files[i].data),
                                                          static_cast<std::size_t>(*files[i].size))});
  }
  // Sorting by full path lets lowerBound search in binary order and puts all files under one
  // directory prefix in one contiguous run.
  std::sort(files_.begin(), files_.end(), [](const file& a, const file& b) { return a.path < b.path; });
}

// Returns the index of the first file whose path is not less than prefix, or files_.size() when
// there is none.
std::size_t Store::lowerBound(std::string_view prefix) const {
  auto it = std::lower_bound(files_.begin(), files_.end(), prefix,
                             [](const file& f, std::string_view p) { return f.path < p; });
  return static_cast<std::size_t>(it - files_.begin());
}

bool Store::IsDir(std::string_view path) const {
  if (isRoot(path)) return true;
  if (!validPath(path)) return false;
  std::string prefix = dirPrefix(path);
  std::size_t i = lowerBound(prefix);
  // Paths starting with the prefix sort right after it, so testing the first candidate is enough.
  // For "sounds", the prefix is "sounds/" and the first path at or after it is
  // "sounds/SOUND_MAP.csv", which matches.
  return i < files_.size() && files_[i].path.starts_with(prefix);
}

bool Store::Exists(std::string_view path) const {
  if (!validPath(path)) return false;
  // IsDir handles the root and directories, which the exact-path comparison below would never
  // match.
  if (IsDir(path)) return true;
  std::size_t i = lowerBound(path);
  return i < files_.size() && files_[i].path == path;
}

codec::Result<std::string_view> Store::ReadFile(std::string_view path) const {
  std::string where = "open " + name_ + ":" + std::string(path) + ": ";
  if (!validPath(path)) return codec::Error{where + "invalid path"};
  std::size_t i = lowerBound(path);
  // An exact file match is tried first; only when it fails is the path checked as a directory, to
  // choose the error text.
  if (i < files_.size() && files_[i].path == path) return files_[i].bytes;
  if (IsDir(path)) return codec::Error{where + "is a directory"};
  return codec::Error{where + "file does not exist"};
}

codec::Result<std::vector<DirEntry>> Store::ReadDir(std::string_view path) const {
  std::string where = "open " + name_ + ":" + std::string(path) + ": ";
  if (!validPath(path)) return codec::Error{where + "invalid path"};
  if (!IsDir(path)) {
    std::size_t i = lowerBound(path);
    // When the path is not a directory, this tells apart a file of that name from a path that does
    // not exist at all.
    if (i < files_.size() && files_[i].path == path) return codec::Error{where + "not a directory"};
    return codec::Error{where + "directory does not exist"};
  }
  std::string prefix = dirPrefix(path);
  std::vector<DirEntry> entries;
  for (std::size_t i = lowerBound(prefix); i < files_.size() && files_[i].path.starts_with(prefix); i++) {
    std::string_view rest = std::string_view(files_[i].path).substr(prefix.size());
    std::size_t slash = rest.find('/');
    // The entry is the first element after the prefix, marked as a directory when a slash follows
    // it. With prefix "sounds/", the path "sounds/combat/hit_1.wav" gives rest "combat/hit_1.wav"
    // and the entry {"combat", true}.
    DirEntry e{std::string(rest.substr(0, slash)), slash != std::string_view::npos};
    // Files of one sub-directory follow each other, so a repeat is always the last entry.
    if (entries.empty() || entries.back() != e) entries.push_back(std::move(e));
  }
  // Path order is not name order: "a.txt" sorts before "a/b" but the name "a" before "a.txt".
  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.Name < b.Name; });
  return entries;
}

}  // namespace vorn::embed
