/*
 * Loads the table that maps cue names to sound clip files from the embedded game store, and serves
 * clip and music bytes from it. loadSoundMap parses the CSV, finds the "cue" and "filename"
 * columns by header name regardless of case and spacing, and keeps for each cue the files whose
 * path under soundDir passes a readability check. SoundManifest builds the map once and returns
 * the cached result after that.
 */
#include "game/sound_map.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "codec/csv.h"
#include "embed/game_store.h"
#include "text_match.h"

namespace vorn::game {

namespace {

std::string_view trimmed(std::string_view s) {
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// A file of the store, not a folder: only a file can be handed to the audio player.
bool storeFileReadable(std::string_view path) { return embed::GameStore().ReadFile(path).Ok(); }

// Marks a header column that was not found.
constexpr std::ptrdiff_t noColumn = -1;

}  // namespace

soundMap loadSoundMap(std::string_view table, const std::function<bool(std::string_view)>& clipReadable) {
  soundMap m;
  auto records = codec::ReadCsv(table);
  // A parse failure, or a table without a header plus at least one data row, gives an empty map.
  if (!records.Ok() || records->size() < 2) return m;

  const codec::CsvRow& header = records->front();
  std::ptrdiff_t cueCol = noColumn;
  std::ptrdiff_t fileCol = noColumn;
  for (std::size_t i = 0; i < header.size(); i++) {
    const std::string name = lowerASCII(trimmed(header[i]));
    if (name == "cue") cueCol = static_cast<std::ptrdiff_t>(i);
    // If a header name appears twice, the later column wins.
    if (name == "filename") fileCol = static_cast<std::ptrdiff_t>(i);
  }
  if (cueCol == noColumn || fileCol == noColumn) return m;

  // need is the larger of the two column indices; a row must have more cells than that to be used.
  const auto need = static_cast<std::size_t>(std::max(cueCol, fileCol));
  for (std::size_t r = 1; r < records->size(); r++) {
    const codec::CsvRow& row = (*records)[r];
    if (row.size() <= need) continue;
    std::string_view cue = trimmed(row[static_cast<std::size_t>(cueCol)]);
    std::string_view file = trimmed(row[static_cast<std::size_t>(fileCol)]);
    if (cue.empty() || file.empty()) continue;
    // Each file is checked at soundDir plus its name, and unreadable clips are dropped. A cue that
    // appears on several rows collects all its files in row order.
    if (!clipReadable(std::string(soundDir) + std::string(file))) continue;
    m[std::string(cue)].emplace_back(file);
  }
  return m;
}

soundMap loadSoundMap() {
  auto table = embed::GameStore().ReadFile(soundMapPath);
  if (!table.Ok()) return {};
  return loadSoundMap(*table, storeFileReadable);
}

const soundMap& SoundManifest() {
  // A function-local static, so the map is loaded on the first call and reused after that; C++11
  // makes this first-time setup thread-safe.
  static const soundMap manifest = loadSoundMap();
  return manifest;
}

std::string_view SoundBytes(std::string_view name) {
  if (name.empty()) return {};
  // An empty name or a missing file gives an empty view.
  return embed::GameStore().ReadFile(std::string(soundDir) + std::string(name)).ValueOr({});
}

// If the music file is missing, the result is empty.
std::string_view MusicBytes() { return embed::GameStore().ReadFile(musicPath).ValueOr({}); }

}  // namespace vorn::game
