// Test helpers for the views, Roam and click-to-move tests: a game state on a small level
// drawn as text rows, and a window under the virtual clock with scripted input.
//
//   #  wall    .  floor    ~  lava    +  closed door    '  open door
//   >  stairs down    <  stairs up    {  fountain    _  altar    ,  corridor
//   @  the player (on floor)
//   g  a goblin, r  a rat, o  an orc (each on floor), in row order
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/fov.h"
#include "game/monster.h"
#include "game/state.h"
#include "gfx/gfx.h"
#include "gfx_testing.h"

namespace vorn::native::testing {

inline game::GameState levelState(const std::vector<std::string>& rows, uint64_t seed = 5) {
  game::GameState gs;
  gs.runSeed = seed;
  gs.rng = game::NewRand(seed);
  game::Level& lvl = gs.CurrentLevel;
  lvl.Depth = 1;
  lvl.Name = "Test";
  for (size_t y = 0; y < rows.size(); y++) {
    std::vector<game::Tile> row;
    for (size_t x = 0; x < rows[y].size(); x++) {
      const char c = rows[y][x];
      const game::Position p{static_cast<int64_t>(x), static_cast<int64_t>(y)};
      uint8_t t = game::Floor;
      switch (c) {
        case '#':
          t = game::Wall;
          break;
        case '~':
          t = game::Lava;
          break;
        case '+':
          t = game::Door;
          break;
        case '\'':
          t = game::DoorOpen;
          break;
        case '>':
          t = game::StairDown;
          break;
        case '<':
          t = game::StairUp;
          break;
        case '{':
          t = game::Fountain;
          break;
        case '_':
          t = game::Altar;
          break;
        case ',':
          t = game::Corridor;
          break;
        default:
          break;
      }
      if (c == '@') gs.Player.Position = p;
      if (c == 'g' || c == 'r' || c == 'o') {
        game::Monster m = game::monsterTemplate(c == 'g'   ? game::MonsterKindGoblin
                                                : c == 'r' ? game::MonsterKindRat
                                                           : game::MonsterKindOrc);
        m.Position = p;
        lvl.Monsters.push_back(m);
      }
      row.push_back(game::Tile{t});
    }
    lvl.Tiles.push_back(row);
  }
  game::Player& pl = gs.Player;
  pl.HitPoints = 10;
  pl.MaxHitPoints = 10;
  pl.Level = 1;
  pl.BaseAC = 6;
  pl.Hunger = 650;
  gs.deepestDepth = 1;
  game::updateFOV(gs);
  return gs;
}

// A window with the virtual clock and scripted input; without a display SetUp fails (it
// never turns into a skip).
class ViewWindowTest : public ::testing::Test {
 protected:
  virtual int windowWidth() const { return 640; }
  virtual int windowHeight() const { return 480; }

  void SetUp() override {
    gfxtest::useVirtualClock();
    gfxtest::useScriptedInput();
    InitWindow(windowWidth(), windowHeight(), "views test");
    ASSERT_EQ(GetScreenWidth(), windowWidth()) << "no window: these tests need a display";
  }
  void TearDown() override {
    CloseWindow();
    gfxtest::restoreDefaults();
  }

  // One frame of input: the scripted events so far are delivered and the clock moves on.
  void frame(double seconds = 1.0 / 60) {
    BeginDrawing();
    gfxtest::advance(seconds);
    EndDrawing();
  }
};

}  // namespace vorn::native::testing
