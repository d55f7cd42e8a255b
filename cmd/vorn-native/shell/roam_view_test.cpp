#include "roam_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "shell/flags.h"
#include "game/level.h"
#include "game/log.h"
#include "title_screen.h"
#include "ui/controller.h"
#include "views_testing.h"

namespace vorn::native {
namespace {

using game::Position;
using testing::levelState;

constexpr float pi = std::numbers::pi_v<float>;

TEST(Roam, CameraLooksAlongYawAndPitch) {
  crawlerFovy = 55;
  const Camera3D c = roamCam(2.5f, 3.5f, pi / 2, 0);
  EXPECT_EQ(c.projection, CAMERA_PERSPECTIVE);
  EXPECT_FLOAT_EQ(c.position.x, 2.5f);
  EXPECT_FLOAT_EQ(c.position.y, 1.0f);
  EXPECT_FLOAT_EQ(c.position.z, 3.5f);
  EXPECT_NEAR(c.target.x, 3.5f, 1e-6f);
  EXPECT_NEAR(c.target.y, 1.0f, 1e-6f);
  EXPECT_NEAR(c.target.z, 3.5f, 1e-6f);
  EXPECT_EQ(c.fovy, 55.0f);
  // Looking 0.5 rad up and south: the target stays one unit from the eye.
  const Camera3D up = roamCam(0, 0, 0, 0.5f);
  EXPECT_NEAR(up.target.y, 1 + std::sin(0.5f), 1e-6f);
  EXPECT_NEAR(up.target.z, std::cos(0.5f), 1e-6f);
  EXPECT_NEAR(up.target.x, 0, 1e-6f);
  crawlerFovy = hfovToVfov(100, 16.0 / 9.0);
}

TEST(Roam, ActionHintsAndTheTileAction) {
  struct Hint {
    game::ActionHint h;
    const char* text;
  } hints[] = {
      {game::HintDescend, "Right-click to descend."},
      {game::HintAscend, "Right-click to ascend."},
      {game::HintDrinkFountain, "Right-click to drink."},
      {game::HintOfferAltar, "Right-click to offer a corpse."},
      {game::HintPickup, "Right-click to pick up."},
      {static_cast<game::ActionHint>(99), ""},
  };
  game::GameState gs = levelState({"#@#"});
  game::SetActionHinter(gs, roamActionHint);
  for (const Hint& h : hints) {
    EXPECT_EQ(roamActionHint(h.h), h.text);
    if (h.h <= game::HintPickup) {
      EXPECT_EQ(game::hint(gs, h.h), h.text);
    }
  }

  struct Key {
    uint8_t tile;
    char32_t key;
  } keys[] = {
      {game::StairUp, U'<'}, {game::StairDown, U'>'}, {game::Fountain, U'D'},
      {game::Altar, U'O'},   {game::Floor, U','},     {game::DriedFountain, U','},
      {game::Lava, U','},    {game::DoorOpen, U','},
  };
  for (const Key& k : keys) EXPECT_EQ(roamContextKey(k.tile), k.key) << int(k.tile);
}

TEST(Roam, TheTileActionGoesThroughTheController) {
  game::GameState gs = levelState({"#####", "#.{.#", "#####"});
  gs.Player.Position = {2, 1};
  gs.lastAttacks.push_back({{1, 1}, {2, 1}, true});
  ui::Controller ctl = ui::New();
  const ui::Outcome out = roamContextAction(gs, ctl);
  EXPECT_TRUE(out.Acted) << "drinking from the fountain";
  EXPECT_FALSE(gs.messages.empty());
  EXPECT_TRUE(gs.lastAttacks.empty()) << "the attack records are cleared before the key";
}

TEST(RoamLive, WhereTheBodyMayStand) {
  game::GameState gs = levelState({
      "#.~+'",
      "#>{_,",
  });
  gs.CurrentLevel.Tiles[1][4].Type = 200;  // a kind no level holds
  struct Case {
    float x, z;
    bool ok;
  } cases[] = {
      {0.5f, 0.5f, false},   // wall
      {1.5f, 0.5f, true},    // floor
      {2.5f, 0.5f, true},    // lava is entered
      {3.5f, 0.5f, true},    // a closed door (arriving opens it)
      {4.5f, 0.5f, true},    // an open door
      {1.5f, 1.5f, true},    // stairs
      {2.99f, 1.01f, true},  // fountain
      {3.5f, 1.5f, true},    // altar
      {4.5f, 1.5f, false},   // unknown kind
      {5.1f, 0.5f, false},   // east of the map
      {1.5f, 2.0f, false},   // south of the map
      {-0.2f, 0.5f, false},  // west of the map, within a cell of its edge
      {1.5f, -0.2f, false},  // north of the map
      {std::nanf(""), 0.5f, false}, {1e20f, 0.5f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(liveTileWalkable(gs, c.x, c.z), c.ok) << c.x << "," << c.z;
}

TEST(RoamLive, CollisionAgainstWalls) {
  const game::GameState gs = levelState({
      "#######",
      "#.....#",
      "#..#..#",
      "#.~...#",
      "#..+..#",
      "#######",
  });
  struct Case {
    const char* name;
    float x, z, dx, dz;
    float wantX, wantZ;
  } cases[] = {
      {"open floor", 1.5f, 1.5f, 0.3f, 0.2f, 1.8f, 1.7f},
      {"up to the radius from a wall", 2.5f, 2.5f, 0.2f, 0, 2.7f, 2.5f},
      {"into a wall stops", 2.5f, 2.5f, 0.3f, 0, 2.5f, 2.5f},
      {"diagonally into a wall slides along the free axis", 2.5f, 2.5f, 0.3f, 0.3f, 2.5f, 2.8f},
      {"diagonally under a wall slides along x", 3.5f, 3.5f, 0.3f, -0.3f, 3.8f, 3.5f},
      {"into the map's outer wall", 1.5f, 1.5f, -0.3f, 0, 1.5f, 1.5f},
      {"lava is entered", 1.5f, 3.5f, 0.6f, 0, 2.1f, 3.5f},
      {"a closed door is entered", 2.5f, 4.5f, 0.6f, 0, 3.1f, 4.5f},
  };
  for (const Case& c : cases) {
    liveState ls;
    ls.px = c.x;
    ls.pz = c.z;
    ls.collideMove(gs, c.dx, c.dz);
    EXPECT_NEAR(ls.px, c.wantX, 1e-5f) << c.name;
    EXPECT_NEAR(ls.pz, c.wantZ, 1e-5f) << c.name;
  }

  // Pushing in every direction for a long while never puts the body in a wall cell.
  for (int a = 0; a < 32; a++) {
    const float ang = a * pi / 16 + 0.05f;
    for (const Position start : {Position{1, 1}, Position{4, 3}, Position{5, 4}}) {
      liveState ls;
      ls.px = start.X + 0.5f;
      ls.pz = start.Y + 0.5f;
      for (int i = 0; i < 120; i++) {
        ls.collideMove(gs, 0.05f * std::sin(ang), 0.05f * std::cos(ang));
        const auto t = gs.CurrentLevel.Tiles[int(ls.pz)][int(ls.px)].Type;
        ASSERT_NE(t, game::Wall) << "angle " << ang << " step " << i;
      }
    }
  }

  // Off the map counts as a wall even when the edge cell is floor.
  const game::GameState open = levelState({"...", "..."});
  liveState ls;
  ls.px = 0.5f;
  ls.pz = 0.5f;
  ls.collideMove(open, -0.3f, -0.3f);
  EXPECT_FLOAT_EQ(ls.px, 0.5f);
  EXPECT_FLOAT_EQ(ls.pz, 0.5f);
}

// Frames with scripted input under the virtual clock, as the frame loop runs them.
class RoamFrames : public testing::ViewWindowTest {
 protected:
  void step(double dt) {
    frame(dt);
    tickClicks();
  }
};

TEST_F(RoamFrames, RealTimeTimersRunWithoutInput) {
  game::GameState gs = levelState({"#######", "#@....#", "#######"});
  liveState ls;
  std::vector<int> changedAt;
  const double t0 = GetTime();
  for (int i = 0; i <= 20; i++) {  // 2.5 s in frames of 0.125 s
    if (i > 0) step(0.125);
    if (updateLiveRoam(gs, ls, 0, GetTime(), false)) changedAt.push_back(i);
    if (i == 15) {
      EXPECT_EQ(gs.turns, 0);
    }
    if (i == 16) {
      EXPECT_EQ(gs.turns, 1) << "the survival tick at 2 s";
    }
  }
  EXPECT_NEAR(ls.lastMonAt - t0, 2.25, 1e-9);
  // The monster phase every third frame (0.375 s, the first frame at or past 0.3 s after
  // the last), the survival tick at frame 16.
  EXPECT_EQ(changedAt, (std::vector<int>{3, 6, 9, 12, 15, 16, 18}));
  EXPECT_TRUE(ls.init);
  EXPECT_FLOAT_EQ(ls.px, 1.5f);
  EXPECT_FLOAT_EQ(ls.pz, 1.5f);
}

TEST_F(RoamFrames, MonstersActEveryThirdOfASecond) {
  // A goblin beside the player strikes at it whenever the monster phase runs.
  game::GameState gs = levelState({"######", "#@g..#", "######"});
  gs.Player.HitPoints = gs.Player.MaxHitPoints = 500;
  liveState ls;
  updateLiveRoam(gs, ls, 0, GetTime(), false);
  // Steps in binary fractions of a second, so the clock adds up exactly.
  step(0.25);
  updateLiveRoam(gs, ls, 0, GetTime(), false);
  EXPECT_TRUE(gs.lastAttacks.empty()) << "before 0.3 s";
  step(0.0625);
  updateLiveRoam(gs, ls, 0, GetTime(), false);
  ASSERT_EQ(gs.lastAttacks.size(), 1u);
  EXPECT_EQ(gs.lastAttacks[0].From, (Position{2, 1}));
  EXPECT_EQ(gs.lastAttacks[0].To, (Position{1, 1}));
  game::ClearLastAttacks(gs);
  step(0.25);
  updateLiveRoam(gs, ls, 0, GetTime(), false);
  EXPECT_TRUE(gs.lastAttacks.empty()) << "0.25 s after the last phase";
  step(0.0625);
  updateLiveRoam(gs, ls, 0, GetTime(), false);
  EXPECT_EQ(gs.lastAttacks.size(), 1u);
}

TEST_F(RoamFrames, WalkingInRealTime) {
  game::GameState gs = levelState({"##########", "#@....~.##", "##########"});
  gs.Player.HitPoints = gs.Player.MaxHitPoints = 200;
  liveState ls;
  updateLiveRoam(gs, ls, pi / 2, GetTime(), true);

  // No movement while the mouse is free or a shift key is held.
  gfxtest::pressKey(KEY_W);
  step(0.125);
  updateLiveRoam(gs, ls, pi / 2, GetTime(), false);
  EXPECT_FLOAT_EQ(ls.px, 1.5f);
  gfxtest::pressKey(KEY_LEFT_SHIFT);
  step(0.125);
  updateLiveRoam(gs, ls, pi / 2, GetTime(), true);
  EXPECT_FLOAT_EQ(ls.px, 1.5f);
  gfxtest::releaseKey(KEY_LEFT_SHIFT);

  // 3.2 cells a second east: 0.4 a frame. Each new cell is an arrival for the game.
  step(0.125);
  EXPECT_TRUE(updateLiveRoam(gs, ls, pi / 2, GetTime(), true));
  EXPECT_NEAR(ls.px, 1.9f, 1e-5f);
  EXPECT_EQ(gs.Player.Position, (Position{1, 1}));
  step(0.125);
  updateLiveRoam(gs, ls, pi / 2, GetTime(), true);
  EXPECT_NEAR(ls.px, 2.3f, 1e-5f);
  EXPECT_EQ(gs.Player.Position, (Position{2, 1}));
  EXPECT_EQ(gs.pendingSounds.back(), "footstep");
  for (int i = 0; i < 20; i++) {
    step(0.125);
    updateLiveRoam(gs, ls, pi / 2, GetTime(), true);
  }
  // Through the lava to the wall: the body stops its radius short of it.
  EXPECT_NEAR(ls.px, 8 - bodyRadius, 0.4f + 1e-4f);
  EXPECT_LE(ls.px, 8 - bodyRadius);
  EXPECT_EQ(gs.Player.Position, (Position{7, 1}));
  gfxtest::releaseKey(KEY_W);

  // Back onto the lava and wait: the survival tick burns.
  gfxtest::pressKey(KEY_S);
  for (int i = 0; i < 3 && gs.Player.Position.X != 6; i++) {
    step(0.125);
    updateLiveRoam(gs, ls, pi / 2, GetTime(), true);
  }
  gfxtest::releaseKey(KEY_S);
  ASSERT_EQ(gs.Player.Position, (Position{6, 1}));
  const int64_t hp = gs.Player.HitPoints;
  for (int i = 0; i < 17; i++) {
    step(0.125);
    updateLiveRoam(gs, ls, pi / 2, GetTime(), true);
  }
  EXPECT_LT(gs.Player.HitPoints, hp);
}

TEST_F(RoamFrames, ALongFrameDoesNotCarryTheBodyThroughAWall) {
  game::GameState gs = levelState({"#######", "#@.#..#", "#######"});
  liveState ls;
  updateLiveRoam(gs, ls, pi / 2, GetTime(), true);
  gfxtest::pressKey(KEY_W);
  step(0.5);  // 1.6 cells in one frame
  updateLiveRoam(gs, ls, pi / 2, GetTime(), true);
  EXPECT_LE(ls.px, 3 - bodyRadius);
  EXPECT_EQ(gs.Player.Position, (Position{2, 1}));
}

TEST_F(RoamFrames, ResyncAfterTheGameMovesThePlayerAndNothingForTheDead) {
  game::GameState gs = levelState({"##########", "#@.......#", "##########"});
  liveState ls;
  updateLiveRoam(gs, ls, 0, GetTime(), false);
  gs.Player.Position = {3, 1};  // two cells: still within reach
  step(0.01);
  updateLiveRoam(gs, ls, 0, GetTime(), false);
  EXPECT_FLOAT_EQ(ls.px, 1.5f);
  EXPECT_EQ(gs.Player.Position, (Position{1, 1})) << "the body's cell is an arrival";
  gs.Player.Position = {7, 1};  // six cells: placed back on the player
  step(0.01);
  updateLiveRoam(gs, ls, 0, GetTime(), false);
  EXPECT_FLOAT_EQ(ls.px, 7.5f);
  EXPECT_EQ(gs.Player.Position, (Position{7, 1}));

  gs.Player.Dead = true;
  gfxtest::pressKey(KEY_A);
  const int64_t turns = gs.turns;
  for (int i = 0; i < 30; i++) {
    step(0.125);
    EXPECT_FALSE(updateLiveRoam(gs, ls, 0, GetTime(), true));
  }
  EXPECT_FLOAT_EQ(ls.px, 7.5f);
  EXPECT_EQ(gs.turns, turns);
}

// The Roam state of the frame loop, handed to handleRoamInput.
struct RoamInput {
  game::GameState gs;
  ui::Controller ctl = ui::New();
  float yaw = pi;
  float pitch = 0;
  float turnTo = pi;
  bool turning = false;
  heading body = dirN;
  bool lockstep = false;
  double lastMove = 0;
  bool captured = true;
  bool lockout = false;

  bool run() {
    return handleRoamInput(gs, ctl, GetTime(), yaw, pitch, turnTo, turning, body, lockstep,
                           lastMove, captured, lockout);
  }
};

const std::vector<std::string> openRoom = {
    "###########", "#.........#", "#.........#", "#....@....#",
    "#.........#", "#.........#", "###########",
};

TEST_F(RoamFrames, FreeLookStepsTowardTheNearestHeading) {
  const float deg = pi / 180;
  struct Case {
    float yaw;
    int key;
    Position to;
  } cases[] = {
      {pi - 15 * deg, KEY_W, {5, 2}}, {pi - 15 * deg, KEY_D, {6, 3}},
      {pi - 15 * deg, KEY_A, {4, 3}}, {pi - 15 * deg, KEY_S, {5, 4}},
      {pi - 25 * deg, KEY_W, {6, 2}}, {pi - 25 * deg, KEY_D, {6, 4}},
      {-pi / 2, KEY_W, {4, 3}},       {pi / 4, KEY_A, {6, 2}},
  };
  for (const Case& c : cases) {
    RoamInput in{levelState(openRoom)};
    in.yaw = c.yaw;
    in.lastMove = GetTime() - 1;
    gfxtest::pressKey(c.key);
    step(0.02);
    EXPECT_TRUE(in.run());
    EXPECT_EQ(in.gs.Player.Position, c.to) << c.yaw << " key " << c.key;
    gfxtest::releaseKey(c.key);
    step(0.02);
  }
}

TEST_F(RoamFrames, AHeldKeyStepsAtMostOncePerRepeat) {
  RoamInput in{levelState({"##############################", "#@...........................#",
                           "##############################"})};
  in.yaw = pi / 2;  // east
  in.lastMove = GetTime() - 1;
  gfxtest::pressKey(KEY_W);
  std::vector<double> stepTimes;
  for (int i = 0; i < 16; i++) {  // one second in frames of 1/16 s
    step(0.0625);
    const int64_t x = in.gs.Player.Position.X;
    in.run();
    if (in.gs.Player.Position.X != x) stepTimes.push_back(GetTime());
  }
  ASSERT_EQ(stepTimes.size(), 6u);
  for (size_t i = 1; i < stepTimes.size(); i++) EXPECT_GE(stepTimes[i] - stepTimes[i - 1], 0.16);
}

TEST_F(RoamFrames, AClosingMenuKeepsMovementLockedUntilTheKeysAreReleased) {
  RoamInput in{levelState(openRoom)};
  in.lastMove = GetTime() - 1;
  in.lockout = true;
  gfxtest::pressKey(KEY_W);
  for (int i = 0; i < 5; i++) {
    step(0.2);
    in.run();
  }
  EXPECT_EQ(in.gs.Player.Position, (Position{5, 3}));
  EXPECT_TRUE(in.lockout);
  gfxtest::releaseKey(KEY_W);
  step(0.2);
  in.run();
  EXPECT_FALSE(in.lockout);
  EXPECT_EQ(in.gs.Player.Position, (Position{5, 3}));
  gfxtest::pressKey(KEY_W);
  step(0.2);
  in.run();
  EXPECT_EQ(in.gs.Player.Position, (Position{5, 2}));
}

TEST_F(RoamFrames, LockstepTurnsEaseAndShiftHoldsStill) {
  RoamInput in{levelState(openRoom)};
  in.lockstep = true;
  in.lastMove = GetTime() - 1;
  gfxtest::tapKey(KEY_Q);
  step(1.0 / 60);
  in.run();
  EXPECT_EQ(in.body, dirW);
  EXPECT_TRUE(in.turning);
  EXPECT_NEAR(in.turnTo, pi + pi / 2, 1e-5f) << "the turn goes the short way, not wrapped";
  // A second Q while the view still eases does nothing.
  gfxtest::tapKey(KEY_Q);
  step(1.0 / 60);
  in.run();
  EXPECT_EQ(in.body, dirW);
  for (int i = 0; i < 120 && in.turning; i++) {
    step(1.0 / 60);
    in.run();
  }
  EXPECT_FALSE(in.turning);
  EXPECT_NEAR(in.yaw, -pi / 2, 1e-5f) << "wrapped once the turn ends";
  // Now W steps west, D north (the body's right), whatever the mouse did.
  gfxtest::pressKey(KEY_W);
  step(0.2);
  in.run();
  EXPECT_EQ(in.gs.Player.Position, (Position{4, 3}));
  gfxtest::releaseKey(KEY_W);
  // E turns right again, to north.
  gfxtest::tapKey(KEY_E);
  step(1.0 / 60);
  in.run();
  EXPECT_EQ(in.body, dirN);

  // Shift held: no turn and no step, in either feel.
  for (bool lockstep : {true, false}) {
    in.lockstep = lockstep;
    in.turning = false;
    gfxtest::pressKey(KEY_LEFT_SHIFT);
    gfxtest::pressKey(KEY_D);
    gfxtest::tapKey(KEY_Q);
    step(0.3);
    const Position before = in.gs.Player.Position;
    in.run();
    EXPECT_EQ(in.gs.Player.Position, before) << lockstep;
    EXPECT_EQ(in.body, dirN) << lockstep;
    gfxtest::releaseKey(KEY_D);
    gfxtest::releaseKey(KEY_LEFT_SHIFT);
    step(0.02);
  }
}

TEST_F(RoamFrames, ClicksStrikeOrUseTheTile) {
  RoamInput in{levelState({"#######", "#..@g.#", "#.....#", "#######"})};
  in.gs.CurrentLevel.Monsters[0].HitPoints = 500;
  in.yaw = pi;  // north: nothing there
  gfxtest::pressButton(MOUSE_BUTTON_LEFT);
  gfxtest::releaseButton(MOUSE_BUTTON_LEFT);
  step(0.02);
  EXPECT_FALSE(in.run());
  EXPECT_EQ(in.gs.Player.Position, (Position{3, 1}));
  EXPECT_TRUE(in.gs.lastAttacks.empty());

  in.yaw = pi / 2;  // east, at the goblin
  gfxtest::pressButton(MOUSE_BUTTON_LEFT);
  gfxtest::releaseButton(MOUSE_BUTTON_LEFT);
  step(0.02);
  EXPECT_TRUE(in.run());
  EXPECT_EQ(in.gs.Player.Position, (Position{3, 1}));
  ASSERT_FALSE(in.gs.lastAttacks.empty());
  EXPECT_EQ(in.gs.lastAttacks.front().From, (Position{3, 1}));
  EXPECT_EQ(in.gs.lastAttacks.front().To, (Position{4, 1}));

  // With the mouse free a click does nothing here (it only captures the mouse).
  in.captured = false;
  game::ClearLastAttacks(in.gs);
  gfxtest::pressButton(MOUSE_BUTTON_LEFT);
  gfxtest::releaseButton(MOUSE_BUTTON_LEFT);
  step(0.02);
  EXPECT_FALSE(in.run());
  EXPECT_TRUE(in.gs.lastAttacks.empty());

  // A right click uses the tile underfoot: at a fountain it drinks.
  RoamInput f{levelState({"#####", "#.{.#", "#####"})};
  f.gs.Player.Position = {2, 1};
  gfxtest::pressButton(MOUSE_BUTTON_RIGHT);
  gfxtest::releaseButton(MOUSE_BUTTON_RIGHT);
  step(0.02);
  EXPECT_TRUE(f.run());
  EXPECT_FALSE(f.gs.messages.empty());
}

TEST_F(RoamFrames, AHeldKeyDoesNotAnswerAMenuTheRightClickOpened) {
  // Two items underfoot: "," opens the pick-up menu.
  RoamInput in{levelState(openRoom)};
  in.lastMove = GetTime() - 1;
  for (int i = 0; i < 2; i++)
    in.gs.CurrentLevel.Items.push_back(game::PlacedItem{game::goldItem(5 + i), {5, 3}, 0, false});
  gfxtest::pressKey(KEY_W);
  gfxtest::pressButton(MOUSE_BUTTON_RIGHT);
  gfxtest::releaseButton(MOUSE_BUTTON_RIGHT);
  step(0.02);
  EXPECT_FALSE(in.run()) << "opening a menu takes no turn";
  EXPECT_EQ(in.ctl.Mode(), ui::ModePickupSelect) << "the menu stays open";
  EXPECT_EQ(in.gs.Player.Position, (Position{5, 3}));
  gfxtest::releaseKey(KEY_W);
}

TEST_F(RoamFrames, MouseLook) {
  RoamInput in{levelState(openRoom)};
  gfxtest::moveMouse(100, 100);
  step(0.02);
  in.captured = true;
  gfxtest::moveMouse(200, 150);  // 100 right, 50 down
  step(0.02);
  const float yaw0 = in.yaw;
  in.run();
  EXPECT_NEAR(in.yaw, yaw0 - 0.3f, 1e-5f);
  EXPECT_NEAR(in.pitch, -0.15f, 1e-5f);
  gfxtest::moveMouse(200, 1150);  // far down: the pitch stops at -1.2
  step(0.02);
  in.run();
  EXPECT_FLOAT_EQ(in.pitch, -1.2f);
  // The yaw is not wrapped by looking around.
  for (int i = 0; i < 12; i++) {
    gfxtest::moveMouse(200 + 300.0f * (i + 1), 1150);
    step(0.02);
    in.run();
  }
  EXPECT_NEAR(in.yaw, yaw0 - 0.3f - 12 * 0.9f, 1e-3f);
  // A free mouse looks nowhere.
  in.captured = false;
  gfxtest::moveMouse(0, 0);
  step(0.02);
  const float yaw1 = in.yaw;
  in.run();
  EXPECT_EQ(in.yaw, yaw1);
}

}  // namespace
}  // namespace vorn::native
