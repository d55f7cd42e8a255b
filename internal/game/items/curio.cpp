/*
 * Carries out a curio's effect, chosen by its Effect field, and reports the outcome through note.
 * The returned flag says whether the curio was used; ApplyItem consumes the curio and ends the
 * turn only when it is true. Gear-mending curios return false when the matching gear is missing,
 * so they stay in the pack, and unknown effects return false as well.
 */
#include "game/curio.h"

#include <string>

#include "game/consumables.h"
#include "game/log.h"
#include "game/monster.h"
#include "game/state.h"
#include "game/turn.h"

namespace vorn::game {

bool applyCurio(GameState& gs, const Item& curio) {
  Player& p = gs.Player;
  Inventory& inv = p.Inventory;
  switch (curio.Effect) {
    case EffectBeg: {
      // Intn(10) gives 0 to 9, so the gold found is 3 to 12.
      const int64_t amount = gs.rng.Intn(10) + 3;
      inv.Gold += amount;
      note(gs, "You rattle the " + curio.Name + " and scrape together " + std::to_string(amount) +
                   " gold.");
      return true;
    }
    case EffectDust: {
      int64_t n = 0;
      // Every adjacent monster is blinded, tame or not, and the count chooses the message.
      for (Monster& m : gs.CurrentLevel.Monsters) {
        if (!adjacent(m.Position, p.Position)) continue;
        m.Blinded += 1;
        n += 1;
      }
      if (n == 0)
        note(gs, "You fling the " + curio.Name + " into empty air.");
      else
        note(gs, "You fling the " + curio.Name + " -- " + std::to_string(n) +
                     " nearby foe(s) claw at their eyes!");
      return true;
    }
    case EffectPatchArmor: {
      Item* armor = inv.ArmorItem();
      if (armor == nullptr) {
        note(gs, "You fuss with the " + curio.Name + ", but you're wearing no armor to mend.");
        return false;
      }
      armor->Enchant += 1;
      note(gs, "You work the " + curio.Name + " into your " + DisplayName(*armor) +
                   " -- it holds a little better.");
      return true;
    }
    case EffectMendWeapon: {
      Item* weapon = inv.WeaponItem();
      if (weapon == nullptr) {
        note(gs, "You grip the " + curio.Name + ", but you have no weapon to work.");
        return false;
      }
      weapon->Enchant += 1;
      note(gs, "You rework your " + DisplayName(*weapon) + " with the " + curio.Name +
                   " -- its edge trues up.");
      return true;
    }
    case EffectKindle:
      note(gs, "You scatter the " + curio.Name + " and spark it alight!");
      // Burning goes through scrollFire, so neighbours and the player take damage alike, and the
      // player can die.
      scrollFire(gs);
      return true;
    case EffectKeepsake: {
      // rollDice(1, 6, 2) heals 3 to 8. The message compares hit points before and after rather
      // than the roll, so a heal that changes nothing takes the second wording.
      const int64_t before = p.HitPoints;
      healPlayer(gs, rollDice(1, 6, 2, gs.rng));
      if (p.HitPoints > before)
        note(gs, "You clutch the " + curio.Name + ". The memory steadies your hands.");
      else
        note(gs, "You clutch the " + curio.Name + " a moment. You feel ready.");
      return true;
    }
    default:
      note(gs, "You turn the " + curio.Name + " over in your hands. Just a keepsake.");
      return false;
  }
}

}  // namespace vorn::game
