#include "settings.h"

#include <algorithm>

#include "codec/json.h"
#include "codec/json_read.h"
#include "data_dir.h"
#include "game/file_io.h"

namespace vorn::native {

namespace {

constexpr const char* settingsFileName = "settings.json";

}  // namespace

// The file's members, each with its key, in file order.
template <class A, codec::RecordOf<settings> P>
void Describe(A& a, P& s) {
  a("musicVolume", s.MusicVolume);
  a("sfxVolume", s.SFXVolume);
  a("fov", s.FOV);
}

settings defaultSettings() { return settings{musicVolumeDefault, sfxVolumeDefault, fovDefault}; }

int64_t clampVol(int64_t v) { return std::clamp<int64_t>(v, 0, 100); }
int64_t clampFOV(int64_t v) { return std::clamp(v, fovMin, fovMax); }

std::string settingsFile() { return dataDir() + "/" + settingsFileName; }

settings loadSettings() { return loadSettings(settingsFile()); }

settings loadSettings(const std::string& path) {
  codec::Result<std::string> text = game::readWholeFile(path, game::maxSmallFileBytes);
  if (!text) return defaultSettings();
  settings s;
  if (!codec::DecodeJson(*text, s)) return defaultSettings();
  s.MusicVolume = clampVol(s.MusicVolume);
  s.SFXVolume = clampVol(s.SFXVolume);
  s.FOV = s.FOV == 0 ? fovDefault : clampFOV(s.FOV);
  return s;
}

std::string encodeSettings(const settings& s) {
  // Integers always encode.
  return codec::EncodeJson(s, codec::JsonPrettyNewline).ValueOr("");
}

void saveSettings(const settings& s) { saveSettings(s, settingsFile()); }

void saveSettings(const settings& s, const std::string& path) {
  // Through a temporary file and a rename, so a failed write leaves the old settings whole.
  (void)game::writeFileAtomic(path, encodeSettings(s), settingsFileMode);
}

}  // namespace vorn::native
