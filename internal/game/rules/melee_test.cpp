/*
 * Exercises the melee rules on small text maps. Each test builds a fresh GameState with makeState,
 * or with duelWith, which adds one monster beside the player. It forces the outcome by pushing
 * armour class or to-hit bonus to an extreme, or by zeroing the damage dice. It then calls
 * attackMonster, monsterAttackPlayer, monsterAttackAlly or damageMonster and checks the log,
 * Message, pendingSounds, lastAttacks and the monster list. Tests that still depend on a random
 * draw either bound the result or loop over seeds until the wanted case turns up.
 */
#include "game/melee.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/log.h"
#include "game/monster.h"
#include "testlevel.h"

namespace vorn::game {
namespace {

using testing::logTexts;
using testing::makeState;

// The player stands at (1, 1) with floor at (3, 1). The tests treat the monster that duelWith adds
// as Monsters[0], and one kill leaves the list empty, so the level holds no other monster.
const std::vector<std::string> duel = {
    "#####",
    "#@m.#",
    "#####",
};

// A state with the player next to one monster of the given kind at (2, 1).
GameState duelWith(MonsterKind kind, uint64_t seed = testing::quietSeed) {
  // The seed is passed through so that tests which loop over seeds get different draws on the same
  // map.
  GameState gs = makeState(duel, seed);
  Monster m = monsterTemplate(kind);
  // This cell is orthogonally adjacent to the player at (1, 1), so every attack in these tests is
  // in reach without a step.
  m.Position = {2, 1};
  gs.CurrentLevel.Monsters.push_back(m);
  return gs;
}

void wield(GameState& gs, Item weapon) {
  // Add returns the slot the item went to, and that slot is what gets equipped; the maps here
  // start with an empty pack, so Add has room.
  const int64_t slot = gs.Player.Inventory.Add(weapon);
  gs.Player.Inventory.setWeapon(slot);
}

// Every case fits one rule: a hit when d20 + toHit >= 10 + ac. For example, 15 + 0 >= 15 hits a
// rat of AC 5, 14 misses it, and 1 + 20 = 21 >= 15 still hits.
TEST(Melee, ToHitRollAgainstArmourClass) {
  struct Case {
    int64_t d20, toHit, ac;
    bool hit;
  } cases[] = {
      {15, 0, 5, true},  {14, 0, 5, false},  // the player against a rat
      {16, 0, 6, true},  {15, 0, 6, false},  // a monster against the starting player
      {18, 0, 8, true},  {17, 0, 8, false},  // ... wearing armour of defence 2
      {20, 0, 11, false},                    // a natural 20 is no automatic hit
      {1, 20, 5, true},                      // nor a 1 an automatic miss
  };
  // The d20 value is streamed into the failure message so a failing row can be told apart.
  for (const Case& c : cases) EXPECT_EQ(rollToHit(c.d20, c.toHit, c.ac), c.hit) << c.d20;
}

TEST(Melee, PlayerBonusesComeFromGear) {
  GameState gs = makeState(duel);
  gs.Player.BaseToHit = 1;
  // The starting player has AC 6, and with no weapon only BaseToHit counts.
  EXPECT_EQ(playerToHit(gs), 1);
  EXPECT_EQ(playerAC(gs), 6);
  Item sword = weaponTemplates()[1].Item;
  sword.Enchant = 1;
  wield(gs, sword);
  // The sword with enchantment 1 adds 3 on top of the base of 1.
  EXPECT_EQ(playerToHit(gs), 4);
  Item mail = armorTemplates()[1].Item;
  const int64_t slot = gs.Player.Inventory.Add(mail);
  gs.Player.Inventory.setArmor(slot);
  // The armour adds 2 to the AC, and EffectiveAC agrees with playerAC when nothing else modifies
  // it.
  EXPECT_EQ(playerAC(gs), 8);
  EXPECT_EQ(EffectiveAC(gs), 8);
}

// A blow that brings a companion to exactly 0 hit points kills it; one point more wounds it.
TEST(Melee, AMonsterKillsACompanionAtZeroHitPoints) {
  // Each pair gives the cat's hit points and the one log line expected after a 3-point blow: 3 - 3
  // = 0 kills, 4 - 3 = 1 wounds.
  for (const auto& [hitPoints, text] : {std::pair{int64_t{3}, "The orc kills your feral cat!"},
                                       {int64_t{4}, "The orc wounds your feral cat."}}) {
    // Monsters are indexed in map order: the orc at (2, 1) is index 0 and the cat at (3, 1) is
    // index 1.
    GameState gs = makeState({"#####", "#@of#", "#####"});
    Monster& orc = gs.CurrentLevel.Monsters[0];
    orc.ToHitBonus = 100;  // a sure hit
    orc.DamageDice = 0;    // and exactly 3 damage
    orc.DamageBonus = 3;
    Monster& cat = gs.CurrentLevel.Monsters[1];
    cat.Tame = true;
    cat.HitPoints = hitPoints;
    // The arguments are the attacker's index, then the target's index.
    monsterAttackAlly(gs, 0, 1);
    // Exactly one line is expected, so the blow logs nothing besides its outcome.
    EXPECT_EQ(logTexts(gs), std::vector<std::string>{text}) << hitPoints;
  }
}

// Names starting with a vowel take "an" whether the letter is upper or lower case, and an empty
// name yields an empty string rather than a bare article.
TEST(Melee, WithArticle) {
  struct Case {
    std::string name, want;
  } cases[] = {{"orc", "an orc"},         {"snapping turtle", "a snapping turtle"},
               {"Ogre", "an Ogre"},       {"rat", "a rat"},
               {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(withArticle(c.name), c.want);
}

// The shopkeeper starts peaceful. The fury line comes before the miss line, so it is enraged
// before the to-hit roll is made.
TEST(Melee, StrikingAPeacefulMonsterEnragesItBeforeTheRoll) {
  GameState gs = duelWith(MonsterKindShopkeeper);
  // With an AC of 1000, not even the to-hit rule's best case, a 20 plus any player bonus, reaches
  // 10 + ac.
  gs.CurrentLevel.Monsters[0].AC = 1000;  // a sure miss
  attackMonster(gs, 0);
  EXPECT_FALSE(gs.CurrentLevel.Monsters[0].Peaceful);
  EXPECT_EQ(logTexts(gs),
            (std::vector<std::string>{"The shopkeeper roars in fury!", "You miss the shopkeeper."}));
  // Even a miss is recorded in lastAttacks, and it queues only the "miss" cue.
  ASSERT_EQ(gs.lastAttacks.size(), 1u);
  EXPECT_FALSE(gs.lastAttacks[0].Hit);
  EXPECT_EQ(gs.pendingSounds, std::vector<std::string>{"miss"});
}

TEST(Melee, LastAcidHitStillBurnsAndIsAnnouncedFirst) {
  GameState gs = duelWith(MonsterKindTroll);
  Monster& t = gs.CurrentLevel.Monsters[0];
  // With an AC of -100 the blow always hits, and 100 hit points keep the troll alive so the damage
  // can be read off.
  t.AC = -100;
  t.HitPoints = t.MaxHitPoints = 100;
  t.Brave = true;  // no fight-back draws
  wield(gs, weaponTemplates()[0].Item);  // dagger: +1
  gs.Player.AcidHits = 1;
  attackMonster(gs, 0);
  const int64_t damage = 100 - gs.CurrentLevel.Monsters[0].HitPoints;
  // The bounds 5 to 10 allow a die roll of 1 to 6, plus 1 for the dagger, plus 3 more while one
  // acid hit remains.
  EXPECT_GE(damage, 1 + 1 + 3);
  EXPECT_LE(damage, 6 + 1 + 3);
  // The last charge is used up by this blow, and the spent notice is logged before the hit itself.
  EXPECT_EQ(gs.Player.AcidHits, 0);
  const auto log = logTexts(gs);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "The acid on your weapon is spent.");
  EXPECT_EQ(log[1], "You hit the troll.");
}

TEST(Melee, KillRemovesTheMonsterAndDropsWhatItCarried) {
  GameState gs = makeState({
      "######",
      "#@kr.#",
      "######",
  });
  // The kobold is index 0 and the rat at (3, 1) is index 1; a hit point of 1 and an AC of -100
  // make a kill on the first blow.
  Monster& k = gs.CurrentLevel.Monsters[0];
  k.AC = -100;
  k.HitPoints = 1;
  k.Carrying = foodTemplates()[1].Item;
  attackMonster(gs, 0);
  ASSERT_EQ(gs.CurrentLevel.Monsters.size(), 1u);
  // Erasing the killed monster shifts later indices down by one, so anything holding a monster
  // index across a kill must recompute it.
  EXPECT_EQ(gs.CurrentLevel.Monsters[0].Kind, MonsterKindRat);  // the rest moved down
  EXPECT_EQ(gs.kills, 1);
  // Killing a kobold is worth 14 experience from a start of 0.
  EXPECT_EQ(gs.Player.Experience, 14);
  EXPECT_TRUE(std::find(gs.pendingSounds.begin(), gs.pendingSounds.end(), "mon_insect") !=
              gs.pendingSounds.end());
  EXPECT_TRUE(std::find(gs.pendingSounds.begin(), gs.pendingSounds.end(), "kill") !=
              gs.pendingSounds.end());
  // The carried apple lies on the kobold's cell, with or without a corpse under it.
  bool apple = false;
  // Every item on the level must be on the kobold's former cell, and at least one of them must be
  // the apple it carried.
  for (const PlacedItem& pi : gs.CurrentLevel.Items) {
    EXPECT_EQ(pi.Position, (Position{2, 1}));
    apple = apple || pi.Item.Name == "Apple";
  }
  EXPECT_TRUE(apple);
  EXPECT_TRUE(std::find(logTexts(gs).begin(), logTexts(gs).end(), "You kill the kobold!") !=
              logTexts(gs).end());
}

// damageMonster returns true only when the blow kills. Its message is the second string on a wound
// and the third on a kill, and a kill removes the monster.
TEST(Melee, DamageToExactlyZeroKills) {
  GameState gs = duelWith(MonsterKindGoblin);
  gs.CurrentLevel.Monsters[0].HitPoints = 4;
  // 4 - 3 leaves 1 hit point, so the goblin survives.
  EXPECT_FALSE(damageMonster(gs, 0, 3, "hit", "dead"));
  EXPECT_EQ(gs.Message, "hit");
  // 1 - 1 reaches exactly 0, which counts as a kill.
  EXPECT_TRUE(damageMonster(gs, 0, 1, "hit", "dead"));
  EXPECT_EQ(gs.Message, "dead");
  EXPECT_TRUE(gs.CurrentLevel.Monsters.empty());
}

TEST(Melee, AWornDaggerCanStrikeForNothing) {
  bool sawZero = false;
  // The search stops at the first seed that gives a zero-damage blow; if none of seeds 1 to 60
  // gives one, the final check fails.
  for (uint64_t seed = 1; seed <= 60 && !sawZero; ++seed) {
    GameState gs = duelWith(MonsterKindTroll, seed);
    Monster& t = gs.CurrentLevel.Monsters[0];
    t.AC = -100;
    t.Brave = true;
    Item dagger = weaponTemplates()[0].Item;
    // With enchantment -2, a low damage roll can total zero.
    dagger.Enchant = -2;
    wield(gs, dagger);
    attackMonster(gs, 0);
    // Unchanged hit points mean the blow did no damage, yet the log still reports it as a hit.
    if (gs.CurrentLevel.Monsters[0].HitPoints == t.MaxHitPoints) {
      sawZero = true;
      EXPECT_EQ(logTexts(gs)[0], "You hit the troll.");
    }
  }
  EXPECT_TRUE(sawZero);
}

TEST(Melee, MonsterBlowsAtThePlayer) {
  GameState gs = duelWith(MonsterKindRat);
  Monster& r = gs.CurrentLevel.Monsters[0];
  r.ToHitBonus = 100;
  r.DamageDice = 0;  // damage is the bonus alone
  r.DamageBonus = 2;
  gs.turns = 10;  // past the voice cooldown of a fresh monster
  monsterAttackPlayer(gs, 0);
  // A 2-point blow takes the player from 10 to 8.
  EXPECT_EQ(gs.Player.HitPoints, 8);
  EXPECT_EQ(gs.Message, "The rat hits you.");
  // The event runs from the attacker's cell (2, 1) to the player's cell (1, 1) and is marked as a
  // hit.
  EXPECT_EQ(gs.lastAttacks.back(), (AttackEvent{{2, 1}, {1, 1}, true}));
  // The hurt cue is queued before the monster's own voice cue.
  EXPECT_EQ(gs.pendingSounds, (std::vector<std::string>{"hurt", "mon_insect"}));
  gs.CurrentLevel.Monsters[0].EnragedTurns = 1;  // +2 damage
  monsterAttackPlayer(gs, 0);
  // 2 + 2 enraged damage takes the player from 8 to 4.
  EXPECT_EQ(gs.Player.HitPoints, 4);
  // A bonus of -100 keeps d20 + toHit below 10 + ac for any roll, so the rat misses.
  gs.CurrentLevel.Monsters[0].ToHitBonus = -100;
  monsterAttackPlayer(gs, 0);
  EXPECT_EQ(gs.Message, "The rat misses you.");
  EXPECT_FALSE(gs.lastAttacks.back().Hit);
}

// deathCause is the killer's name run through the article rules, so an empty name leaves an empty
// cause while Message still follows the fixed pattern.
TEST(Melee, KillingBlowNamesTheKiller) {
  struct Case {
    MonsterKind kind;
    std::string name;
    std::string cause;
  } cases[] = {
      {MonsterKindOrc, "orc", "an orc"},
      {MonsterKindTurtle, "snapping turtle", "a snapping turtle"},
      {MonsterKindRat, "", ""},
  };
  for (const Case& c : cases) {
    GameState gs = duelWith(c.kind);
    Monster& m = gs.CurrentLevel.Monsters[0];
    m.Name = c.name;
    m.ToHitBonus = 100;
    gs.Player.HitPoints = 1;
    monsterAttackPlayer(gs, 0);
    EXPECT_TRUE(gs.Player.Dead);
    // Hit points stop at 0 however hard the blow, and Dead is set alongside.
    EXPECT_EQ(gs.Player.HitPoints, 0);
    EXPECT_EQ(gs.deathCause, c.cause);
    EXPECT_EQ(gs.Message, "The " + c.name + " kills you!");
  }
}

// A hit slime becomes two monsters.
TEST(Melee, StruckSlimeSplitsAndOthersMayFightBack) {
  GameState gs = duelWith(MonsterKindSlime);
  Monster& j = gs.CurrentLevel.Monsters[0];
  j.AC = -100;
  j.HitPoints = j.MaxHitPoints = 100;
  attackMonster(gs, 0);
  ASSERT_EQ(gs.CurrentLevel.Monsters.size(), 2u);
  const int64_t total =
      gs.CurrentLevel.Monsters[0].HitPoints + gs.CurrentLevel.Monsters[1].HitPoints;
  // The two halves together keep at least 94 of the 100 hit points, which allows for a blow of up
  // to 6 before the split.
  EXPECT_GE(total, 100 - 6);
  EXPECT_EQ(gs.Message, "The green slime splits in two!");
}

}  // namespace
}  // namespace vorn::game
