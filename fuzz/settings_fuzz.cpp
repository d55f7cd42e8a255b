// The settings file: any file loads to values in their ranges (the defaults at worst), and
// what is saved loads back the same and saves to the same text.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz_file.h"
#include "settings.h"

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::inputFile("settings.json", data, size);
  const native::settings s = native::loadSettings(path);
  FUZZ_CHECK(s.MusicVolume >= 0 && s.MusicVolume <= 100);
  FUZZ_CHECK(s.SFXVolume >= 0 && s.SFXVolume <= 100);
  FUZZ_CHECK(s.FOV >= native::fovMin && s.FOV <= native::fovMax);
  native::saveSettings(s, path);
  FUZZ_CHECK(fuzz::fileContent(path) == native::encodeSettings(s));
  FUZZ_CHECK(native::loadSettings(path) == s);
  return 0;
}
