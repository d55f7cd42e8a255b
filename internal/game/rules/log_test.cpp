/*
 * Tests for the message log and action hints. Each case notes text into a fresh GameState and
 * checks the stored entry, its colour kind, the queued sound cue and the current message. Further
 * tests cover the folding of repeats, the line cap, empty input, copied recent entries, and the
 * hint provider with its fallback.
 */
#include "game/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state.h"

namespace vorn::game {
namespace {

// The wording of a message decides its colour kind and its sound cue.
TEST(MessageLog, KindAndCueFollowTheWording) {
  struct Case {
    std::string text;
    LogKind kind;
    std::string cue;  // empty: none queued
  };
  // Several cases pin overlaps between word lists. A line with both a warning word and "pick up"
  // is a warning, and the pick-up hint line counts as good yet queues no cue.
  const std::vector<Case> cases = {
      {"You pick up 5 gold.", LogGood, "gold"},
      {"You pick up the Mace.", LogGood, "pickup"},
      {"Blocked.", LogWarn, "blocked"},
      {"You die from starvation.", LogBad, "death"},
      {"The rat hits you.", LogBad, "hurt"},
      {"The troll kills you!", LogBad, "death"},
      {"You see a Mace here. Press , to pick up.", LogGood, ""},
      {"Your pack is full -- can't pick up Apple.", LogWarn, "blocked"},
      {"There is nothing here to pick up.", LogWarn, "blocked"},
      {"You read the Scroll of Enchant Weapon, but nothing happens. (No weapon wielded.)", LogWarn,
       "fizzle"},
      {"You read the Scroll of Magic Mapping. The level and its treasures are revealed!",
       LogNeutral, "scroll"},
      {"You hit the goblin.", LogGood, "hit"},
      {"YOU HIT THE RAT.", LogGood, "hit"},
      {"You kill the goblin!", LogGood, "kill"},
      {"The orc is slain by your companion.", LogGood, "kill"},
      {"You miss the orc.", LogNeutral, "miss"},
      {"Welcome to level 2!", LogGood, "levelup"},
      {"You escape bearing the Sunsplinter, and the dawn breaks at last.", LogNeutral, "victory"},
      {"You open the door.", LogNeutral, "dooropen"},
      {"You close the door.", LogNeutral, "doorclose"},
      {"You scrape together 3 coins.", LogNeutral, "gold"},
      {"You cup the water in your hands.", LogNeutral, "pickup"},
      {"You drink from the fountain.", LogNeutral, "drink"},
      {"You quaff the Healing Potion. You feel better.", LogGood, "potion"},
      {"You eat the Apple.", LogNeutral, "eat"},
      {"You wield the Mace.", LogNeutral, "equip"},
      {"You wear the Ring Mail.", LogNeutral, "armor"},
      {"You drop the Apple.", LogNeutral, "drop"},
      {"You throw the Dagger.", LogNeutral, "throw"},
      {"The Murky Potion was poison!", LogNeutral, "poison"},
      {"Never mind.", LogWarn, "blocked"},
      {"You are blessed by the altar.", LogGood, ""},
      {"You wait.", LogNeutral, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh state for each case, so the log holds exactly this one line.
    GameState gs;
    note(gs, c.text);
    ASSERT_EQ(gs.messages.size(), 1u);
    EXPECT_EQ(gs.messages[0].Kind, c.kind);
    EXPECT_EQ(classifyMessage(c.text), c.kind);
    // At most one cue per line; an empty cue field means nothing is queued.
    EXPECT_EQ(gs.pendingSounds,
              c.cue.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.cue});
    EXPECT_EQ(gs.Message, c.text);
  }
}

TEST(MessageLog, RepeatsFoldButStillSound) {
  GameState gs;
  note(gs, "You hit the rat.");
  note(gs, "You hit the rat.");
  note(gs, "You hit the rat.");
  ASSERT_EQ(gs.messages.size(), 1u);
  EXPECT_EQ(gs.messages[0].Count, 3);
  EXPECT_EQ(gs.messages[0].Display(), "You hit the rat. (x3)");
  // Folded repeats still queue one cue each.
  EXPECT_EQ(gs.pendingSounds, (std::vector<std::string>{"hit", "hit", "hit"}));

  note(gs, "You wait.");
  note(gs, "You hit the rat.");
  // Only adjacent repeats fold: the hit after "You wait." is a new entry.
  EXPECT_EQ(RecentMessages(gs, 10),
            (std::vector<std::string>{"You hit the rat. (x3)", "You wait.", "You hit the rat."}));
}

// A caller may hand the log a text the state itself holds (the latest message, a log
// line); the log must not read it after replacing that text.
TEST(MessageLog, RelogsTextHeldByTheState) {
  GameState gs;
  const std::string text = "You sense the Sunsplinter somewhere on this level...";
  note(gs, text);
  // Both calls pass text the state itself owns; each folds into the first line, making Count 3.
  note(gs, gs.Message);
  Log(gs, gs.messages.back().Text);
  ASSERT_EQ(gs.messages.size(), 1u);
  EXPECT_EQ(gs.messages[0].Text, text);
  EXPECT_EQ(gs.messages[0].Count, 3);
  EXPECT_EQ(gs.Message, text);
}

TEST(MessageLog, KeepsTheLastHundredLines) {
  GameState gs;
  // 101 lines against a 100-line cap, so the oldest line, message 0, is dropped.
  for (int i = 0; i < 101; ++i) note(gs, "message " + std::to_string(i));
  ASSERT_EQ(gs.messages.size(), 100u);
  EXPECT_EQ(gs.messages.front().Text, "message 1");
  EXPECT_EQ(gs.messages.back().Text, "message 100");
}

TEST(MessageLog, EmptyTextChangesNothing) {
  GameState gs;
  note(gs, "You wait.");
  // Empty text neither logs a line nor replaces the current message.
  note(gs, "");
  Log(gs, "");
  EXPECT_EQ(gs.Message, "You wait.");
  ASSERT_EQ(gs.messages.size(), 1u);
  EXPECT_EQ(gs.messages[0].Count, 1);
}

TEST(MessageLog, RecentEntries) {
  GameState gs;
  EXPECT_TRUE(RecentEntries(gs, 5).empty());
  Log(gs, "one");
  Log(gs, "two");
  Log(gs, "three");
  EXPECT_EQ(RecentMessages(gs, 5), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(RecentMessages(gs, 2), (std::vector<std::string>{"two", "three"}));
  // Zero or negative counts return nothing.
  EXPECT_TRUE(RecentEntries(gs, 0).empty());
  EXPECT_TRUE(RecentEntries(gs, -3).empty());

  // What a caller holds stays as it was, however the log moves on.
  const std::vector<LogEntry> held = RecentEntries(gs, 1);
  // 200 more lines push the held entry out of the log entirely, yet the copy stays intact.
  for (int i = 0; i < 200; ++i) Log(gs, "later " + std::to_string(i));
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].Text, "three");
  EXPECT_EQ(held[0].Count, 1);
}

TEST(ActionHints, DefaultsAndProvider) {
  GameState gs;
  // A value outside the named hints falls back to an empty text.
  const std::vector<std::pair<ActionHint, std::string>> defaults = {
      {HintDescend, "Press > to descend."},     {HintAscend, "Press < to ascend."},
      {HintDrinkFountain, "Press D to drink."}, {HintOfferAltar, "Press O to offer a corpse."},
      {HintPickup, "Press , to pick up."},      {static_cast<ActionHint>(9), ""}};
  for (const auto& [a, text] : defaults) EXPECT_EQ(hint(gs, a), text);

  // Once set, the provider answers every hint.
  SetActionHinter(gs, [](ActionHint a) {
    return a == HintPickup ? std::string("Click to pick up.") : std::string("Click.");
  });
  EXPECT_EQ(hint(gs, HintPickup), "Click to pick up.");
  EXPECT_EQ(hint(gs, HintDescend), "Click.");
  // Clearing it with nullptr brings back the defaults.
  SetActionHinter(gs, nullptr);
  EXPECT_EQ(hint(gs, HintDescend), "Press > to descend.");
}

}  // namespace
}  // namespace vorn::game
