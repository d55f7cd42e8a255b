/*
 * Applies a quaffed potion or a read scroll to the run, each case logging its own message with
 * note. Potions change the player's hit points: a full heal, a raised maximum, a poison dose or an
 * ordinary heal. Scrolls call revealLevel, teleportPlayer or scrollFire, or enchant the wielded
 * weapon or worn armour by one point.
 */
#include "game/consumables.h"

#include <utility>
#include <vector>

#include "game/fov.h"
#include "game/log.h"
#include "game/monster.h"
#include "game/progression.h"
#include "game/rand.h"
#include "game/state.h"
#include "game/tile_interaction.h"
#include "game/turn.h"

namespace vorn::game {

void applyPotion(GameState& gs, const Item& item) {
  Player& p = gs.Player;
  switch (item.Effect) {
    case EffectFullHeal:
      p.HitPoints = p.MaxHitPoints;
      note(gs, "You quaff the " + item.Name + ". You feel completely restored!");
      break;
    // The maximum rises by vitalityMaxBonus before healPlayer runs, so the heal can fill the new
    // headroom.
    case EffectVitality:
      p.MaxHitPoints += vitalityMaxBonus;
      healPlayer(gs, item.HealAmount);
      note(gs, "You quaff the " + item.Name + ". You feel more robust!");
      break;
    case EffectPoison:
      // The warning comes before the damage, so a fatal dose reads in order.
      note(gs, "You quaff the " + item.Name + ". It was poison!");
      hurtPlayer(gs, item.HealAmount, "the poison");
      break;
    // Any other potion heals HealAmount, capped at the maximum by healPlayer.
    default:
      healPlayer(gs, item.HealAmount);
      note(gs, "You quaff the " + item.Name + " and feel better.");
      break;
  }
}

namespace {

// Raises the enchantment of a piece of equipment and returns whether it was negative before.
bool enchant(Item& item) {
  // Example: Enchant -1 becomes 0 and true is returned, so the scroll's message says the item
  // mends rather than sharpens.
  const bool wasNegative = item.Enchant < 0;
  item.Enchant += 1;
  return wasNegative;
}

}  // namespace

void applyScroll(GameState& gs, const Item& item) {
  const std::string read = "You read the " + item.Name;
  Inventory& inv = gs.Player.Inventory;
  switch (item.Effect) {
    case EffectTeleport:
      teleportPlayer(gs);
      note(gs, read + " and blink away!");
      break;
    case EffectMagicMap:
      revealLevel(gs);
      note(gs, read + ". The level and its treasures are revealed!");
      break;
    case EffectEnchantWeapon: {
      // Null when no weapon is wielded; the scroll is still read but does nothing.
      Item* w = inv.WeaponItem();
      if (w == nullptr) {
        note(gs, read + ", but nothing happens. (No weapon wielded.)");
        break;
      }
      const bool mended = enchant(*w);
      note(gs, read + ". Your " + DisplayName(*w) +
                   (mended ? " mends and gleams anew!" : " glows sharper!"));
      break;
    }
    case EffectEnchantArmor: {
      Item* a = inv.ArmorItem();
      if (a == nullptr) {
        note(gs, read + ", but nothing happens. (No armor worn.)");
        break;
      }
      const bool restored = enchant(*a);
      note(gs, read + ". Your " + DisplayName(*a) +
                   (restored ? " is restored to strength!" : " hardens!"));
      break;
    }
    case EffectFire:
      note(gs, read + ". Flames erupt around you!");
      scrollFire(gs);
      break;
    default:
      note(gs, read + ", but nothing happens.");
      break;
  }
}

void revealLevel(GameState& gs) {
  Level& level = gs.CurrentLevel;
  // An empty map has no row 0 to take the width from.
  if (level.Tiles.empty()) return;
  const int64_t width = static_cast<int64_t>(level.Tiles[0].size());
  const int64_t height = static_cast<int64_t>(level.Tiles.size());
  // A Seen grid of another shape than the map is rebuilt at map size first, so the loop below
  // marks exactly the map's cells.
  if (!gridMatches(level.Seen, width, height)) level.Seen = newBoolGrid(width, height);
  for (auto& row : level.Seen)
    for (size_t x = 0; x < row.size(); ++x) row[x] = true;
}

void scrollFire(GameState& gs) {
  const Position at = gs.Player.Position;
  std::vector<Monster>& monsters = gs.CurrentLevel.Monsters;
  // Nothing below touches the monster list, so the survivors are gathered in list order
  // and replace it at the end.
  std::vector<Monster> survivors;
  survivors.reserve(monsters.size());
  for (Monster& m : monsters) {
    // Only the eight neighbours at Chebyshev distance 1 burn; farther monsters are kept unhurt.
    if (chebyshev(m.Position, at) != 1) {
      survivors.push_back(std::move(m));
      continue;
    }
    // 2d6 fire, 2 to 12 points.
    m.HitPoints -= rollDice(2, 6, 0, gs.rng);
    if (m.HitPoints <= 0) {
      note(gs, "The " + m.Name + " is incinerated!");
      // A monster killed here is left out of the survivors, and its experience goes to the player.
      gainXP(gs, m.XPValue);
      continue;
    }
    note(gs, "The " + m.Name + " is burned.");
    survivors.push_back(std::move(m));
  }
  monsters = std::move(survivors);
  // The burst is recorded for the front end before the player's own 1d3 burn, which can kill him.
  recordFire(gs, at, fireBurstRadius);
  hurtPlayer(gs, rollDice(1, 3, 0, gs.rng), "your own flames");
}

void teleportPlayer(GameState& gs) {
  Level& level = gs.CurrentLevel;
  const Position from = gs.Player.Position;
  std::vector<Position> candidates;
  for (size_t y = 0; y < level.Tiles.size(); ++y) {
    for (size_t x = 0; x < level.Tiles[y].size(); ++x) {
      const Position p{static_cast<int64_t>(x), static_cast<int64_t>(y)};
      if (level.Tiles[y][x].IsWalkable() && p != from) candidates.push_back(p);
    }
  }
  // With no walkable cell other than his own, the player stays where he is.
  if (candidates.empty()) return;
  // Advancing rngTick gives two teleports from the same cell at the same depth different seeds.
  gs.rngTick += 1;
  // Unsigned arithmetic: the products wrap modulo 2^64 as the seed mixing intends.
  const uint64_t seed =
      SeedForDepth(gs.runSeed, level.Depth) ^ (static_cast<uint64_t>(from.X) * 73856093ULL) ^
      (static_cast<uint64_t>(from.Y) * 19349663ULL) ^ (gs.rngTick * 2654435761ULL);
  // A local generator is used, so the play generator gs.rng draws nothing here.
  RandGen r = NewRand(seed);
  const int64_t pick = r.Intn(static_cast<int64_t>(candidates.size()));
  const Position to = candidates[static_cast<size_t>(pick)];
  gs.Player.Position = to;
  // Sight is recomputed for the new cell before its tile message, which may hand the orb to the
  // player.
  updateFOV(gs);
  checkTileInteraction(gs, to.X, to.Y);
}

}  // namespace vorn::game
