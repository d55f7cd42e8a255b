// The sound map and the embedded clips and music that the audio player loads.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::game {

// Cue name to its clip file names (relative to soundDir), in table order.
using soundMap = std::map<std::string, std::vector<std::string>>;

// Where the table, the clips and the music lie in the game's embedded store.
inline constexpr std::string_view soundMapPath = "data/sounds/SOUND_MAP.csv";
inline constexpr std::string_view soundDir = "data/sounds/";
inline constexpr std::string_view musicPath = "data/music/theme.mp3";

// Builds the map from the table text. `clipReadable` is asked about soundDir + file name for
// every row; rows whose clip it refuses are dropped. A table that does not parse, has no data
// row or lacks a "cue" or "filename" column gives an empty map.
soundMap loadSoundMap(std::string_view table, const std::function<bool(std::string_view)>& clipReadable);
// The same over the shipped table and clips of the embedded store.
soundMap loadSoundMap();

// The shipped sound map, built on the first call and kept for the process.
const soundMap& SoundManifest();

// The bytes of soundDir + name; empty when the name is empty or the file is not in the store.
// The bytes live as long as the program.
std::string_view SoundBytes(std::string_view name);
// The bytes of the music track; empty when it is not in the store.
std::string_view MusicBytes();

}  // namespace vorn::game
