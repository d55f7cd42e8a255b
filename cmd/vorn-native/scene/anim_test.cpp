// The turn animation under a test's own clock: every call takes "now" explicitly.
#include "scene/anim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace vorn::native {
namespace {

constexpr double pi = std::numbers::pi;
constexpr double t0 = 100.0;  // the clock when a turn is taken

// A state on a level drawn as rows: '#' wall, '.' floor, '+' closed door, '/' open door,
// '@' the player; letters are monsters, 'g' a goblin and 'r' a rat.
game::GameState stateFrom(const std::vector<std::string>& rows) {
  // Any other character, '@' and the letters included, is floor. Monsters are listed in reading
  // order, which sets their indices.
  game::GameState gs;
  for (size_t y = 0; y < rows.size(); ++y) {
    std::vector<game::Tile> row;
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const char c = rows[y][x];
      const auto p = game::Position{static_cast<int64_t>(x), static_cast<int64_t>(y)};
      uint8_t t = game::Floor;
      if (c == '#') t = game::Wall;
      if (c == '+') t = game::Door;
      if (c == '/') t = game::DoorOpen;
      if (c == '@') gs.Player.Position = p;
      if (c == 'g' || c == 'r') {
        game::Monster m;
        m.Name = c == 'g' ? "goblin" : "rat";
        m.Position = p;
        gs.CurrentLevel.Monsters.push_back(m);
      }
      row.push_back(game::Tile{t});
    }
    gs.CurrentLevel.Tiles.push_back(row);
  }
  return gs;
}

// The player stands at (4, 4), whose centre is (4.5, 4.5).
const std::vector<std::string> openRoom = {
    "..........", "..........", "..........", "..........", "....@.....", "..........",
};

void moveMonster(game::GameState& gs, size_t i, int64_t x, int64_t y) {
  gs.CurrentLevel.Monsters[i].Position = {x, y};
}

TEST(Easing, HelpersMatchTheirFormulas) {
  EXPECT_DOUBLE_EQ(easeOutQuad(0), 0);
  EXPECT_DOUBLE_EQ(easeOutQuad(0.5), 0.75);
  EXPECT_DOUBLE_EQ(easeOutQuad(1), 1);
  EXPECT_NEAR(easeOutBack(0), 0, 1e-12);
  EXPECT_DOUBLE_EQ(easeOutBack(1), 1);
  EXPECT_GT(easeOutBack(0.7), 1.05);  // the overshoot
  EXPECT_NEAR(shortestArc(-6), 2 * pi - 6, 1e-12);
  EXPECT_NEAR(shortestArc(7), 7 - 2 * pi, 1e-12);
  // Strict loop comparisons leave pi itself unwrapped.
  EXPECT_DOUBLE_EQ(shortestArc(pi), pi);
  EXPECT_NEAR(shortestArc(-3 * pi - 0.1), pi - 0.1, 1e-12);
}

TEST(Glide, EasesOutAndHoldsTheEndPose) {
  struct Case {
    double dur, elapsed, x;
  };
  // From x 0 to x 2: easeOutQuad puts three quarters of the way at half time.
  const Case cases[] = {
      {0, 0, 0},       {0, 0.06, 1.5},   {0, 0.12, 2},  {0, 5, 2},
      {-1, 0.06, 1.5}, {0.3, 0.15, 1.5}, {0.3, 0.3, 2},
  };
  // The glide runs from (0, 1) to (2, 1). A dur of 0 or -1 uses the 0.12 s default, so 0.06 s is t
  // 0.5, eased to 0.75, and x is 1.5. With dur 0.3 the same happens at 0.15 s, and past the end x
  // holds at 2.
  for (const Case& c : cases) {
    glide g{0, 1, 2, 1, 0, 0, t0, c.dur};
    const pose p = g.at(t0 + c.elapsed);
    EXPECT_NEAR(p.x, c.x, 1e-5) << "dur " << c.dur << " elapsed " << c.elapsed;
    EXPECT_FLOAT_EQ(p.z, 1);
  }
}

