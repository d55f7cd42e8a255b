// The model gallery: a developer mode that stands the embedded models on plinths in labelled
// rows (features and doors, monsters, items and food, weapons, armour and potions, and the
// composed player), lit by the part shader alone, and flies a free camera with mouse look
// over them. Nothing is edited or saved; the mode ends when the window closes.
//
// The mode is split so that a test can drive it: startGallery opens the window and loads what
// the gallery draws with, galleryFrame runs one frame, endGallery releases. runGallery
// (run_modes.h) is the three in a row.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gfx/gfx.h"
#include "models/model.h"
#include "parts/part_renderer.h"

namespace vorn::native {

// One exhibit: the model, where its origin stands on the floor, the text under it, and
// whether it stands without a plinth.
struct cell {
  models::Model m;
  float x = 0, z = 0;
  std::string label;
  bool noFloor = false;
};

// The whole layout and the point on the floor the home view aims at.
struct gallery {
  std::vector<cell> cells;
  float cx = 0, cz = 0;
};

// Row r stands at z = galleryRowStep x r, the i-th exhibit of a row at x = galleryColStep x i.
inline constexpr float galleryRowStep = 3;
inline constexpr float galleryColStep = 2.5f;
// The layout is at least this many exhibits wide, so the home view stays put when rows shrink.
inline constexpr int galleryMinCols = 8;

// The models of a category by name; the gallery reads the catalogue through one of these.
using categoryLookup = std::function<const models::ModelMap&(std::string_view)>;

// The exhibits of every row, in row order, positions not yet set. Exhibits whose key their
// category lacks are left out.
std::vector<std::vector<cell>> galleryRows(const categoryLookup& category);

// Places the rows: every row takes the next z whether or not it has exhibits; the centre is
// the middle of the widest row (at least galleryMinCols wide) and of the nine rows.
gallery layoutGallery(std::vector<std::vector<cell>> rows);

// The gallery of the shipped catalogue.
gallery buildGallery();

// The fly camera. Yaw and pitch follow dirFromAngles: yaw 0 looks along -Z, positive pitch up.
struct flyCam {
  Vector3 pos{};
  float yaw = 0, pitch = 0;
  float speed = 0;  // world units per second, set every frame
  bool captured = false;
  Vector3 homePos{};
  float homeYaw = 0, homePitch = 0;
};

inline constexpr float flySpeed = 7;
inline constexpr float flySprint = 21;
inline constexpr float flyLookRate = 0.0025f;  // radians per mouse unit
inline constexpr float flyPitchLimit = 1.5f;
inline constexpr float flyWheelStep = 2;
inline constexpr float flyMinSpeed = 1;
inline constexpr float flyMaxSpeed = 60;
inline constexpr float flyMaxFrame = 0.1f;  // a longer frame counts as 1/60 s

// The home view over a layout: above and in front of its centre, looking at it.
flyCam homeFlyCam(const gallery& g);

// What one frame of the gallery reads from the keyboard and mouse.
struct flyInput {
  float dt = 0;
  bool sprint = false;                              // Left Shift held
  bool tab = false, escape = false, reset = false;  // pressed this frame
  Vector2 mouseDelta{};
  float wheel = 0;
  bool forward = false, back = false, left = false, right = false, up = false, down = false;
};

// The frame's input from the library.
flyInput readFlyInput();

// What a frame does to the mouse cursor.
enum cursorChange { cursorKeep, cursorFree, cursorCapture };

// One frame of the camera: mouse capture, reset, look, speed and flight. The caller frees or
// captures the cursor as the result says.
cursorChange stepFlyCam(flyCam& c, const flyInput& in);

// The perspective camera at the fly camera's position and heading.
Camera3D flyCamera(const flyCam& c);

// Where a label centred under screen point p, w pixels wide, starts; none when p lies off
// the labelled part of the window.
std::optional<std::pair<int, int>> labelSpot(Vector2 p, int w);

inline constexpr Color galleryClear{18, 20, 28, 255};
inline constexpr Color plinthTint{60, 58, 66, 255};
inline constexpr Color galleryLabelColour{150, 156, 168, 255};
inline constexpr int galleryLabelSize = 14;

// The plinths' fixed material: matte, not metallic, with the faint glow of their own colour.
models::Part plinthMaterial();
// The plinths of g's exhibits (all but those without a floor), each a slab 1 by 1 wide from
// the floor up to 0.12, in their own material and tint, whatever was drawn before them.
void drawPlinths(renderer& r, const gallery& g);

// The running mode.
struct galleryMode {
  Shader sh{};
  renderer r;
  gallery gal;
  flyCam cam;
};

// Opens the fixed-size window, loads the font and the part shader, builds the layout and
// captures the mouse at the home view.
std::unique_ptr<galleryMode> startGallery();
// One frame: the camera, then the plinths, models, labels, header, help line and frame rate.
void galleryFrame(galleryMode& g);
// Releases what startGallery loaded, the last first, and closes the window.
void endGallery(galleryMode& g);

}  // namespace vorn::native
