// Part-based models: the records every 3D object of the game is drawn from.
//
// A model is an ordered list of primitive parts; the order is the drawing order and the order
// the editor shows. Optional fields keep "absent" apart from zero: "metal": 0 is a fully
// non-metallic part, while a part without "metal" gets the renderer's default.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::models {

// Three numbers: a position, an Euler rotation in radians, or a per-axis scale.
using Vec3 = std::array<double, 3>;

struct Part;

struct Model {
  std::vector<Part> Parts;
  // A turn of the whole model, applied inside the placement turn; absent means none. The Rot
  // of a model nested as a group's Child is kept but not applied when drawing.
  std::optional<Vec3> Rot;
};

struct Part {
  std::string Shape;                       // see the shape names below; others draw nothing
  std::vector<double> Dims;                // sizes per shape; at most the first maxDims count
  std::string Color;                       // colour text; empty or unreadable draws grey
  std::optional<double> Rough;             // absent: the renderer's default roughness
  std::optional<double> Metal;             // absent: the renderer's default metalness
  std::string Emissive;                    // colour text; empty: a faint glow of the base colour
  std::optional<double> EmissiveInt;       // multiplier of Emissive; absent counts as 1
  bool Unlit = false;                      // no surface grain and no ink outline
  bool Wood = false;                       // wood-grain streaks along the long axis
  std::optional<double> Opacity;           // below 1: translucent, drawn in the second pass
  bool Double = false;                     // back faces drawn too
  std::int64_t Seg = 0;                    // segments of round shapes; 0 or less: the default
  std::vector<double> SphereArc;           // spheres only, when exactly four numbers
  Vec3 Pos{};                              // centre in model space
  std::optional<Vec3> Rot;                 // radians about X, Y, Z (Z acts first)
  std::optional<Vec3> Scale;               // absent: (1, 1, 1)
  std::string Role;                        // roleLiquid, roleHinge or a stored-only tag
  std::optional<Model> Child;              // the nested model of a shapeGroup part
};

bool operator==(const Part& a, const Part& b);
bool operator==(const Model& a, const Model& b);

// The models of one category by key.
using ModelMap = std::map<std::string, Model, std::less<>>;

// The content of one model file.
struct modelFileEntry {
  std::string Key;
  models::Model Model;

  bool operator==(const modelFileEntry&) const = default;
};

// One row of the editor's catalogue. Path is the file's source path relative to the working
// directory ("internal/models/data/features/2.json"); empty for a read-only preview.
struct Entry {
  std::string Category;
  std::string Key;
  models::Model Model;
  std::string Path;
};

// Shape names.
inline constexpr std::string_view shapeBox = "box";            // w, h, d, topW, topD, botW, botD
inline constexpr std::string_view shapeSphere = "sphere";      // r
inline constexpr std::string_view shapeCylinder = "cylinder";  // rTop, rBot, h
inline constexpr std::string_view shapeCone = "cone";          // r, h
inline constexpr std::string_view shapeTorus = "torus";        // R, tube
inline constexpr std::string_view shapeCircle = "circle";      // r
inline constexpr std::string_view shapeOcta = "octa";          // r (a coarse ball)
inline constexpr std::string_view shapeDodeca = "dodeca";      // r (the same coarse ball)
inline constexpr std::string_view shapeGroup = "group";        // no dims: draws Child

// Roles with an effect: the liquid takes the colour of the potion being drawn, the hinge is
// turned by DoorModelYaw.
inline constexpr std::string_view roleLiquid = "liquid";
inline constexpr std::string_view roleHinge = "hinge";

// How many Dims numbers any shape uses.
inline constexpr std::size_t maxDims = 7;

// Dims number i of a part, 0 when the list is shorter.
double Dim(const Part& p, std::size_t i);

// A colour without alpha (alpha is always 255; translucency comes from Opacity).
struct Rgb {
  std::uint8_t R = 0, G = 0, B = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// What an empty or unreadable colour text draws as.
inline constexpr Rgb unreadableColor{160, 160, 160};

// Reads a colour text: "#" followed by exactly six hexadecimal digits in either case, two each
// for red, green and blue. Anything else gives nothing.
std::optional<Rgb> ParseColorText(std::string_view s);

}  // namespace vorn::models