TEST(Glide, SettlesAfterItsDurationOrAtRest) {
  // dur 0 takes the 0.12 s default. The rest glide, with start -1, is settled at any time and
  // reports its to pose.
  const glide moving{0, 0, 1, 0, 0, 0, t0, 0};
  EXPECT_FALSE(moving.settled(t0));
  EXPECT_FALSE(moving.settled(t0 + 0.119));
  EXPECT_TRUE(moving.settled(t0 + 0.12 + 1e-9));
  const glide slow{0, 0, 1, 0, 0, 0, t0, 0.3};
  EXPECT_FALSE(slow.settled(t0 + 0.2));
  EXPECT_TRUE(slow.settled(t0 + 0.3 + 1e-9));
  const glide rest{0, 0, 4, 5, 0, 1, -1, 0};
  EXPECT_TRUE(rest.settled(0));
  const pose p = rest.at(t0);
  EXPECT_FLOAT_EQ(p.x, 4);
  EXPECT_FLOAT_EQ(p.z, 5);
  EXPECT_FLOAT_EQ(p.yaw, 1);
}

TEST(Glide, TurnsAlongTheShorterArc) {
  // From 3 rad to -3 rad the short way passes pi, so the yaw grows past 3, unwrapped.
  const glide g{0, 0, 0, 0, 3, -3, t0, 0};
  // -3 - 3 = -6 wraps to 2pi - 6, about 0.28 rad, and at half time 0.75 of that has been turned.
  EXPECT_NEAR(g.at(t0 + 0.06).yaw, 3 + (2 * pi - 6) * 0.75, 1e-5);
  EXPECT_NEAR(g.at(t0 + 1).yaw, 3 + (2 * pi - 6), 1e-5);
}

TEST(NewAnim, StartsAtRestWithEveryoneOnTheirCells) {
  game::GameState gs = stateFrom({
      "...g.",
      ".@...",
      "..r..",
  });
  // The goblin is at (3, 0), the player at (1, 1) and the rat at (2, 2).
  anim a = newAnim(gs);
  EXPECT_FLOAT_EQ(a.playerX, 1.5f);
  EXPECT_FLOAT_EQ(a.playerY, 1.5f);
  EXPECT_FLOAT_EQ(a.playerYaw, 0);
  EXPECT_TRUE(a.player.settled(0));
  ASSERT_EQ(a.curMon.size(), 2u);
  EXPECT_EQ(a.prevMon.size(), 2u);
  EXPECT_EQ(a.curMon[0].name, "goblin");
  EXPECT_EQ(a.curMon[1].x, 2);
  // Before the first turn the monsters already show where they stand.
  const pose g = a.monsterRender(0, t0);
  EXPECT_FLOAT_EQ(g.x, 3.5f);
  EXPECT_FLOAT_EQ(g.z, 0.5f);
  const pose r = a.monsterRender(1, t0);
  EXPECT_FLOAT_EQ(r.x, 2.5f);
  EXPECT_FLOAT_EQ(r.z, 2.5f);
  // No monster has index 7, so the pose is zeroed.
  const pose none = a.monsterRender(7, t0);
  EXPECT_FLOAT_EQ(none.x, 0);
  EXPECT_FLOAT_EQ(none.z, 0);
  EXPECT_TRUE(a.lunges.empty());
  EXPECT_FALSE(a.throw_.has_value());
  EXPECT_FALSE(a.fire.has_value());
}

TEST(PlayerGlide, StepGlidesToTheNewCellFacingTheWayMoved) {
  game::GameState gs = stateFrom(openRoom);
  anim a = newAnim(gs);
  gs.Player.Position = {5, 4};
  gs.Player.FacingDX = 1;
  gs.Player.FacingDY = 0;
  // A move from (4, 4) to (5, 4) while facing (1, 0) gives a target yaw of atan2(1, 0) = pi/2.
  a.onTurn(gs, 4, 4, t0);
  a.update(t0);
  EXPECT_FLOAT_EQ(a.playerX, 4.5f);
  // Halfway through the 0.12 s default, the glide is eased to 0.75 in both x and yaw.
  a.update(t0 + 0.06);
  EXPECT_NEAR(a.playerX, 4.5 + 0.75, 1e-5);
  EXPECT_NEAR(a.playerYaw, pi / 2 * 0.75, 1e-5);
  EXPECT_FALSE(a.player.settled(t0 + 0.06));
  a.update(t0 + 0.12);
  EXPECT_FLOAT_EQ(a.playerX, 5.5f);
  EXPECT_FLOAT_EQ(a.playerY, 4.5f);
  EXPECT_NEAR(a.playerYaw, pi / 2, 1e-6);
  EXPECT_TRUE(a.player.settled(t0 + 0.12 + 1e-9));
}

