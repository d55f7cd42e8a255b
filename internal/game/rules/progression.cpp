/*
 * Covers experience, levels and equipment wear. gainXP adds experience and calls levelUp once for
 * each threshold crossed below maxLevel; levelUp raises the maximum hit points, now and then the
 * base to-hit or AC, heals part of the new maximum and logs a message. Each wear call draws one
 * random number and may lower the equipped item's enchantment by one, down to wearFloor.
 */
#include "game/progression.h"

#include <string>

#include "game/log.h"
#include "game/state.h"
#include "game/turn.h"

namespace vorn::game {

namespace {

// One chance of wear on an equipped item; the message names the item's base name.
void wearGear(GameState& gs, Item* gear, const std::string& suffix) {
  if (gear == nullptr) return;
  const int64_t roll = gs.rng.Intn(100);
  if (roll >= wearChancePercent) return;
  // The floor check comes after the draw, so an item already at the floor still uses up a draw.
  if (gear->Enchant <= wearFloor) return;
  gear->Enchant -= 1;
  note(gs, "Your " + gear->Name + suffix);
}

}  // namespace

int64_t xpForLevel(int64_t n) {
  if (n <= 1) return 0;
  // For example, level 3 needs 10 * 3 * 2 = 60 experience.
  return 10 * n * (n - 1);
}

void gainXP(GameState& gs, int64_t amount) {
  if (amount <= 0) return;
  Player& p = gs.Player;
  p.Experience += amount;
  while (p.Level < maxLevel && p.Experience >= xpForLevel(p.Level + 1)) levelUp(gs);
}

void levelUp(GameState& gs) {
  Player& p = gs.Player;
  p.Level += 1;
  p.MaxHitPoints += hpPerLevel;
  if (p.Level % toHitEveryN == 0) p.BaseToHit += 1;
  if (p.Level % acImproveEveryN == 0) p.BaseAC += 1;
  healPlayer(gs, p.MaxHitPoints * levelUpHealPct / 100 + 5);
  note(gs, "Welcome to level " + std::to_string(p.Level) + "! You feel stronger.");
}

void maybeWearWeapon(GameState& gs) {
  wearGear(gs, gs.Player.Inventory.WeaponItem(), " shows the wear of battle.");
}

void maybeWearArmor(GameState& gs) {
  wearGear(gs, gs.Player.Inventory.ArmorItem(), " is battered and dulls.");
}

}  // namespace vorn::game
