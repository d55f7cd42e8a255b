/*
 * Decides what eating an item does. Plain food goes straight to eatFood, while a corpse is checked
 * first by class and then by age. The returned pair carries the message for the caller to log and
 * whether the item was used up; eatCorpse returns false only for an inedible class.
 */
#include "game/eating.h"

#include "game/corpse.h"
#include "game/state.h"
#include "game/turn.h"

namespace vorn::game {

std::pair<std::string, bool> eatCorpse(GameState& gs, const Item& corpse) {
  const CorpseClass cls = corpseClass(corpse.CorpseKind);
  if (cls == CorpseInedible)
    return {"You can't bring yourself to eat the " + corpse.Name + ".", false};
  // Rot comes with age whatever the kind; a rotten corpse gives no nourishment.
  if (gs.turns - corpse.SpawnTurn >= corpseRotTurns) {
    hurtPlayer(gs, rottenSickDamage, "rotten food");
    return {"The " + corpse.Name + " is rotten -- you feel sick.", true};
  }
  if (cls == CorpseDiseased) {
    // The roll is drawn only for diseased corpses younger than the rot limit. A sick meal still
    // feeds the nutrition divided by diseaseFeedFactor.
    const int64_t roll = gs.rng.Intn(100);
    if (roll < diseaseChance) {
      hurtPlayer(gs, diseaseDamage, "a diseased corpse");
      feed(gs, corpse.Nutrition / diseaseFeedFactor);
      return {"The " + corpse.Name + " was diseased -- you feel ill.", true};
    }
  }
  if (cls == CorpseToxic) {
    hurtPlayer(gs, toxicDamage, "a toxic corpse");
    return {"The " + corpse.Name + " is toxic -- it poisons you!", true};
  }
  return {eatFood(gs, corpse), true};
}

std::pair<std::string, bool> eatItem(GameState& gs, const Item& item) {
  if (item.IsCorpse) return eatCorpse(gs, item);
  return {eatFood(gs, item), true};
}

}  // namespace vorn::game