TEST(PlayerGlide, KeyMidGlideContinuesFromTheShownPosition) {
  game::GameState gs = stateFrom(openRoom);
  anim a = newAnim(gs);
  gs.Player.Position = {5, 4};
  gs.Player.FacingDX = 1;
  a.onTurn(gs, 4, 4, t0);
  a.update(t0 + 0.06);  // shown at x 5.25
  gs.Player.Position = {6, 4};
  // The second glide starts at the shown 5.25, not at 5.5, the centre of (5, 4).
  a.onTurn(gs, 5, 4, t0 + 0.06);
  EXPECT_NEAR(a.player.fromX, 5.25, 1e-5);
  EXPECT_DOUBLE_EQ(a.player.toX, 6.5);
  a.update(t0 + 0.06);
  EXPECT_NEAR(a.playerX, 5.25, 1e-5);  // no jump back to the cell centre
}

TEST(PlayerGlide, TargetYawComesFromFacingElseTheShownMotion) {
  struct Case {
    const char* name;
    int64_t fdx, fdy;
    game::Position to;
    double yaw;
  };
  // The player stands at (4, 4) shown with yaw 0.
  const Case cases[] = {
      {"facing north", 0, -1, {4, 3}, pi},
      {"facing south-west", -1, 1, {3, 5}, std::atan2(-1.0, 1.0)},
      {"no facing, moved east", 0, 0, {5, 4}, pi / 2},
      {"no facing, moved north-east", 0, 0, {5, 3}, std::atan2(1.0, -1.0)},
      {"no facing, stayed", 0, 0, {4, 4}, 0},
  };
  // Facing north, (0, -1), gives atan2(0, -1) = pi. Without facing, the yaw points from the shown
  // (4.5, 4.5) to the new centre: east gives pi/2. Staying put keeps the shown 0.
  for (const Case& c : cases) {
    game::GameState gs = stateFrom(openRoom);
    anim a = newAnim(gs);
    gs.Player.Position = c.to;
    gs.Player.FacingDX = c.fdx;
    gs.Player.FacingDY = c.fdy;
    a.onTurn(gs, 4, 4, t0);
    EXPECT_NEAR(a.player.toYaw, c.yaw, 1e-9) << c.name;
    EXPECT_DOUBLE_EQ(a.player.fromYaw, 0) << c.name;
  }
}

TEST(PlayerGlide, TurningOnTheSpotMovesOnlyTheYawTheShortWay) {
  game::GameState gs = stateFrom(openRoom);
  anim a = newAnim(gs);
  // update copies the snapped yaw 3 into playerYaw, which onTurn takes as fromYaw.
  a.snapPlayer(4.5f, 4.5f, 3.0f);
  a.update(t0 - 1);
  // Facing north-west-ish at -3 rad: atan2(-0.1411, -0.9900) is -3.
  gs.Player.FacingDX = -1;
  gs.Player.FacingDY = -7;
  const double target = std::atan2(-1.0, -7.0);
  // The player did not move, so from equals to and only the yaw eases.
  a.onTurn(gs, 4, 4, t0);
  EXPECT_DOUBLE_EQ(a.player.fromX, a.player.toX);
  EXPECT_DOUBLE_EQ(a.player.fromZ, a.player.toZ);
  a.update(t0 + 0.12);
  EXPECT_FLOAT_EQ(a.playerX, 4.5f);
  EXPECT_FLOAT_EQ(a.playerY, 4.5f);
  // Through pi, not back through 0.
  EXPECT_NEAR(a.playerYaw, 3 + shortestArc(target - 3), 1e-5);
  EXPECT_GT(a.playerYaw, 3);
}

TEST(SnapPlayer, ShowsExactlyThatPoseAtRest) {
  game::GameState gs = stateFrom(openRoom);
  anim a = newAnim(gs);
  a.snapPlayer(7.25f, 2.75f, -1.0f);
  a.update(t0);
  EXPECT_FLOAT_EQ(a.playerX, 7.25f);
  EXPECT_FLOAT_EQ(a.playerY, 2.75f);
  EXPECT_FLOAT_EQ(a.playerYaw, -1.0f);
  EXPECT_TRUE(a.player.settled(t0));
}

