/*
 * Checks the mapping from sound events to cue names, the monster voice table, and the sound queue
 * kept on GameState. queueSound and queueMonsterSound append cues to gs.pendingSounds, and
 * TakeSoundNames returns them in order and empties the queue. A monster's voice is rate-limited by
 * the lastVoiceTurn stored on that monster.
 */
#include "game/sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state.h"

namespace vorn::game {
namespace {

TEST(SoundCues, NamesOfEvents) {
  // Entry i is the name of the event whose value is i; value 0 has the empty name.
  const std::vector<std::string> names = {"",       "hit",     "kill",     "hurt",      "death",
                                          "pickup", "potion",  "stairs",   "levelup",   "victory",
                                          "miss",   "blocked", "dooropen", "doorclose", "gold",
                                          "eat",    "drink",   "equip",    "armor",     "scroll",
                                          "drop",   "throw",   "footstep", "poison",    "fizzle"};
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(SoundName(static_cast<SoundEvent>(i)), names[i]) << i;
  // Values just past the last event, and negative values, both map to the empty name rather than
  // reading outside the table.
  EXPECT_EQ(SoundName(static_cast<SoundEvent>(25)), "");
  EXPECT_EQ(SoundName(static_cast<SoundEvent>(-1)), "");
}

// Several kinds share a voice. Kinds without one, including the out-of-range value 99, give an
// empty string.
TEST(SoundCues, MonsterVoices) {
  const std::vector<std::pair<MonsterKind, std::string>> voices = {
      {MonsterKindRat, "insect"},        {MonsterKindBat, "insect"},
      {MonsterKindKobold, "insect"},     {MonsterKindSnake, "snake"},
      {MonsterKindGoblin, "goblin"},     {MonsterKindOrc, "orc"},
      {MonsterKindOgre, "warg"},         {MonsterKindTroll, "warg"},
      {MonsterKindWraith, "wraith"},     {MonsterKindTurtle, "beast"},
      {MonsterKindGolem, "beast"},       {MonsterKindSlime, "slime"},
      {MonsterKindShopkeeper, ""},       {MonsterKindCat, ""},
      {static_cast<MonsterKind>(99), ""}};
  for (const auto& [kind, voice] : voices) EXPECT_EQ(MonsterVoice(kind), voice) << kind;
}

// SoundNone and the out-of-range 77 add nothing, so only the two real cues come back, in the order
// they were queued.
TEST(SoundCues, DirectQueueAndTake) {
  GameState gs;
  queueSound(gs, SoundFootstep);
  queueSound(gs, SoundNone);
  queueSound(gs, static_cast<SoundEvent>(77));
  queueSound(gs, SoundStairs);
  EXPECT_EQ(TakeSoundNames(gs), (std::vector<std::string>{"footstep", "stairs"}));
  EXPECT_TRUE(TakeSoundNames(gs).empty());
}

// From the turns voiced, a monster speaks again only when at least three turns have passed: 10
// speaks, 11 does not, 13 does, 14 and 15 do not, 16 does. The queued cue is mon_ followed by the
// voice.
TEST(SoundCues, MonsterVoiceCooldown) {
  GameState gs;
  Monster goblin = monsterTemplate(MonsterKindGoblin);
  std::vector<int64_t> voicedOn;
  for (int64_t turn : {10, 11, 13, 14, 15, 16}) {
    gs.turns = turn;
    queueMonsterSound(gs, &goblin);
    if (!TakeSoundNames(gs).empty()) voicedOn.push_back(turn);
  }
  EXPECT_EQ(voicedOn, (std::vector<int64_t>{10, 13, 16}));

  gs.turns = 50;
  queueMonsterSound(gs, &goblin);
  EXPECT_EQ(TakeSoundNames(gs), (std::vector<std::string>{"mon_goblin"}));

  Monster cat = monsterTemplate(MonsterKindCat);
  queueMonsterSound(gs, &cat);
  // A null monster queues nothing, and neither does a kind with no voice.
  queueMonsterSound(gs, nullptr);
  EXPECT_TRUE(gs.pendingSounds.empty());
  EXPECT_EQ(cat.lastVoiceTurn, 0) << "a voiceless monster keeps no cooldown";
}

}  // namespace
}  // namespace vorn::game
