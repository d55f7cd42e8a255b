/*
 * Tests for drinking from a fountain and offering corpses at an altar, run on tiny fixtures built
 * by makeState. Each outcome is picked by one draw from 0 to 99. The tests predict that draw by
 * replaying it from the same seed with firstRoll, so they rely on the fixture's first play draw
 * matching a fresh NewRand(seed).Intn(100). The fountain bands checked are: below 55 heals, 55 to
 * 84 feeds, 85 to 96 is stale, and 97 and up brings a turtle. The altar bands are: below 45 makes
 * the player hardier, below 80 blesses the weapon or heals, and anything higher does nothing.
 */
#include "game/fountain_altar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/corpse.h"
#include "game/item.h"
#include "game/log.h"
#include "game/rand.h"
#include "game/state.h"
#include "testlevel.h"

namespace vorn::game {
namespace {

using testing::logTexts;
using testing::makeState;

bool logged(const GameState& gs, const std::string& text) {
  // Compares whole lines, so a folded repeat or a line with extra words does not match.
  const auto log = logTexts(gs);
  return std::find(log.begin(), log.end(), text) != log.end();
}

// The first play draw of a fixture made with this seed.
int64_t firstRoll(uint64_t seed) {
  RandGen r = NewRand(seed);
  return r.Intn(100);
}

// The player standing on a fountain; walled in unless roomy, so that no wandering monster
// can appear to muddle hit points at the end of the turn.
GameState atFountain(uint64_t seed, uint8_t tile = Fountain, bool roomy = false) {
  // The roomy 5 by 5 room puts the player at (2,2) with eight open neighbours, while the 3 by 3
  // cell has none; that decides whether a turtle can be placed.
  GameState gs = roomy ? makeState({"#####", "#...#", "#.@.#", "#...#", "#####"}, seed)
                       : makeState({"###", "#@#", "###"}, seed);
  const Position at = gs.Player.Position;
  gs.CurrentLevel.Tiles[at.Y][at.X].Type = tile;
  return gs;
}

// Each refusal returns false, logs exactly its one line and leaves turns at 0; a floor and an
// altar give the same no-fountain message.
TEST(Fountain, RefusalsCostNoTurn) {
  struct Case {
    uint8_t tile;
    std::string message;
  } cases[] = {
      {Floor, "There is no fountain here to drink from."},
      {Altar, "There is no fountain here to drink from."},
      {DriedFountain, "The fountain has run dry."},
  };
  for (const Case& c : cases) {
    GameState gs = atFountain(testing::quietSeed, c.tile);
    EXPECT_FALSE(QuaffFountain(gs));
    EXPECT_EQ(logTexts(gs), std::vector<std::string>{c.message});
    EXPECT_EQ(gs.turns, 0);
  }
}

TEST(Fountain, OneDrawPicksTheDraughtAndTheFountainDries) {
  bool seen[3] = {false, false, false};
  // Seeds 1 to 60 are expected to cover both the heal band (below 55) and the food band (55 to
  // 84); rolls of 85 and up are skipped here.
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    const int64_t r = firstRoll(seed);
    if (r >= 85) continue;  // the turtle has its own test
    GameState gs = atFountain(seed);
    // Low hit points leave room for the heal, which must add at least 4.
    gs.Player.HitPoints = 3;
    EXPECT_TRUE(QuaffFountain(gs));
    EXPECT_EQ(gs.CurrentLevel.Tiles[1][1].Type, DriedFountain);
    EXPECT_EQ(gs.turns, 1);
    const auto log = logTexts(gs);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "You drink from the fountain...");
    if (r < 55) {
      seen[0] = true;
      EXPECT_EQ(log[1], "The cool water restores you.");
      EXPECT_GE(gs.Player.HitPoints, 3 + 4);
    } else {
      seen[1] = true;
      EXPECT_EQ(log[1], "The water is clear and filling.");
      EXPECT_EQ(gs.Player.Hunger, 650 + 250 - 1);  // the end of the turn eats one
    }
    // A second drink from the same tile is refused with the dry message.
    EXPECT_FALSE(QuaffFountain(gs));
    EXPECT_EQ(gs.Message, "The fountain has run dry.");
  }
  // The stale band, 85 to 96, is narrower, so a wider seed range is searched and the loop stops at
  // the first hit.
  for (uint64_t seed = 1; seed <= 400 && !seen[2]; ++seed) {
    const int64_t r = firstRoll(seed);
    if (r < 85 || r >= 97) continue;
    seen[2] = true;
    GameState gs = atFountain(seed);
    EXPECT_TRUE(QuaffFountain(gs));
    EXPECT_TRUE(logged(gs, "The water is stale, but harmless."));
  }
  // Fails if some band never came up, so the seed ranges must keep covering all three.
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(Fountain, TheRareTurtleNeedsAFreeCell) {
  // Finds the first seed whose draw lands in the turtle band, 97 and up.
  uint64_t seed = 1;
  while (firstRoll(seed) < 97) ++seed;
  GameState gs = atFountain(seed, Fountain, true);
  EXPECT_TRUE(QuaffFountain(gs));
  EXPECT_TRUE(logged(gs, "A snapping turtle erupts from the fountain!"));
  ASSERT_GE(gs.CurrentLevel.Monsters.size(), 1u);
  EXPECT_EQ(gs.CurrentLevel.Monsters[0].Kind, MonsterKindTurtle);
  EXPECT_EQ(gs.CurrentLevel.Monsters[0].Position, (Position{3, 2}));  // east comes first

  // The same draw in the walled fixture finds no free neighbour: it logs the roil message and
  // places no monster, yet still dries the fountain.
  GameState walled = atFountain(seed);
  EXPECT_TRUE(QuaffFountain(walled));
  EXPECT_TRUE(logged(walled, "The water roils, but nothing emerges."));
  EXPECT_EQ(walled.CurrentLevel.Tiles[1][1].Type, DriedFountain);
  EXPECT_TRUE(walled.CurrentLevel.Monsters.empty());
}

// The first row of an item table.
Item named(const std::vector<tieredItem>& table) { return table.front().Item; }

// Walled in, as at the fountain.
GameState atAltar(uint64_t seed = testing::quietSeed) {
  GameState gs = makeState({"###", "#@#", "###"}, seed);
  gs.CurrentLevel.Tiles[1][1].Type = Altar;
  return gs;
}

TEST(Altar, Refusals) {
  // Off any altar both entry points log the same refusal, which the log folds into one line with
  // Count 2.
  GameState off = makeState({"#@.#"});
  off.Player.Inventory.Add(makeCorpse(MonsterKindRat, 0));
  EXPECT_FALSE(OfferAtAltar(off));
  EXPECT_FALSE(OfferCorpseAt(off, 0));
  EXPECT_EQ(off.messages.back().Text, "There is no altar here.");
  EXPECT_EQ(off.messages.back().Count, 2);

  GameState none = atAltar();
  // A non-corpse item in slot 0 makes slot 0 a wrong target and leaves no corpse for OfferAtAltar
  // to find.
  none.Player.Inventory.Add(named(foodTemplates()));
  EXPECT_FALSE(OfferAtAltar(none));
  EXPECT_EQ(none.Message, "You have no corpse to offer. The altar waits.");
  EXPECT_FALSE(OfferCorpseAt(none, 0));
  EXPECT_EQ(none.Message, "That is no corpse to offer.");
  // Slot 1 is empty; its refusal repeats the previous line, so that line's Count becomes 2.
  EXPECT_FALSE(OfferCorpseAt(none, 1));
  EXPECT_EQ(none.messages.back().Count, 2);
  const size_t lines = none.messages.size();
  EXPECT_FALSE(OfferCorpseAt(none, 30));  // outside the pack: silently nothing
  EXPECT_EQ(none.messages.size(), lines);
  EXPECT_EQ(none.messages.back().Count, 2);
  EXPECT_EQ(none.turns, 0);
}

TEST(Altar, AcceptsThreeOfferingsThenFallsSilent) {
  GameState gs = atAltar();
  Inventory& inv = gs.Player.Inventory;
  // Four rats against an altar that starts with three uses.
  for (int i = 0; i < 4; ++i) inv.Add(makeCorpse(MonsterKindRat, 0));
  EXPECT_EQ(altarRemaining(gs, {1, 1}), 3);
  EXPECT_TRUE(OfferAtAltar(gs));
  // AltarUses records the uses left at each altar position, here 2 left at (1,1) after the first
  // offering.
  EXPECT_EQ(gs.CurrentLevel.AltarUses, (std::vector<AltarUse>{{{1, 1}, 2}}));
  EXPECT_EQ(inv.at(0), nullptr);  // the first corpse went
  // An explicit slot may skip ahead; the next OfferAtAltar then takes slot 1, the first corpse
  // left, so slot 2 survives.
  EXPECT_TRUE(OfferCorpseAt(gs, 3));
  EXPECT_TRUE(OfferAtAltar(gs));
  EXPECT_EQ(altarRemaining(gs, {1, 1}), 0);
  EXPECT_EQ(gs.turns, 3);
  // The fourth attempt is refused without spending a turn or the corpse.
  EXPECT_FALSE(OfferAtAltar(gs));
  EXPECT_EQ(gs.Message, "The altar has fallen silent; its power is spent.");
  EXPECT_NE(inv.at(2), nullptr);  // the fourth corpse stays
  EXPECT_EQ(gs.turns, 3);
}

TEST(Altar, OneDrawPicksTheBlessing) {
  bool seen[4] = {false, false, false, false};
  for (uint64_t seed = 1; seed <= 80; ++seed) {
    const int64_t r = firstRoll(seed);
    // Each seed is run twice so the 45 to 79 band shows both the weapon blessing and the unarmed
    // fallback.
    for (bool armed : {false, true}) {
      GameState gs = atAltar(seed);
      Inventory& inv = gs.Player.Inventory;
      // Wields the first weapon template; the expected log line names it Dagger.
      if (armed) inv.setWeapon(inv.Add(named(weaponTemplates())));
      gs.Player.HitPoints = 2;
      const int64_t corpseSlot = inv.Add(makeCorpse(MonsterKindGoblin, 0));
      EXPECT_TRUE(OfferCorpseAt(gs, corpseSlot));
      const auto log = logTexts(gs);
      ASSERT_GE(log.size(), 2u);
      EXPECT_EQ(log[0], "You lay the corpse upon the altar...");
      if (r < 45) {
        seen[0] = true;
        EXPECT_EQ(log[1], "A warm light fills you -- you feel hardier.");
        // Max hit points rise from 10, the value the no-answer band leaves unchanged, to 11.
        EXPECT_EQ(gs.Player.MaxHitPoints, 11);
        EXPECT_GE(gs.Player.HitPoints, 2 + 4);
      } else if (r < 80 && armed) {
        seen[1] = true;
        EXPECT_EQ(log[1], "Your Dagger glows -- it is blessed (+1).");
        EXPECT_EQ(inv.WeaponItem()->Enchant, 1);
      } else if (r < 80) {
        seen[2] = true;
        EXPECT_EQ(log[1], "Having no blade to bless, the light mends you instead.");
        EXPECT_GE(gs.Player.HitPoints, 2 + 4);
      } else {
        seen[3] = true;
        EXPECT_EQ(log[1], "The offering is consumed, but nothing answers.");
        EXPECT_EQ(gs.Player.MaxHitPoints, 10);
      }
      // The corpse is used up whatever the blessing.
      EXPECT_EQ(inv.at(corpseSlot), nullptr);
    }
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
}

}  // namespace
}  // namespace vorn::game