TEST(MonsterGlides, EachMonsterFollowsItsNearestPreviousSelf) {
  game::GameState gs = stateFrom({
      "..........",
      "..gg......",
      "..........",
      "@.........",
  });
  // The goblins start at (2, 1) and (3, 1).
  anim a = newAnim(gs);
  // The first goblin in the list steps right next to where the second stood, the second
  // one steps down: each is matched to the nearer of the two previous goblins.
  moveMonster(gs, 0, 4, 1);
  moveMonster(gs, 1, 2, 2);
  a.onWorldStep(gs, t0);
  ASSERT_EQ(a.monG.size(), 2u);
  const glide& g0 = a.monG.at(0);
  EXPECT_DOUBLE_EQ(g0.fromX, 3.5);
  EXPECT_DOUBLE_EQ(g0.toX, 4.5);
  EXPECT_DOUBLE_EQ(g0.start, t0);
  EXPECT_NEAR(g0.toYaw, pi / 2, 1e-12);
  EXPECT_NEAR(a.curMon[0].yaw, pi / 2, 1e-12);
  const glide& g1 = a.monG.at(1);
  EXPECT_DOUBLE_EQ(g1.fromX, 2.5);
  EXPECT_DOUBLE_EQ(g1.fromZ, 1.5);
  EXPECT_DOUBLE_EQ(g1.toZ, 2.5);
  EXPECT_NEAR(g1.toYaw, 0, 1e-12);
  const pose mid = a.monsterRender(0, t0 + 0.06);
  EXPECT_NEAR(mid.x, 3.5 + 0.75, 1e-5);
  EXPECT_EQ(a.prevMon.size(), 2u);
}

TEST(MonsterGlides, EqualDistancesGoToTheEarliestPreviousEntry) {
  game::GameState gs = stateFrom({
      "g.g",
      "...",
      "@..",
  });
  anim a = newAnim(gs);
  // Distinct yaws show which previous entry was taken.
  a.prevMon[0].yaw = 0.5;
  a.prevMon[1].yaw = 1.5;
  // Both previous goblins lie one cell from (1, 0); the earliest one is taken.
  gs.CurrentLevel.Monsters.resize(1);
  moveMonster(gs, 0, 1, 0);
  a.onWorldStep(gs, t0);
  EXPECT_DOUBLE_EQ(a.monG.at(0).fromX, 0.5);
  EXPECT_DOUBLE_EQ(a.monG.at(0).fromYaw, 0.5);
}

TEST(MonsterGlides, UnmatchedOrStillMonstersRest) {
  game::GameState gs = stateFrom({
      "g.....r...",
      "..........",
      "..........",
      "@.........",
  });
  anim a = newAnim(gs);
  a.prevMon[1].yaw = 2.0;  // the rat was last shown facing 2 rad
  // The goblin jumps three cells (squared distance 9): too far to be itself, so it shows
  // on its new cell at once. The rat stays and keeps its facing.
  moveMonster(gs, 0, 3, 0);
  a.onWorldStep(gs, t0);
  const glide& g = a.monG.at(0);
  // A start below 0 marks the rest glide.
  EXPECT_LT(g.start, 0);
  const pose gp = a.monsterRender(0, t0);
  EXPECT_FLOAT_EQ(gp.x, 3.5f);
  EXPECT_FLOAT_EQ(gp.yaw, 0);
  const glide& r = a.monG.at(1);
  EXPECT_LT(r.start, 0);
  EXPECT_DOUBLE_EQ(r.toYaw, 2.0);
  EXPECT_DOUBLE_EQ(a.curMon[1].yaw, 2.0);
  // A two-cell diagonal jump (squared distance 8) is still matched.
  moveMonster(gs, 0, 5, 2);
  // prevMon now holds the goblin at (3, 0), so (5, 2) is a (2, 2) diagonal from it.
  a.onWorldStep(gs, t0 + 1);
  EXPECT_DOUBLE_EQ(a.monG.at(0).start, t0 + 1);
  EXPECT_DOUBLE_EQ(a.monG.at(0).fromX, 3.5);
}

TEST(MonsterGlides, NamesMustMatchAndRealTimeSetsTheDuration) {
  game::GameState gs = stateFrom({
      "g.........",
      "@.........",
  });
  anim a = newAnim(gs);
  // realtimeMonGlideDur is 0.3 s, as the checks below show.
  a.monGlideDur = realtimeMonGlideDur;
  gs.CurrentLevel.Monsters[0].Name = "kobold";
  // prevMon holds a goblin while the list now holds a kobold, so there is no candidate.
  a.onWorldStep(gs, t0);
  EXPECT_LT(a.monG.at(0).start, 0);  // a kobold is no goblin
  // After that step prevMon holds the kobold at (0, 0), so the one-cell move matches.
  moveMonster(gs, 0, 1, 0);
  a.onWorldStep(gs, t0 + 1);
  EXPECT_DOUBLE_EQ(a.monG.at(0).dur, 0.3);
  EXPECT_FALSE(a.monG.at(0).settled(t0 + 1.2));
  EXPECT_TRUE(a.monG.at(0).settled(t0 + 1.3 + 1e-9));
}

