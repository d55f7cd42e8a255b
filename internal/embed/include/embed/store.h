// A read-only file store compiled into the executable.
//
// A module that ships data embeds its data folder as one store with the CMake function
// vorn_embed_store (cmake/embed.cmake) and reaches it through the accessor generated for it:
// `vorn::embed::ModelsStore()` for a store named "models", declared in "embed/models_store.h".
// Paths are slash-separated and relative to the data folder ("data/sounds/SOUND_MAP.csv");
// "." (or "") is the folder itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codec/result.h"

namespace vorn::embed {

// One row of a generated store table: the file's path and its bytes, which the assembler put
// in place and whose length it wrote beside them.
struct StoreFile {
  const char* path;
  const unsigned char* data;
  const std::uint64_t* size;
};

// One entry of a directory listing.
struct DirEntry {
  std::string Name;
  bool IsDir = false;
  bool operator==(const DirEntry&) const = default;
};

class Store {
 public:
  Store(std::string_view name, const StoreFile* files, std::size_t count);

  const std::string& Name() const { return name_; }
  std::size_t FileCount() const { return files_.size(); }

  // Whether `path` names a file or a directory of the store.
  bool Exists(std::string_view path) const;
  bool IsDir(std::string_view path) const;

  // The whole content of a file. The bytes live as long as the program and are followed by
  // a zero byte (not counted), so a text file can also be used as a C string.
  codec::Result<std::string_view> ReadFile(std::string_view path) const;

  // The files and sub-directories directly inside a directory, in byte order of their names.
  codec::Result<std::vector<DirEntry>> ReadDir(std::string_view path) const;

 private:
  struct file {
    std::string path;
    std::string_view bytes;
  };
  // Index of the first file whose path is not below `prefix` in byte order.
  std::size_t lowerBound(std::string_view prefix) const;

  std::string name_;
  std::vector<file> files_;  // sorted by path
};

}  // namespace vorn::embed
