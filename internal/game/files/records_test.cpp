// Every record the game's files carry, filled with values other than zero in every member its
// description names, is written and read back equal: a member whose own handling drops it in
// one direction (left out when written, or not read) comes back at zero and fails.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "game/prefs.h"
#include "game/save.h"
#include "game/scoreboard.h"
#include "record_round_trip.h"

namespace vorn::game {
namespace {

using codec::testing::expectRoundTrip;

// Every member gets a non-default value. The name holds angle brackets, an ampersand and quotes,
// and the color holds an escape byte, so text that needs escaping must survive too.
Item fullItem() {
  Item it;
  it.Kind = ItemKindWeapon;
  it.Effect = EffectHeal;
  it.Name = "Sword <of> & \"old\"";
  it.Glyph = U'\u2020';
  it.Color = "\x1b[38;5;250m";
  it.HealAmount = 3;
  it.AttackBonus = 4;
  it.DefenseBonus = -2;
  it.Enchant = 1;
  it.Nutrition = 600;
  it.Amount = 12;
  it.IsEquipped = true;
  it.IsCorpse = true;
  it.CorpseKind = MonsterKindGoblin;
  it.SpawnTurn = 77;
  it.Count = 2;
  it.Thrown = true;
  it.Dropped = true;
  it.Stacks = true;
  return it;
}

// Carrying holds a full item, so a record nested inside a monster is checked as well.
Monster fullMonster() {
  Monster m;
  m.Position = {4, 5};
  m.Kind = MonsterKindKobold;
  m.Name = "kobold";
  m.HitPoints = 6;
  m.MaxHitPoints = 9;
  m.AC = 3;
  m.ToHitBonus = 1;
  m.DamageDice = 2;
  m.DamageSides = 4;
  m.DamageBonus = -1;
  m.Glyph = U'k';
  m.Color = "red";
  m.XPValue = 14;
  m.Peaceful = true;
  m.Home = {7, 8};
  m.Guardian = true;
  m.Speed = 15;
  m.Fleeing = true;
  m.Brave = true;
  // A fractional value checks that floating-point members are not cut down to integers.
  m.MoraleFraction = 0.35;
  m.EnragedTurns = 5;
  m.Cowed = true;
  m.Blinded = 2;
  m.Tame = true;
  m.Engaged = true;
  m.Carrying = fullItem();
  return m;
}

Level fullLevel() {
  Level l;
  // The tile grid is not symmetric, so swapped row and column indices would come back different.
  l.Tiles = {{Tile{1}, Tile{7}}, {Tile{3}, Tile{2}}};
  l.Depth = 4;
  l.Start = {1, 1};
  l.StairDown = {0, 1};
  l.StairUp = {1, 0};
  l.WallCount = 2;
  l.FloorCount = 3;
  l.HasOrb = true;
  l.Name = "Dungeon Level 4";
  l.Rooms = {Room{1, 2, 3, 4, RoomKindVault}};
  l.Torches = {{0, 0}, {1, 1}};
  // The placed item carries a full item, so nesting is checked inside a level.
  l.Items = {PlacedItem{fullItem(), {1, 1}, 150, true}};
  l.Seen = {{true, false}, {false, true}};
  l.Monsters = {fullMonster()};
  l.Restocked = true;
  l.AltarUses = {AltarUse{{1, 0}, 2}};
  return l;
}

savedGame fullGame() {
  savedGame g;
  g.Version = 3;
  // A seed with the top bit set checks that all 64 bits survive, beyond what a signed 64-bit
  // integer or a double holds exactly.
  g.RunSeed = 0xFFFFFFFFFFFFFFF1ULL;
  g.CurrentDepth = 4;
  savedPlayer& p = g.Player;
  p.Position = {2, 3};
  p.HitPoints = 11;
  p.MaxHitPoints = 20;
  // Every inventory slot is filled, so a slot dropped at any index would come back at its default.
  for (auto& slot : p.Inventory.Slots) slot = fullItem();
  p.Inventory.Gold = 55;
  p.Inventory.Weapon = fullItem();
  p.Inventory.Armor = fullItem();
  p.Level = 5;
  p.Experience = 321;
  p.BaseAC = 2;
  p.BaseToHit = 3;
  p.Dead = true;
  p.HasOrb = true;
  p.Hunger = 150;
  p.FacingDX = -1;
  p.FacingDY = 1;
  p.AcidHits = 4;
  g.Quest = {"The Orb", "the orb", {"a", "b"}, "far", "near", "got it", "won"};
  g.Messages = {{"Hello.", LogGood, 3}};
  // The level cache is keyed by depth, so the map's key must survive as well as the level stored
  // under it.
  g.LevelCache = std::map<int64_t, Level>{{4, fullLevel()}};
  g.RngTick = 0x8000000000000001ULL;
  g.Turns = 999;
  g.Kills = 12;
  g.DeepestDepth = 6;
  g.Won = true;
  g.SensedOrb = true;
  return g;
}

TEST(Records, EveryMemberComesBackFromItsFile) {
  struct Case {
    const char* name;
    std::function<void()> check;
  };
  // Each case builds its value inside a lambda, so a failing check is reported under that record's
  // name through SCOPED_TRACE.
  const Case cases[] = {
      {"Position", [] { expectRoundTrip(Position{3, -4}); }},
      {"Tile", [] { expectRoundTrip(Tile{9}); }},
      {"Room", [] { expectRoundTrip(Room{1, 2, 3, 4, RoomKindTemple}); }},
      {"AltarUse", [] { expectRoundTrip(AltarUse{{5, 6}, 3}); }},
      {"Item", [] { expectRoundTrip(fullItem()); }},
      {"PlacedItem", [] { expectRoundTrip(PlacedItem{fullItem(), {2, 2}, 40, true}); }},
      {"Monster", [] { expectRoundTrip(fullMonster()); }},
      {"LogEntry", [] { expectRoundTrip(LogEntry{"The rat bites!", LogBad, 2}); }},
      {"Quest", [] { expectRoundTrip(fullGame().Quest); }},
      {"Level", [] { expectRoundTrip(fullLevel()); }},
      {"savedInventory", [] { expectRoundTrip(fullGame().Player.Inventory); }},
      {"savedPlayer", [] { expectRoundTrip(fullGame().Player); }},
      {"savedGame", [] { expectRoundTrip(fullGame()); }},
      {"ScoreEntry", [] { expectRoundTrip(ScoreEntry{"Ada", 3120, 3, true, "a goblin"}); }},
      {"Prefs", [] { expectRoundTrip(Prefs{AutoPickupNoCorpses}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.check();
  }
}

}  // namespace
}  // namespace vorn::game