TEST(Lunges, ComeFromTheAttackEventsWhichStayForTheCaller) {
  game::GameState gs = stateFrom(openRoom);
  anim a = newAnim(gs);
  // The player at (4, 4) hits (5, 4), and the reply from (5, 4) misses.
  game::recordAttack(gs, {4, 4}, {5, 4}, true);
  game::recordAttack(gs, {5, 4}, {4, 4}, false);
  a.onTurn(gs, 4, 4, t0);
  ASSERT_EQ(a.lunges.size(), 2u);
  EXPECT_EQ(a.lunges[0].tx, 5);
  EXPECT_TRUE(a.lunges[0].hit);
  EXPECT_FALSE(a.lunges[1].hit);
  EXPECT_DOUBLE_EQ(a.lunges[1].start, t0);
  EXPECT_EQ(game::LastAttacks(gs).size(), 2u);
  // A later step replaces them.
  game::ClearLastAttacks(gs);
  a.onWorldStep(gs, t0 + 0.01);
  EXPECT_TRUE(a.lunges.empty());
}

TEST(Lunges, OffsetGoesOutAndBackPeakingMidSwing) {
  // A default anim whose lunges are pushed in directly, without any game state.
  anim a;
  a.lunges.push_back(lunge{4, 4, 5, 4, t0, false});
  a.lunges.push_back(lunge{2, 2, 3, 3, t0, true});  // diagonal: normalised
  struct Case {
    double elapsed, reach;
  };
  // The swing lasts 0.16 s: at 0.04 s t is 0.25, giving sin(pi/4), and at 0.08 s the swing is at
  // its full 0.4. At 0.16 s sin(pi) is near 0, and outside 0..0.16 the lunge is skipped.
  const Case cases[] = {
      {-0.01, 0},
      {0, 0},
      {0.04, 0.4 * std::sin(pi / 4)},
      {0.08, 0.4},
      {0.12, 0.4 * std::sin(3 * pi / 4)},
      {0.16, 0},
      {0.2, 0},
  };
  for (const Case& c : cases) {
    const lungeShift s = a.lungeOffset(4, 4, t0 + c.elapsed);
    EXPECT_NEAR(s.dx, c.reach, 1e-5) << c.elapsed;
    EXPECT_NEAR(s.dz, 0, 1e-6) << c.elapsed;
    const lungeShift d = a.lungeOffset(2, 2, t0 + c.elapsed);
    // The (1, 1) direction is normalised, so its length equals the reach and both components are
    // equal.
    EXPECT_NEAR(std::hypot(d.dx, d.dz), c.reach, 1e-5) << c.elapsed;
    EXPECT_NEAR(d.dx, d.dz, 1e-6);
  }
  EXPECT_FLOAT_EQ(a.lungeOffset(5, 4, t0 + 0.08).dx, 0);  // the target does not move
  // An attack on one's own cell has no direction and does not move.
  a.lunges.push_back(lunge{7, 7, 7, 7, t0, false});
  const lungeShift self = a.lungeOffset(7, 7, t0 + 0.08);
  EXPECT_FLOAT_EQ(self.dx, 0);
  EXPECT_FLOAT_EQ(self.dz, 0);
}

TEST(Lunges, MissesEndWithTheSwingHitsLastThroughTheirFlash) {
  anim a;
  a.lunges.push_back(lunge{1, 1, 2, 1, t0, true});
  a.lunges.push_back(lunge{3, 3, 2, 1, t0, false});
  // The miss lives 0.16 s and the hit 0.472 s.
  a.update(t0 + 0.159);
  EXPECT_EQ(a.lunges.size(), 2u);
  a.update(t0 + 0.16 + 1e-9);
  ASSERT_EQ(a.lunges.size(), 1u);
  EXPECT_TRUE(a.lunges[0].hit);
  a.update(t0 + 0.471);
  EXPECT_EQ(a.lunges.size(), 1u);
  a.update(t0 + 0.472 + 1e-9);
  EXPECT_TRUE(a.lunges.empty());
}

