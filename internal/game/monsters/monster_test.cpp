/*
 * Unit tests fix the monster data layer against hand-written numbers: every template row field by
 * field, the fallback for unknown kinds, dice results and how many random draws they use, depth
 * scaling, morale rules and the bravery roll, plus the geometry and lookup helpers the phase code
 * relies on. Monsters are always built through monsterTemplate, so any change to a row or a
 * scaling rule fails here under the row's name. Random tests use fixed seeds, and a second
 * generator with the same seed counts or predicts draws, so the order in which the code consumes
 * random numbers is part of what is checked.
 */
#include "game/monster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state.h"

namespace vorn::game {
namespace {

// Each row is the complete expected template for one kind, so a retuned stat needs its row changed
// here too; the check runs only over listed rows, so a kind with no row is not covered.
TEST(MonsterTemplates, RowsAsWritten) {
  struct Row {
    MonsterKind kind;
    std::string name;
    int64_t hp, ac, toHit, dice, sides, bonus;
    char32_t glyph;
    std::string color;
    int64_t xp, speed;
    bool peaceful, brave;
  };
  // Expected colors are built as one of two shared prefixes plus a per-kind suffix, so each row
  // states only its suffix.
  const std::string esc = "\x1b[38;5;", bold = "\x1b[1;38;5;";
  const std::vector<Row> rows = {
      {MonsterKindRat, "rat", 2, 5, 0, 1, 4, 0, U'r', esc + "94m", 5, 12, false, false},
      {MonsterKindBat, "bat", 3, 4, 1, 1, 3, 0, U'b', esc + "141m", 8, 16, false, false},
      {MonsterKindSnake, "snake", 4, 6, 2, 1, 4, 1, U's', esc + "70m", 12, 12, false, false},
      {MonsterKindGoblin, "goblin", 6, 6, 1, 1, 6, 1, U'g', esc + "112m", 15, 12, false, false},
      {MonsterKindOrc, "orc", 10, 8, 2, 1, 8, 2, U'o', bold + "166m", 25, 12, false, false},
      {MonsterKindOgre, "ogre", 18, 7, 3, 1, 10, 3, U'O', bold + "130m", 45, 8, false, false},
      {MonsterKindTroll, "troll", 26, 8, 4, 2, 6, 3, U'T', bold + "40m", 70, 8, false, false},
      {MonsterKindWraith, "wraith", 22, 9, 5, 2, 8, 2, U'W', bold + "255m", 90, 12, false, false},
      {MonsterKindShopkeeper, "shopkeeper", 60, 9, 8, 4, 6, 4, U'@', bold + "214m", 120, 12, true,
       false},
      {MonsterKindTurtle, "snapping turtle", 14, 9, 3, 1, 8, 2, U't', bold + "37m", 40, 8, false,
       false},
      {MonsterKindGolem, "stone golem", 40, 10, 4, 2, 8, 3, U'G', bold + "145m", 110, 8, false,
       false},
      {MonsterKindCat, "feral cat", 5, 5, 2, 1, 4, 1, U'f', esc + "180m", 10, 16, false, false},
      {MonsterKindKobold, "kobold", 4, 5, 1, 1, 3, 0, U'k', esc + "179m", 14, 16, false, false},
      {MonsterKindSlime, "green slime", 8, 5, 1, 1, 4, 0, U'j', esc + "118m", 16, 8, false, true},
  };
  for (const Row& r : rows) {
    // Names every failure in the loop after its row, since the expectations below carry no message
    // of their own.
    SCOPED_TRACE(r.name);
    const Monster m = monsterTemplate(r.kind);
    EXPECT_EQ(m.Kind, r.kind);
    EXPECT_EQ(m.Name, r.name);
    EXPECT_EQ(m.HitPoints, r.hp);
    EXPECT_EQ(m.MaxHitPoints, r.hp);
    EXPECT_EQ(m.AC, r.ac);
    EXPECT_EQ(m.ToHitBonus, r.toHit);
    EXPECT_EQ(m.DamageDice, r.dice);
    EXPECT_EQ(m.DamageSides, r.sides);
    EXPECT_EQ(m.DamageBonus, r.bonus);
    EXPECT_EQ(m.Glyph, r.glyph);
    EXPECT_EQ(m.Color, r.color);
    EXPECT_EQ(m.XPValue, r.xp);
    EXPECT_EQ(m.Speed, r.speed);
    EXPECT_EQ(m.Peaceful, r.peaceful);
    EXPECT_EQ(m.Brave, r.brave);
    // Templates start with no status flags and carry nothing; the spawn and phase code set these
    // later.
    EXPECT_FALSE(m.Guardian || m.Tame || m.Fleeing || m.Carrying);
    // Templates are unplaced, so whoever places a monster must set both Position and Home.
    EXPECT_EQ(m.Position, (Position{0, 0}));
    EXPECT_EQ(m.Home, (Position{0, 0}));
  }
}

TEST(MonsterTemplates, UnknownKindsGiveTheRat) {
  // Each value here, 0 and 14 included, is treated as an unknown kind and must come back as the
  // rat template rather than as an empty monster.
  for (int64_t k : {int64_t{0}, int64_t{14}, int64_t{-1}, int64_t{1000}}) {
    const Monster m = monsterTemplate(static_cast<MonsterKind>(k));
    EXPECT_EQ(m.Kind, MonsterKindRat) << k;
    EXPECT_EQ(m.Name, "rat") << k;
  }
}

TEST(Dice, RollsAndDraws) {
  // (n, sides, bonus, result or -1 for "in range", draws consumed)
  struct Case {
    int64_t n, sides, bonus, want, draws;
  };
  // A count or side number of zero or less returns the bonus alone with no draw; 3d1-5 draws three
  // times, each die showing 1, for 3 - 5 = -2.
  for (const Case& c : std::vector<Case>{{0, 6, 3, 3, 0},
                                         {-2, 6, 3, 3, 0},
                                         {2, 0, 1, 1, 0},
                                         {2, -4, 1, 1, 0},
                                         {1, 1, 0, 1, 1},
                                         {3, 1, -5, -2, 3}}) {
    // g and ref start equal; after ref replays draws Intn(sides) calls, their next raw values
    // match only if rollDice used exactly that many, each as Intn(sides).
    RandGen g = NewRand(11);
    RandGen ref = NewRand(11);
    EXPECT_EQ(rollDice(c.n, c.sides, c.bonus, g), c.want)
        << c.n << "d" << c.sides << "+" << c.bonus;
    for (int64_t i = 0; i < c.draws; ++i) ref.Intn(c.sides);
    EXPECT_EQ(g.next(), ref.next()) << "draw count of " << c.n << "d" << c.sides;
  }
  // Over 2000 rolls of 2d6+1 both ends, 2 + 1 = 3 and 12 + 1 = 13, must appear, so each die covers
  // 1 to sides inclusive.
  int64_t lo = 100, hi = -100;
  RandGen g = NewRand(3);
  for (int i = 0; i < 2000; ++i) {
    const int64_t v = rollDice(2, 6, 1, g);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_EQ(lo, 3);
  EXPECT_EQ(hi, 13);
}

TEST(DepthScaling, Examples) {
  // At depth 7 the goblin's experience becomes 15 + 15 * 7 / 20 = 20 in integer division; its
  // to-hit stays at 1.
  Monster goblin = monsterTemplate(MonsterKindGoblin);
  scaleMonsterForDepth(goblin, 7);
  EXPECT_EQ(goblin.HitPoints, 8);
  EXPECT_EQ(goblin.MaxHitPoints, 8);
  EXPECT_EQ(goblin.DamageBonus, 2);
  EXPECT_EQ(goblin.ToHitBonus, 1);
  EXPECT_EQ(goblin.XPValue, 20);

  Monster orc = monsterTemplate(MonsterKindOrc);
  // Orc at depth 15: experience 25 + 25 * 15 / 20 = 25 + 18 = 43.
  scaleMonsterForDepth(orc, 15);
  EXPECT_EQ(orc.HitPoints, 15);
  EXPECT_EQ(orc.DamageBonus, 4);
  EXPECT_EQ(orc.ToHitBonus, 3);
  EXPECT_EQ(orc.XPValue, 43);

  // At depths 1 and 2 only experience may change: the rat's 5 * depth / 20 rounds to 0, so it is
  // untouched, while the troll gains 3 at depth 1 and 7 at depth 2.
  for (int64_t depth : {1, 2}) {
    Monster rat = monsterTemplate(MonsterKindRat);
    scaleMonsterForDepth(rat, depth);
    EXPECT_EQ(rat, monsterTemplate(MonsterKindRat)) << "depth " << depth;
    Monster troll = monsterTemplate(MonsterKindTroll);
    scaleMonsterForDepth(troll, depth);
    EXPECT_EQ(troll.XPValue, 70 + 70 * depth / 20);
    troll.XPValue = 70;
    EXPECT_EQ(troll, monsterTemplate(MonsterKindTroll)) << "only experience changes";
  }
}

TEST(Morale, Thresholds) {
  // A threshold of -1 marks a kind whose morale never breaks; a MoraleFraction set on the monster
  // overrides the kind's value, which is how the ogre below becomes breakable.
  EXPECT_EQ(moraleThreshold(monsterTemplate(MonsterKindOgre)), -1.0);
  EXPECT_FALSE(canBreakMorale(monsterTemplate(MonsterKindOgre)));
  EXPECT_EQ(moraleThreshold(monsterTemplate(MonsterKindGolem)), 0.3);
  EXPECT_EQ(moraleThreshold(monsterTemplate(MonsterKindKobold)), 0.55);
  EXPECT_EQ(moraleThreshold(monsterTemplate(MonsterKindTroll)), 0.1);
  Monster own = monsterTemplate(MonsterKindOgre);
  own.MoraleFraction = 0.2;
  EXPECT_EQ(moraleThreshold(own), 0.2);
  EXPECT_TRUE(canBreakMorale(own));

  EXPECT_TRUE(canBreakMorale(monsterTemplate(MonsterKindGoblin)));
  EXPECT_FALSE(canBreakMorale(monsterTemplate(MonsterKindShopkeeper)));
  EXPECT_FALSE(canBreakMorale(monsterTemplate(MonsterKindSlime))) << "brave by template";
  // Member pointers let one loop set each of the four flags alone on a goblin; any one of them is
  // enough to forbid breaking.
  for (bool Monster::*flag :
       {&Monster::Guardian, &Monster::Brave, &Monster::Peaceful, &Monster::Tame}) {
    Monster m = monsterTemplate(MonsterKindGoblin);
    m.*flag = true;
    EXPECT_FALSE(canBreakMorale(m));
  }
  Monster keeper = monsterTemplate(MonsterKindShopkeeper);
  keeper.Peaceful = false;
  // The shopkeeper's rule holds with Peaceful cleared, so it follows the kind and not only the
  // flag.
  EXPECT_FALSE(canBreakMorale(keeper)) << "a shopkeeper never breaks, even when angered";
}

TEST(Morale, BraveryRollReplacesTemplate) {
  int brave = 0;
  for (uint64_t seed = 0; seed < 1000; ++seed) {
    RandGen g = NewRand(seed);
    // peek copies the generator before the roll, so its first Intn(100) is the draw assignBravery
    // must use: Brave is set exactly when it falls below 50, overriding the slime's template
    // bravery.
    RandGen peek = g;
    Monster slime = monsterTemplate(MonsterKindSlime);
    assignBravery(slime, g);
    EXPECT_EQ(slime.Brave, peek.Intn(100) < 50);
    brave += slime.Brave;
  }
  // At fifty percent over 1000 seeds the count should sit well inside 400 to 600.
  EXPECT_GT(brave, 400);
  EXPECT_LT(brave, 600);
}

TEST(MonsterHelpers, SightAndGeometry) {
  // Sight radius is 6 through depth 3, grows with depth after that, and stops at 12 from depth 24
  // on.
  for (auto [depth, radius] : std::vector<std::pair<int64_t, int64_t>>{
           {1, 6}, {3, 6}, {4, 7}, {15, 9}, {24, 12}, {100, 12}})
    EXPECT_EQ(monsterSightRadius(depth), radius) << depth;

  // Qualified so the call resolves to the game's own abs and not a library overload.
  EXPECT_EQ(game::abs(-4), 4);
  EXPECT_EQ(game::abs(3), 3);
  EXPECT_EQ(sign(-9), -1);
  EXPECT_EQ(sign(0), 0);
  EXPECT_EQ(sign(5), 1);
  // Chebyshev distance is the larger coordinate gap: max(3, 5) = 5.
  EXPECT_EQ(chebyshev({0, 0}, {3, -5}), 5);
  // A cell is not adjacent to itself, while all eight neighbours, diagonals included, are.
  EXPECT_FALSE(adjacent({4, 4}, {4, 4}));
  EXPECT_TRUE(adjacent({0, 0}, {1, 1}));
  EXPECT_TRUE(adjacent({0, 0}, {-1, 0}));
  EXPECT_FALSE(adjacent({0, 0}, {2, 1}));
  EXPECT_EQ(lowCreatureKinds(),
            (std::set<MonsterKind>{MonsterKindRat, MonsterKindSnake, MonsterKindSlime,
                                   MonsterKindCat, MonsterKindTurtle}));
}

TEST(MonsterHelpers, LookupsOnTheCurrentLevel) {
  GameState gs;
  gs.Player.Position = {5, 5};
  Monster dead = monsterTemplate(MonsterKindGoblin);
  dead.Position = {6, 5};
  dead.HitPoints = 0;  // a fallen companion not yet removed still occupies its cell
  Monster cat = monsterTemplate(MonsterKindCat);
  cat.Position = {5, 4};
  Monster second = monsterTemplate(MonsterKindOrc);
  second.Position = {6, 5};
  // dead and second share {6, 5}; lookups take the first match in list order, and a monster at
  // zero hit points still counts.
  gs.CurrentLevel.Monsters = {dead, cat, second};
  EXPECT_EQ(monsterIndexAt(gs, {6, 5}), 0);
  EXPECT_EQ(monsterIndexAt(gs, {5, 4}), 1);
  EXPECT_EQ(monsterIndexAt(gs, {4, 4}), -1);
  // These helpers look at the cell one offset from the player: {6, 5} holds the goblin, {4, 5}
  // nothing, {5, 4} the cat, {5, 6} nothing.
  EXPECT_TRUE(MonsterAhead(gs, 1, 0));
  EXPECT_FALSE(MonsterAhead(gs, -1, 0));
  EXPECT_TRUE(LowCreatureInFront(gs, 0, -1));
  EXPECT_FALSE(LowCreatureInFront(gs, 1, 0)) << "a goblin is not small";
  EXPECT_FALSE(LowCreatureInFront(gs, 0, 1));
  gs.CurrentLevel.Monsters = {cat};
  EXPECT_TRUE(LowCreatureInFront(gs, 0, -1)) << "the level's first monster";
}

}  // namespace
}  // namespace vorn::game
