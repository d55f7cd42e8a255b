// A figure standing in an open doorway, seen through the loop's own cameras: the overhead one
// at the nearest and the farthest zoom, the crawler eye and the Roam eye from the passage on
// either side. The door model is drawn as the dungeon draws it (the closed door's model with
// its hinge turned, the frame turned by the way the walls run), once for a door in a wall
// running west-east and once for one in a wall running north-south. Most of the figure must
// show; and a closed door must still hide what stands beyond it from the eye in the passage.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game_loop.h"
#include "gfx/gfx.h"
#include "gfx_testing.h"
#include "models/catalogue.h"
#include "loop_state.h"
#include "parts/part_draw.h"
#include "parts/part_renderer.h"
#include "roam_view.h"
#include "scene/play_views.h"

namespace vorn::native {
namespace {

constexpr float pi = 3.14159265f;
// The hinge of a door standing open, and the frame's turn in a wall running north-south.
constexpr double hingeOpen = -pi / 2;
constexpr float wallNorthSouth = pi / 2;
// The overhead camera's nearest and farthest zoom (world units top to bottom).
constexpr float zoomNear = 6, zoomFar = 28;

struct figure {
  const char* name;
  models::Model m;
};

std::vector<figure> figures() {
  const models::ModelMap& mons = models::Monsters();
  return {
      {"rat", mons.at("rat")},
      {"bat", mons.at("bat")},
      {"player", playerComposed(true, "sword", false, "", 0)},
  };
}

// The part shader and a renderer in a window of the game's size, so that the overhead
// camera's zoom gives the figures the size they have in play. Without a display the test
// fails in SetUp; it never skips.
class DoorwayGlTest : public ::testing::Test {
 protected:
  static constexpr Color backdrop{0, 0, 90, 255};
  Shader sh{};
  renderer r;

  void SetUp() override {
    gfxtest::useVirtualClock();
    gfxtest::useScriptedInput();
    InitWindow(gameWindowW, gameWindowH, "doorway test");
    ASSERT_EQ(GetScreenWidth(), gameWindowW) << "no window: these tests need a display";
    sh = loadPartShader(keyLightDir, keyLightAmbient);
    ASSERT_NE(sh.id, 0u) << "the part shader did not build";
    r = newRenderer(sh);
  }
  void TearDown() override {
    r.unload();
    UnloadShader(sh);
    CloseWindow();
    gfxtest::restoreDefaults();
  }

  // The window as `c` sees what draw() draws.
  gfxtest::Picture picture(Camera3D c, const std::function<void()>& draw) {
    BeginDrawing();
    ClearBackground(backdrop);
    BeginMode3D(c);
    r.setView(c.position);
    draw();
    EndMode3D();
    gfxtest::Picture p = gfxtest::windowPicture();
    EndDrawing();
    return p;
  }

  // The share of the figure's own pixels (where it covers the backdrop when drawn alone)
  // that it changes in the picture of the door: the part of it the door leaves in sight.
  double shownShare(Camera3D c, const models::Model& fig, float fx, float fz, float figYaw,
                    double hinge, float doorYaw) {
    const models::Model door = models::DoorModelYaw(hinge);
    auto drawDoor = [&] { placeModelYaw(r, door, 0.5f, 0.5f, doorYaw); };
    auto drawFigure = [&] { placeModelYaw(r, fig, fx, fz, figYaw); };
    const gfxtest::Picture alone = picture(c, drawFigure);
    const gfxtest::Picture doorOnly = picture(c, drawDoor);
    const gfxtest::Picture both = picture(c, [&] {
      drawDoor();
      drawFigure();
    });
    int own = 0, shown = 0;
    for (size_t i = 0; i < alone.pixels.size(); i++) {
      if (gfxtest::near(alone.pixels[i], backdrop)) continue;
      own++;
      shown += !gfxtest::near(both.pixels[i], doorOnly.pixels[i]);
    }
    EXPECT_GT(own, 25) << "the figure is too small in this view to judge";
    return own > 0 ? double(shown) / own : 0;
  }
};

// The cameras that look at the door cell (centre (0.5, 0.5)), for a door turned by doorYaw:
// the passage runs north-south through a door in a west-east wall (yaw 0) and west-east
// through one in a north-south wall.
struct view {
  std::string name;
  Camera3D cam;
};
// Where viewsOf puts the crawler eye on the first side of the door.
constexpr size_t crawlerOneSide = 2;

std::vector<view> viewsOf(float doorYaw) {
  std::vector<view> v = {
      {"overhead, nearest zoom", topDownCamera(0.5f, 0.5f, zoomNear)},
      {"overhead, farthest zoom", topDownCamera(0.5f, 0.5f, zoomFar)},
  };
  // The passage cells on either side of the door, and the heading from each to the door.
  const bool northSouth = doorYaw == 0;
  const float ax = northSouth ? 0.5f : 1.5f, az = northSouth ? 1.5f : 0.5f;
  const float bx = northSouth ? 0.5f : -0.5f, bz = northSouth ? -0.5f : 0.5f;
  const float towardsFromA = northSouth ? pi : -pi / 2, towardsFromB = northSouth ? 0 : pi / 2;
  v.push_back({"crawler, one side", crawlerCamPitch(ax, az, towardsFromA, 0)});
  v.push_back({"crawler, other side", crawlerCamPitch(bx, bz, towardsFromB, 0)});
  v.push_back({"Roam, looking down a little", roamCam(ax, az, towardsFromA, -0.35f)});
  return v;
}

TEST_F(DoorwayGlTest, AFigureInAnOpenDoorwayShowsFromEveryCamera) {
  for (float doorYaw : {0.0f, wallNorthSouth}) {
    for (const figure& f : figures()) {
      for (const view& v : viewsOf(doorYaw)) {
        // Walking through: the figure faces along the passage.
        const double share = shownShare(v.cam, f.m, 0.5f, 0.5f, doorYaw, hingeOpen, doorYaw);
        EXPECT_GT(share, 0.9) << f.name << " in a door turned " << doorYaw << ", " << v.name;
      }
    }
  }
}

TEST_F(DoorwayGlTest, AClosedDoorHidesWhatStandsBeyondIt) {
  const models::Model player = playerComposed(false, "", false, "", 0);
  for (float doorYaw : {0.0f, wallNorthSouth}) {
    const Camera3D eye = viewsOf(doorYaw)[crawlerOneSide].cam;
    // The crawler eye on one side looks through the door at the player in the cell beyond.
    const bool northSouth = doorYaw == 0;
    const float beyondX = northSouth ? 0.5f : -0.5f, beyondZ = northSouth ? -0.5f : 0.5f;
    const double closed = shownShare(eye, player, beyondX, beyondZ, 0, 0, doorYaw);
    EXPECT_LT(closed, 0.1) << "door turned " << doorYaw;
    const double open = shownShare(eye, player, beyondX, beyondZ, 0, hingeOpen, doorYaw);
    EXPECT_GT(open, 0.9) << "door turned " << doorYaw;
  }
}

}  // namespace
}  // namespace vorn::native
