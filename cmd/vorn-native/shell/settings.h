// The three user settings that outlive a run: music volume, effects volume (both in percent)
// and the horizontal field of view of the first-person views (degrees). They live in
// "settings.json" in the data directory as a small JSON object:
//
//   {
//     "musicVolume": 45,
//     "sfxVolume": 80,
//     "fov": 100
//   }
#pragma once

#include <cstdint>
#include <string>

namespace vorn::native {

inline constexpr int64_t fovMin = 70;
inline constexpr int64_t fovMax = 130;
inline constexpr int64_t fovDefault = 100;
inline constexpr int64_t musicVolumeDefault = 45;
inline constexpr int64_t sfxVolumeDefault = 80;
inline constexpr int64_t settingsSliderW = 260;  // slider track width in pixels
inline constexpr unsigned settingsFileMode = 0644;

struct settings {
  int64_t MusicVolume = 0;
  int64_t SFXVolume = 0;
  int64_t FOV = 0;

  bool operator==(const settings&) const = default;
};

// What a missing or unreadable file gives: music 45, effects 80, field of view 100.
settings defaultSettings();

int64_t clampVol(int64_t v);  // 0..100
int64_t clampFOV(int64_t v);  // fovMin..fovMax

// "settings.json" in the data directory (which this creates).
std::string settingsFile();

// The stored settings. A file that cannot be read, is not JSON, or holds a value of the wrong
// type gives the defaults. Otherwise an absent key counts as 0, the volumes are clamped to
// 0..100 and the field of view is fovDefault when 0, else clamped to fovMin..fovMax.
settings loadSettings();
settings loadSettings(const std::string& path);

// The file's text: the three keys in order, two-space indent, trailing newline.
std::string encodeSettings(const settings& s);

// Writes the settings file; a failure is ignored and leaves the old file whole.
void saveSettings(const settings& s);
void saveSettings(const settings& s, const std::string& path);

}  // namespace vorn::native