TEST(Lunges, HitFlashIsFullThenFades) {
  anim a;
  a.lunges.push_back(lunge{1, 1, 2, 1, t0, true});
  a.lunges.push_back(lunge{3, 3, 4, 3, t0, false});  // a miss never flashes
  struct Case {
    double elapsed, flash;
  };
  // Impact comes at 0.072 s, and the flash stays full for 0.12 s, until 0.192. It then fades
  // linearly over 0.28 s, ending at 0.472, so 0.14 s into the fade gives 0.5 and 0.21 s gives
  // 0.25.
  const Case cases[] = {
      {0.07, 0},  {0.072, 1}, {0.19, 1}, {0.192 + 0.14, 0.5}, {0.192 + 0.21, 0.25},
      {0.472, 0}, {0.6, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(a.hitFlash(2, 1, t0 + c.elapsed), c.flash, 1e-5) << c.elapsed;
    EXPECT_FLOAT_EQ(a.hitFlash(4, 3, t0 + c.elapsed), 0) << c.elapsed;
  }
  // Of two fading hits on one cell the stronger shows.
  a.lunges.push_back(lunge{3, 1, 2, 1, t0 + 0.1, true});
  // The first hit is 0.36 s past impact here, faded to about 0.14, while the later one is 0.26 s
  // past impact, at 0.5. The larger value is returned.
  EXPECT_NEAR(a.hitFlash(2, 1, t0 + 0.192 + 0.14 + 0.1), 0.5, 1e-5);
}

TEST(Lunges, DeathBurstFadesOverThreeTenths) {
  const lunge l{1, 1, 2, 1, t0, true};
  // 0.05 s is still before the impact at 0.072 s.
  EXPECT_FLOAT_EQ(deathBurst(l, t0 + 0.05), 0);
  EXPECT_NEAR(deathBurst(l, t0 + 0.072), 1, 1e-6);
  EXPECT_NEAR(deathBurst(l, t0 + 0.072 + 0.15), 0.5, 1e-6);
  EXPECT_NEAR(deathBurst(l, t0 + 0.072 + 0.3), 0, 1e-6);
  EXPECT_FLOAT_EQ(deathBurst(l, t0 + 0.072 + 0.31), 0);
}

game::ThrowPath pathAlongRow(int64_t n) {
  game::ThrowPath tp;
  // The tiles run from (1, 2) to (n, 2) in flight order.
  for (int64_t i = 0; i < n; ++i) tp.Tiles.push_back({1 + i, 2});
  tp.Glyph = U'*';
  tp.ItemGlyph = U')';
  tp.Name = "dagger";
  return tp;
}

TEST(Throw, FlightLastsPerTileWithAFloor) {
  struct Case {
    int64_t tiles;
    double dur;
  };
  // Each tile takes 0.06 s, with a 0.2 s floor: 1 or 2 tiles give 0.2, 4 give 0.24 and 10 give
  // 0.6.
  const Case cases[] = {{1, 0.2}, {2, 0.2}, {4, 0.24}, {10, 0.6}};
  for (const Case& c : cases) {
    game::GameState gs = stateFrom(openRoom);
    anim a = newAnim(gs);
    gs.lastThrow = pathAlongRow(c.tiles);
    a.onTurn(gs, 4, 4, t0);
    ASSERT_TRUE(a.throw_.has_value());
    EXPECT_NEAR(a.throw_->dur, c.dur, 1e-12) << c.tiles;
    EXPECT_EQ(a.throw_->glyph, U')');
    EXPECT_EQ(a.throw_->name, "dagger");
    EXPECT_TRUE(gs.lastThrow.Tiles.empty()) << "the record is consumed";
    a.update(t0 + c.dur - 1e-6);
    EXPECT_TRUE(a.throw_.has_value());
    a.update(t0 + c.dur + 1e-9);
    EXPECT_FALSE(a.throw_.has_value());
  }
}

TEST(Throw, ItemArcsAlongThePathAndLands) {
  game::GameState gs = stateFrom(openRoom);
  anim a = newAnim(gs);
  gs.lastThrow = pathAlongRow(10);  // x 1..10 on row 2, 0.6 s
  a.onTurn(gs, 4, 4, t0);
  struct Case {
    double elapsed;
    float x, y;
  };
  // Outside the flight the fraction clamps to the end cells at base height 0.62. At 0.3 s, f = 9 *
  // 0.5 = 4.5 blends the centres 5.5 and 6.5 into 6.0, and the arch adds 0.3.
  const Case cases[] = {
      {-0.1, 1.5f, 0.62f}, {0, 1.5f, 0.62f},
      {0.3, 6.0f, 0.92f},  // half-way: between the fifth and sixth cells, at the top
      {0.6, 10.5f, 0.62f}, {0.9, 10.5f, 0.62f},
  };
  for (const Case& c : cases) {
    const throwPose tp = a.throwPos(t0 + c.elapsed);
    EXPECT_TRUE(tp.ok);
    EXPECT_NEAR(tp.pos.x, c.x, 1e-4) << c.elapsed;
    EXPECT_NEAR(tp.pos.y, c.y, 1e-4) << c.elapsed;
    EXPECT_NEAR(tp.pos.z, 2.5f, 1e-5) << c.elapsed;
    // The spin is 6 rad for each second of the absolute clock.
    EXPECT_NEAR(tp.spin, static_cast<float>(6 * (t0 + c.elapsed)), 1e-3);
  }
  const game::Position* land = a.throwLandTile();
  ASSERT_NE(land, nullptr);
  EXPECT_EQ(*land, (game::Position{10, 2}));
}

TEST(Throw, AnEmptyPathKeepsTheFlightInTheAir) {
  game::GameState gs = stateFrom(openRoom);
  anim a = newAnim(gs);
  EXPECT_FALSE(a.throwPos(t0).ok);
  EXPECT_EQ(a.throwLandTile(), nullptr);
  gs.lastThrow = pathAlongRow(1);
  a.onTurn(gs, 4, 4, t0);
  // The first onTurn cleared lastThrow, so this one finds it empty and keeps the flight and its
  // start.
  a.onTurn(gs, 4, 4, t0 + 0.05);
  ASSERT_TRUE(a.throw_.has_value());
  EXPECT_DOUBLE_EQ(a.throw_->start, t0);
  // A one-cell flight hangs over that cell.
  const throwPose tp = a.throwPos(t0 + 0.1);
  // 0.1 s of the 0.2 s floor is the top of the arch.
  EXPECT_NEAR(tp.pos.x, 1.5f, 1e-6);
  EXPECT_NEAR(tp.pos.y, 0.92f, 1e-5);
}

TEST(Fire, BurstsCoverTheirSquaresRowByRow) {
  struct Case {
    std::vector<game::FireBurst> bursts;
    size_t tiles;
  };
  // Radius 1 gives 3x3 = 9 cells, and 0 or -2 count as radius 1. Radius 2 gives 25, and two
  // radius-1 bursts give 18, with shared cells listed twice.
  const Case cases[] = {
      {{{{5, 3}, 1}}, 9},
      {{{{5, 3}, 0}}, 9},  // radius 0 counts as 1
      {{{{5, 3}, -2}}, 9},
      {{{{5, 3}, 2}}, 25},
      {{{{5, 3}, 1}, {{6, 3}, 1}}, 18},  // overlapping cells twice
  };
  for (const Case& c : cases) {
    game::GameState gs = stateFrom(openRoom);
    anim a = newAnim(gs);
    for (const game::FireBurst& b : c.bursts) game::recordFire(gs, b.Center, b.Radius);
    a.onTurn(gs, 4, 4, t0);
    ASSERT_TRUE(a.fire.has_value());
    EXPECT_EQ(a.fire->tiles.size(), c.tiles);
    EXPECT_TRUE(game::LastFire(gs).empty()) << "the record is consumed";
    size_t centres = 0;
    for (const firetile& t : a.fire->tiles) centres += t.center ? 1 : 0;
    // Each burst marks only its own centre.
    EXPECT_EQ(centres, c.bursts.size());
  }
}

TEST(Fire, TileOrderAndLifetime) {
  game::GameState gs = stateFrom(openRoom);
  anim a = newAnim(gs);
  game::recordFire(gs, {5, 3}, 1);
  a.onTurn(gs, 4, 4, t0);
  ASSERT_TRUE(a.fire.has_value());
  const auto& t = a.fire->tiles;
  ASSERT_EQ(t.size(), 9u);
  // Around (5, 3) the rows run from y 2 to 4, left to right: index 0 is (4, 2), index 3 begins row
  // 3, index 4 is the centre and index 8 is (6, 4).
  EXPECT_EQ(t[0].x, 4);
  EXPECT_EQ(t[0].y, 2);
  EXPECT_EQ(t[1].x, 5);
  EXPECT_EQ(t[1].y, 2);
  EXPECT_EQ(t[3].x, 4);
  EXPECT_EQ(t[3].y, 3);
  EXPECT_TRUE(t[4].center);
  EXPECT_EQ(t[8].x, 6);
  EXPECT_EQ(t[8].y, 4);
  // A turn without fire keeps the burst burning.
  a.onTurn(gs, 4, 4, t0 + 0.3);
  EXPECT_DOUBLE_EQ(a.fire->start, t0);
  // The burst lasts 0.72 s from the first turn's start.
  a.update(t0 + 0.719);
  EXPECT_TRUE(a.fire.has_value());
  a.update(t0 + 0.72 + 1e-9);
  EXPECT_FALSE(a.fire.has_value());
}

// The closed door is at (2, 2) and the open one at (4, 3).
const std::vector<std::string> doorRoom = {
    "#####",
    "#.@.#",
    "##+##",
    "#.../",
};

TEST(Doors, RestAnglesAndNoSwingForDoorsFirstSeen) {
  game::GameState gs = stateFrom(doorRoom);
  anim a = newAnim(gs);
  EXPECT_EQ(a.doorState.size(), 2u);
  EXPECT_FALSE(a.doorState.at({2, 2}));
  EXPECT_TRUE(a.doorState.at({4, 3}));
  EXPECT_TRUE(a.doorSwing.empty());
  EXPECT_DOUBLE_EQ(a.doorHingeYaw(2, 2, false, t0), 0);
  // An open door rests at -pi/2.
  EXPECT_DOUBLE_EQ(a.doorHingeYaw(4, 3, true, t0), -pi / 2);
  // A new level's doors are first seen, never swung.
  game::GameState other = stateFrom({"/+"});
  // These doors sit at (0, 0) and (1, 0), cells never recorded before.
  a.onWorldStep(other, t0);
  EXPECT_TRUE(a.doorSwing.empty());
}

TEST(Doors, OpeningSwingsWithAnOvershootThenRests) {
  game::GameState gs = stateFrom(doorRoom);
  anim a = newAnim(gs);
  gs.CurrentLevel.Tiles[2][2].Type = game::DoorOpen;
  // The player stays put, while the door has gone from closed to open since newAnim.
  a.onTurn(gs, 2, 1, t0);
  ASSERT_EQ(a.doorSwing.size(), 1u);
  EXPECT_NEAR(a.doorHingeYaw(2, 2, true, t0), 0, 1e-9);
  const double p = 0.7;
  // The swing lasts 0.22 s, and 0.7 of it is 0.154 s, where easeOutBack is about 1.08.
  const double mid = a.doorHingeYaw(2, 2, true, t0 + p * 0.22);
  EXPECT_NEAR(mid, -pi / 2 * easeOutBack(p), 1e-9);
  EXPECT_LT(mid, -pi / 2);  // past fully open before settling
  EXPECT_EQ(a.doorSwing.size(), 1u);
  // Asking after the end erases the swing.
  EXPECT_DOUBLE_EQ(a.doorHingeYaw(2, 2, true, t0 + 0.22 + 1e-9), -pi / 2);
  EXPECT_TRUE(a.doorSwing.empty()) << "a finished swing is forgotten when drawn";
}

TEST(Doors, ClosingSwingsBackAndAQuickOpenCloseDoesNot) {
  game::GameState gs = stateFrom(doorRoom);
  anim a = newAnim(gs);
  gs.CurrentLevel.Tiles[3][4].Type = game::Door;
  a.onTurn(gs, 2, 1, t0);
  ASSERT_EQ(a.doorSwing.count({4, 3}), 1u);
  EXPECT_DOUBLE_EQ(a.doorSwing.at({4, 3}).fromYaw, -pi / 2);
  EXPECT_DOUBLE_EQ(a.doorSwing.at({4, 3}).toYaw, 0);
  // 0.11 s is half of 0.22 s. Closing runs from -pi/2 to 0, so the angle is -pi/2 plus pi/2 times
  // easeOutBack(0.5).
  EXPECT_NEAR(a.doorHingeYaw(4, 3, false, t0 + 0.11), -pi / 2 * (1 - easeOutBack(0.5)), 1e-9);
  // Opened and shut again within one turn: the same state as before, no swing.
  gs.CurrentLevel.Tiles[2][2].Type = game::DoorOpen;
  gs.CurrentLevel.Tiles[2][2].Type = game::Door;
  // detectDoorSwings sees only the final closed door, which matches what was recorded.
  a.onTurn(gs, 2, 1, t0 + 1);
  EXPECT_EQ(a.doorSwing.count({2, 2}), 0u);
}

}  // namespace
}  // namespace vorn::native
