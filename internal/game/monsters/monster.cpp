/*
 * Builds monster templates from a per-kind stat table and holds the rules applied to them
 * afterwards: dice rolls, depth scaling, bravery, morale thresholds and sight radius.
 * monsterTemplate returns a fresh full-health Monster; the level code then adjusts it with
 * scaleMonsterForDepth and assignBravery. Morale comes from three layers: a per-monster override,
 * then the species table, then defaultMorale. The position helpers use Chebyshev distance, so a
 * diagonal step counts as one, matching eight-way movement. monsterIndexAt scans the current
 * level's monster list.
 */
#include "game/monster.h"

#include "game/state.h"

namespace vorn::game {

namespace {

// These wrap a palette index n in an ANSI 256-colour escape; the bold form adds the bold attribute
// before the colour.
std::string plainColor(int64_t n) { return "\x1b[38;5;" + std::to_string(n) + "m"; }
std::string boldColor(int64_t n) { return "\x1b[1;38;5;" + std::to_string(n) + "m"; }

// Sets HitPoints and MaxHitPoints to the same hp, so every template starts at full health. Kind is
// left for monsterTemplate to set.
Monster row(const char* name, int64_t hp, int64_t ac, int64_t toHit, int64_t dice, int64_t sides,
            int64_t bonus, char32_t glyph, std::string color, int64_t xp, int64_t speed) {
  Monster m;
  m.Name = name;
  m.HitPoints = hp;
  m.MaxHitPoints = hp;
  m.AC = ac;
  m.ToHitBonus = toHit;
  m.DamageDice = dice;
  m.DamageSides = sides;
  m.DamageBonus = bonus;
  m.Glyph = glyph;
  m.Color = std::move(color);
  m.XPValue = xp;
  m.Speed = speed;
  return m;
}

}  // namespace

// The Kind field is always set on return. A value the switch does not list gets rat stats. Some
// traits come from the template itself: the shopkeeper is Peaceful and the slime Brave. Worked
// value: the stone golem's 40 hit points become 41 at depth 5 after scaleMonsterForDepth.
Monster monsterTemplate(MonsterKind kind) {
  Monster m;
  switch (kind) {
    case MonsterKindBat:
      m = row("bat", 3, 4, 1, 1, 3, 0, U'b', plainColor(141), 8, 16);
      break;
    case MonsterKindSnake:
      m = row("snake", 4, 6, 2, 1, 4, 1, U's', plainColor(70), 12, 12);
      break;
    case MonsterKindGoblin:
      m = row("goblin", 6, 6, 1, 1, 6, 1, U'g', plainColor(112), 15, 12);
      break;
    case MonsterKindOrc:
      m = row("orc", 10, 8, 2, 1, 8, 2, U'o', boldColor(166), 25, 12);
      break;
    case MonsterKindOgre:
      m = row("ogre", 18, 7, 3, 1, 10, 3, U'O', boldColor(130), 45, 8);
      break;
    case MonsterKindTroll:
      m = row("troll", 26, 8, 4, 2, 6, 3, U'T', boldColor(40), 70, 8);
      break;
    case MonsterKindWraith:
      m = row("wraith", 22, 9, 5, 2, 8, 2, U'W', boldColor(255), 90, 12);
      break;
    case MonsterKindShopkeeper:
      m = row("shopkeeper", 60, 9, 8, 4, 6, 4, U'@', boldColor(214), 120, 12);
      m.Peaceful = true;
      break;
    case MonsterKindTurtle:
      m = row("snapping turtle", 14, 9, 3, 1, 8, 2, U't', boldColor(37), 40, 8);
      break;
    case MonsterKindGolem:
      m = row("stone golem", 40, 10, 4, 2, 8, 3, U'G', boldColor(145), 110, 8);
      break;
    case MonsterKindCat:
      m = row("feral cat", 5, 5, 2, 1, 4, 1, U'f', plainColor(180), 10, 16);
      break;
    case MonsterKindKobold:
      m = row("kobold", 4, 5, 1, 1, 3, 0, U'k', plainColor(179), 14, 16);
      break;
    case MonsterKindSlime:
      m = row("green slime", 8, 5, 1, 1, 4, 0, U'j', plainColor(118), 16, 8);
      m.Brave = true;
      break;
    default:
      // The rat, and any value outside the table.
      m = row("rat", 2, 5, 0, 1, 4, 0, U'r', plainColor(94), 5, 12);
      // Kind is forced to rat rather than copied from the argument, so an out-of-table value comes
      // back as an ordinary rat. The early return skips the assignment below.
      m.Kind = MonsterKindRat;
      return m;
  }
  m.Kind = kind;
  return m;
}

// Each die draws Intn(sides), which is 0..sides-1, and adds 1, giving 1..sides. For example, 2d8+3
// ranges from 5 to 19. With n <= 0 or sides < 1, only the bonus is returned and no random draws
// are used, which keeps seeded runs aligned.
int64_t rollDice(int64_t n, int64_t sides, int64_t bonus, RandGen& rng) {
  int64_t total = bonus;
  for (int64_t i = 0; i < n; ++i) {
    if (sides >= 1) {
      const int64_t die = rng.Intn(sides);
      total += die + 1;
    }
  }
  return total;
}

// Integer division makes the gains stepwise. At depth 5: hit points +1, damage +0, to-hit +0, and
// XP + XP*5/20, so the golem's 110 becomes 137. Both current and maximum hit points rise, so a
// full monster stays full. Calling this twice stacks the bonuses.
void scaleMonsterForDepth(Monster& m, int64_t depth) {
  m.HitPoints += depth / 3;
  m.MaxHitPoints += depth / 3;
  m.DamageBonus += depth / 6;
  m.ToHitBonus += depth / 8;
  m.XPValue += (m.XPValue * depth) / 20;
}

// Uses exactly one draw, and Brave is true when roll < braveChance, a percentage. It overwrites
// any Brave flag the template set.
void assignBravery(Monster& m, RandGen& rng) {
  const int64_t roll = rng.Intn(100);
  m.Brave = roll < braveChance;
}

// Built once, on first call. Kinds missing from the table (slime, turtle, golem, shopkeeper) fall
// through to defaultMorale. The ogre's negative value makes canBreakMorale false and skips the
// flee test in monsterAct.
const std::map<MonsterKind, double>& speciesMorale() {
  static const std::map<MonsterKind, double> table = {
      {MonsterKindRat, 0.45},    {MonsterKindBat, 0.45},    {MonsterKindSnake, 0.45},
      {MonsterKindGoblin, 0.35}, {MonsterKindOrc, 0.25},    {MonsterKindOgre, -1.0},
      {MonsterKindTroll, 0.1},   {MonsterKindWraith, 0.15}, {MonsterKindCat, 0.5},
      {MonsterKindKobold, 0.55},
  };
  return table;
}

const std::set<MonsterKind>& lowCreatureKinds() {
  static const std::set<MonsterKind> kinds = {MonsterKindRat, MonsterKindSnake, MonsterKindSlime,
                                              MonsterKindCat, MonsterKindTurtle};
  return kinds;
}

// A MoraleFraction of 0 counts as unset, so an explicit zero override cannot be expressed; it
// falls through to the table.
double moraleThreshold(const Monster& m) {
  if (m.MoraleFraction != 0) return m.MoraleFraction;
  const auto& table = speciesMorale();
  if (auto it = table.find(m.Kind); it != table.end()) return it->second;
  return defaultMorale;
}

// monsterAct's flee test repeats the Guardian, Brave, shopkeeper and non-negative threshold checks
// inline.
bool canBreakMorale(const Monster& m) {
  return !m.Guardian && !m.Brave && !m.Peaceful && !m.Tame && m.Kind != MonsterKindShopkeeper &&
         moraleThreshold(m) >= 0;
}

// Depths 0 to 3 give radius 6, depth 8 gives 8, and from depth 24 on the radius is capped at 12.
int64_t monsterSightRadius(int64_t depth) {
  const int64_t r = 6 + depth / 4;
  return r > 12 ? 12 : r;
}

// Kinds not listed here, such as the shopkeeper and the cat, return an empty string.
std::string MonsterVoice(MonsterKind kind) {
  switch (kind) {
    case MonsterKindRat:
    case MonsterKindBat:
    case MonsterKindKobold:
      return "insect";
    case MonsterKindSnake:
      return "snake";
    case MonsterKindGoblin:
      return "goblin";
    case MonsterKindOrc:
      return "orc";
    case MonsterKindOgre:
    case MonsterKindTroll:
      return "warg";
    case MonsterKindWraith:
      return "wraith";
    case MonsterKindTurtle:
    case MonsterKindGolem:
      return "beast";
    case MonsterKindSlime:
      return "slime";
    default:
      return "";
  }
}

int64_t abs(int64_t x) { return x < 0 ? -x : x; }

int64_t sign(int64_t x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

// Example: (0,0) to (3,1) gives max(3,1) = 3.
int64_t chebyshev(Position a, Position b) {
  const int64_t dx = abs(a.X - b.X);
  const int64_t dy = abs(a.Y - b.Y);
  return dx > dy ? dx : dy;
}

// Only a distance of exactly 1 counts, so a cell is not adjacent to itself.
bool adjacent(Position a, Position b) { return chebyshev(a, b) == 1; }

// Returns the first match in list order, or -1. Monsters with HitPoints <= 0 still match until
// advanceMonsters erases them.
int64_t monsterIndexAt(const GameState& gs, Position pos) {
  const auto& monsters = gs.CurrentLevel.Monsters;
  for (size_t i = 0; i < monsters.size(); ++i)
    if (monsters[i].Position == pos) return static_cast<int64_t>(i);
  return -1;
}

bool MonsterAhead(const GameState& gs, int64_t dx, int64_t dy) {
  const Position p = gs.Player.Position;
  return monsterIndexAt(gs, {p.X + dx, p.Y + dy}) != -1;
}

// Returns false on an empty cell. Otherwise it checks the occupant's kind against
// lowCreatureKinds.
bool LowCreatureInFront(const GameState& gs, int64_t dx, int64_t dy) {
  const Position p = gs.Player.Position;
  const int64_t i = monsterIndexAt(gs, {p.X + dx, p.Y + dy});
  if (i < 0) return false;
  return lowCreatureKinds().count(gs.CurrentLevel.Monsters[i].Kind) != 0;
}

}  // namespace vorn::game
