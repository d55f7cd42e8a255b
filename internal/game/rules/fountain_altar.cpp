/*
 * Player actions on fountain and altar tiles. Each action checks the tile first; on refusal it
 * logs why and returns false without ending the turn. On success it changes the tile or altar
 * record, rolls one percent outcome, gives maybeEgg a chance, and then calls endTurn. Altar
 * charges live in the level's AltarUses list, which gains an entry on the first offering at a
 * position.
 */
#include "game/fountain_altar.h"

#include "game/egg.h"
#include "game/log.h"
#include "game/monster.h"
#include "game/state.h"
#include "game/theft_slime.h"
#include "game/turn.h"

namespace vorn::game {

// Every refusal happens before any draw. The percent roll picks a heal, food, a harmless drink or,
// for whatever lies above those three bands, a turtle.
bool QuaffFountain(GameState& gs) {
  Level& level = gs.CurrentLevel;
  const Position at = gs.Player.Position;
  if (!level.InBounds(at)) {
    note(gs, "There is no fountain here to drink from.");
    return false;
  }
  Tile& tile = level.Tiles[at.Y][at.X];
  if (tile.Type == DriedFountain) {
    note(gs, "The fountain has run dry.");
    return false;
  }
  if (tile.Type != Fountain) {
    note(gs, "There is no fountain here to drink from.");
    return false;
  }
  // The fountain dries at the first drink, whatever the water does.
  tile.Type = DriedFountain;
  note(gs, "You drink from the fountain...");
  const int64_t r = gs.rng.Intn(100);
  if (r < fountainHealPct) {
    healPlayer(gs, rollDice(2, 6, 2, gs.rng));
    note(gs, "The cool water restores you.");
  } else if (r < fountainHealPct + fountainFeedPct) {
    feed(gs, fountainFeed);
    note(gs, "The water is clear and filling.");
  } else if (r < fountainHealPct + fountainFeedPct + fountainNothingPct) {
    note(gs, "The water is stale, but harmless.");
  } else {
    spawnFountainTurtle(gs);
  }
  EggContext ctx;
  ctx.Trigger = EggDrinkFountain;
  ctx.Depth = level.Depth;
  maybeEgg(gs, ctx);
  endTurn(gs);
  return true;
}

// The turtle is scaled for the current depth and placed in the first free cell next to the player.
// With no such cell the drink still counts, but nothing appears.
void spawnFountainTurtle(GameState& gs) {
  const auto [cell, found] = freeTileNear(gs, gs.Player.Position);
  if (!found) {
    note(gs, "The water roils, but nothing emerges.");
    return;
  }
  Monster m = monsterTemplate(MonsterKindTurtle);
  scaleMonsterForDepth(m, gs.CurrentLevel.Depth);
  m.Position = cell;
  gs.CurrentLevel.Monsters.push_back(m);
  note(gs, "A snapping turtle erupts from the fountain!");
}

bool onAltar(const GameState& gs, Position pos) {
  const Level& level = gs.CurrentLevel;
  return level.InBounds(pos) && level.Tiles[pos.Y][pos.X].Type == Altar;
}

// A position with no record has never been used, so it reports the full altarStartingUses.
int64_t altarRemaining(const GameState& gs, Position pos) {
  for (const AltarUse& u : gs.CurrentLevel.AltarUses)
    if (u.Pos == pos) return u.Left;
  return altarStartingUses;
}

// The first use at a position appends a record that already counts that use.
void consumeAltarUse(GameState& gs, Position pos) {
  for (AltarUse& u : gs.CurrentLevel.AltarUses) {
    if (u.Pos == pos) {
      u.Left -= 1;
      return;
    }
  }
  gs.CurrentLevel.AltarUses.push_back(AltarUse{pos, altarStartingUses - 1});
}

// Returns the lowest slot holding a corpse, or -1 when there is none.
int64_t firstCorpseSlot(const GameState& gs) {
  for (int64_t i = 0; i < inventorySlots; ++i) {
    const Item* item = gs.Player.Inventory.at(i);
    if (item != nullptr && item->IsCorpse) return i;
  }
  return -1;
}

namespace {

// The refusals shared by both ways of offering; true when the altar accepts an offering.
bool altarAccepts(GameState& gs) {
  const Position at = gs.Player.Position;
  if (!onAltar(gs, at)) {
    note(gs, "There is no altar here.");
    return false;
  }
  // Records reach zero only through consumeAltarUse; a spent altar keeps refusing.
  if (altarRemaining(gs, at) <= 0) {
    note(gs, "The altar has fallen silent; its power is spent.");
    return false;
  }
  return true;
}

}  // namespace

// altarAccepts runs again inside OfferCorpseAt. It logs only on refusal, and nothing changes in
// between, so the player never sees a duplicate message.
bool OfferAtAltar(GameState& gs) {
  if (!altarAccepts(gs)) return false;
  const int64_t slot = firstCorpseSlot(gs);
  if (slot < 0) {
    note(gs, "You have no corpse to offer. The altar waits.");
    return false;
  }
  return OfferCorpseAt(gs, slot);
}

bool OfferCorpseAt(GameState& gs, int64_t slot) {
  if (!altarAccepts(gs)) return false;
  // An out-of-range slot is refused without a message.
  if (slot < 0 || slot >= inventorySlots) return false;
  Inventory& inv = gs.Player.Inventory;
  const Item* item = inv.at(slot);
  if (item == nullptr || !item->IsCorpse) {
    note(gs, "That is no corpse to offer.");
    return false;
  }
  // The corpse is copied out of the removed stack; item points into the inventory and is not read
  // after Remove.
  const Item corpse = *inv.Remove(slot);
  // The charge is spent before the roll, so every accepted offering costs one use whatever the
  // outcome.
  consumeAltarUse(gs, gs.Player.Position);
  note(gs, "You lay the corpse upon the altar...");
  const int64_t r = gs.rng.Intn(100);
  if (r < altarHealPct) {
    gs.Player.MaxHitPoints += 1;
    healPlayer(gs, rollDice(2, 6, 2, gs.rng));
    note(gs, "A warm light fills you -- you feel hardier.");
  } else if (r < altarHealPct + altarBlessPct) {
    // Without a wielded weapon, the bless band falls back to the same heal roll, but without the
    // maximum-hit-point gain.
    if (Item* weapon = inv.WeaponItem()) {
      weapon->Enchant += 1;
      note(gs, "Your " + weapon->Name + " glows -- it is blessed (+1).");
    } else {
      healPlayer(gs, rollDice(2, 6, 2, gs.rng));
      note(gs, "Having no blade to bless, the light mends you instead.");
    }
  } else {
    note(gs, "The offering is consumed, but nothing answers.");
  }
  EggContext ctx;
  ctx.Trigger = EggAltarOffer;
  ctx.MonsterKind = corpse.CorpseKind;
  ctx.Depth = gs.CurrentLevel.Depth;
  maybeEgg(gs, ctx);
  endTurn(gs);
  return true;
}

}  // namespace vorn::game
