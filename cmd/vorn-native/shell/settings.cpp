#include "settings.h"

#include <algorithm>

#include "codec/json.h"
#include "codec/json_read.h"
#include "data_dir.h"
#include "game/file_io.h"

namespace vorn::native {

namespace {

constexpr const char* settingsFileName = "settings.json";

codec::ReadStatus readSettings(const codec::Json& v, settings& s) {
  return codec::ObjectReader(v)
      .Field("musicVolume", s.MusicVolume)
      .Field("sfxVolume", s.SFXVolume)
      .Field("fov", s.FOV)
      .Done();
}

}  // namespace

settings defaultSettings() { return settings{musicVolumeDefault, sfxVolumeDefault, fovDefault}; }

int64_t clampVol(int64_t v) { return std::clamp<int64_t>(v, 0, 100); }
int64_t clampFOV(int64_t v) { return std::clamp(v, fovMin, fovMax); }

std::string settingsFile() { return dataDir() + "/" + settingsFileName; }

settings loadSettings() { return loadSettings(settingsFile()); }

settings loadSettings(const std::string& path) {
  codec::Result<std::string> text = game::readWholeFile(path);
  if (!text) return defaultSettings();
  codec::Result<codec::Json> doc = codec::ParseJson(*text);
  if (!doc) return defaultSettings();
  settings s;
  if (readSettings(*doc, s)) return defaultSettings();
  s.MusicVolume = clampVol(s.MusicVolume);
  s.SFXVolume = clampVol(s.SFXVolume);
  s.FOV = s.FOV == 0 ? fovDefault : clampFOV(s.FOV);
  return s;
}

std::string encodeSettings(const settings& s) {
  const codec::Json doc = codec::JsonObject{
      {"musicVolume", s.MusicVolume},
      {"sfxVolume", s.SFXVolume},
      {"fov", s.FOV},
  };
  // Integers always encode.
  return codec::WriteJson(doc, codec::JsonPrettyNewline).ValueOr("");
}

void saveSettings(const settings& s) { saveSettings(s, settingsFile()); }

void saveSettings(const settings& s, const std::string& path) {
  // Through a temporary file and a rename, so a failed write leaves the old settings whole.
  (void)game::writeFileAtomic(path, encodeSettings(s), settingsFileMode);
}

}  // namespace vorn::native
