/*
 * Turns a monster kind into what it leaves on death. It gives an eating class, a nutrition value
 * scaled from the kind's template maximum hit points, and a filled-in corpse item, then places
 * that item on the death cell by a drop roll.
 */
#include "game/corpse.h"

#include <algorithm>

#include "game/monster.h"
#include "game/state.h"

namespace vorn::game {

CorpseClass corpseClass(MonsterKind kind) {
  switch (kind) {
    case MonsterKindBat:
      return CorpseDiseased;
    case MonsterKindWraith:
    case MonsterKindGolem:
      return CorpseInedible;
    default:
      return CorpseWholesome;
  }
}

int64_t corpseNutrition(MonsterKind kind) {
  // A template maximum of 2 gives 2 * 28 + 80 = 136. From a maximum of 15 upward the 500 cap
  // applies.
  return std::min<int64_t>(monsterTemplate(kind).MaxHitPoints * 28 + 80, 500);
}

Item makeCorpse(MonsterKind kind, int64_t turn) {
  Item it;
  it.Kind = ItemKindFood;
  it.Glyph = U'%';
  it.Color = colorEscape(143);
  it.IsCorpse = true;
  it.Stacks = false;
  it.Name = monsterTemplate(kind).Name + " corpse";
  it.Nutrition = corpseNutrition(kind);
  it.CorpseKind = kind;
  it.SpawnTurn = turn;
  return it;
}

Item makeSlimeGlob() {
  Item it;
  it.Kind = ItemKindNone;
  it.Effect = EffectAcidCoat;
  it.Name = "slime glob";
  it.Glyph = U'&';
  it.Color = colorEscape(118);
  return it;
}

// An occupied cell takes nothing and draws nothing. A slime always leaves its glob without a draw.
// Any other kind spends one Intn(100) roll and drops a corpse when the roll falls below
// corpseDropPercent.
void dropCorpse(GameState& gs, MonsterKind kind, Position cell) {
  for (const PlacedItem& pi : gs.CurrentLevel.Items)
    if (pi.Position == cell) return;
  if (kind == MonsterKindSlime) {
    gs.CurrentLevel.Items.push_back(PlacedItem{makeSlimeGlob(), cell, 0, false});
    return;
  }
  const int64_t roll = gs.rng.Intn(100);
  if (roll < corpseDropPercent)
    gs.CurrentLevel.Items.push_back(PlacedItem{makeCorpse(kind, gs.turns), cell, 0, false});
}

}  // namespace vorn::game
