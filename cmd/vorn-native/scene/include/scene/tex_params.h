// The ten wall-texture parameters of the environment shader and their file, texture.json:
// read from the embedded store, written back by the model editor's texture mode. Pure data
// and text, so they build and are fuzzed without a window.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace vorn::native {

// The ten wall-texture parameters. They ship in "data/texture.json" and the texture-tuning
// mode of the model editor changes them live and writes them back.
struct TexParams {
  float NoiseFreq = 6;        // frequency of the coarse grain noise
  float NoiseFreq2 = 22;      // frequency of the fine grain noise
  float GrainContrast = 1.5;  // contrast push of the grain around 0.5
  float Posterize = 3;        // grain steps in the cel look
  float WallDark = 0.72f;     // built-wall colour factor at grain 0
  float WallLite = 1.5;       // built-wall colour factor at grain 1
  float BlockVary = 0.2f;     // per-block brightness variation
  float HueJitter = 0.12f;    // per-block colour jitter
  float Mortar = 0.035f;      // mortar groove width, as a fraction of a tile
  float MortarDark = 0.4f;    // brightness at the bottom of a groove

  // Uniform name ("tpNoiseFreq", ...) to value, for all ten.
  std::map<std::string, float> uniforms() const;

  // Writes the parameters to "internal/models/data/texture.json" under the working directory
  // (mode 0644), the source file the next build embeds. A failed write is dropped: the
  // tuning mode reports the same status either way.
  void Save() const;

  bool operator==(const TexParams&) const = default;
};

// One parameter: its JSON key and its field. In file order.
struct texParamField {
  std::string_view key;
  float TexParams::*field;
};
inline constexpr texParamField texParamFields[10] = {
    {"noiseFreq", &TexParams::NoiseFreq},
    {"noiseFreq2", &TexParams::NoiseFreq2},
    {"grainContrast", &TexParams::GrainContrast},
    {"posterize", &TexParams::Posterize},
    {"wallDark", &TexParams::WallDark},
    {"wallLite", &TexParams::WallLite},
    {"blockVary", &TexParams::BlockVary},
    {"hueJitter", &TexParams::HueJitter},
    {"mortar", &TexParams::Mortar},
    {"mortarDark", &TexParams::MortarDark},
};

// The values used for every key a file lacks.
inline constexpr TexParams DefaultTexParams() { return TexParams{}; }

// The embedded parameters read over the defaults: absent keys keep their default, unknown
// ones are ignored, a value of the wrong type is skipped, and text that is not JSON keeps
// every default. Nothing is reported.
TexParams loadTexParams();
// The same reading, from given text.
TexParams texParamsFromJSON(std::string_view text);
// The file text: one object of the ten keys in field order, two-space indent, each number in
// the shortest form that reads back as the same 32-bit float, and a final newline.
std::string encodeTexParams(const TexParams& p);

// Where Save writes, relative to the working directory.
inline constexpr const char* texParamsPath = "internal/models/data/texture.json";

}  // namespace vorn::native
