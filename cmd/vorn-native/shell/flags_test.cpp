/*
 * Checks the flag parser against tables of cases: the forms it accepts and the values they give,
 * the inputs it refuses with their exact error text, when help is asked for, the exact usage text
 * and the table's order, the priority among modes, and a few values other code relies on, along
 * with envSwitchOn.
 */
#include "shell/flags.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scene/play_views.h"

namespace vorn::native {
namespace {

// Builds an expected flagValues by applying a lambda to the default values; the auto parameter
// makes this a function template.
flagValues with(auto change) {
  flagValues v;
  change(v);
  return v;
}

TEST(Flags, ParsesTheFlagForms) {
  struct Case {
    std::vector<std::string> args;
    flagValues want;
  };
  // Each expected value starts from the defaults, so in "-retro", "-retro=false" the later setting
  // wins and the result equals the default.
  const Case cases[] = {
      {{}, {}},
      {{"-gallery"}, with([](flagValues& v) { v.gallery = true; })},
      {{"--editor"}, with([](flagValues& v) { v.editor = true; })},
      {{"-retro=true"}, with([](flagValues& v) { v.retro = true; })},
      {{"-retro", "-retro=false"}, {}},
      {{"-retro=0", "-shadowtest=T"}, with([](flagValues& v) { v.shadowtest = true; })},
      {{"-depth", "7"}, with([](flagValues& v) { v.depth = 7; })},
      {{"--depth=12", "-shadowscene"}, with([](flagValues& v) {
         v.depth = 12;
         v.shadowscene = true;
       })},
      {{"-depth", "-3"}, with([](flagValues& v) { v.depth = -3; })},
      {{"-depth=0x10"}, with([](flagValues& v) { v.depth = 16; })},
      {{"-depth=010"}, with([](flagValues& v) { v.depth = 8; })},
      {{"-depth=1_000"}, with([](flagValues& v) { v.depth = 1000; })},
      {{"-depth=-9223372036854775808"}, with([](flagValues& v) { v.depth = INT64_MIN; })},
      {{"-depth=2", "-depth=5"}, with([](flagValues& v) { v.depth = 5; })},
      // The first argument that is not a flag ends the flags; so does "--".
      {{"-retro", "play", "-gallery"}, with([](flagValues& v) { v.retro = true; })},
      {{"-editor", "--", "-gallery"}, with([](flagValues& v) { v.editor = true; })},
      {{"-", "-gallery"}, {}},
      // A boolean never takes the next argument as its value.
      {{"-retro", "false", "-gallery"}, with([](flagValues& v) { v.retro = true; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const parsedFlags p = parseFlags(c.args);
    // Streaming p.error shows the parser's message if a case unexpectedly fails.
    EXPECT_EQ(p.outcome, parseOK) << p.error;
    EXPECT_EQ(p.values, c.want);
  }
}

TEST(Flags, RefusesUnknownFlagsAndBadValues) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"-fullscreen"}, "flag provided but not defined: -fullscreen"},
      {{"-retro", "--nope=1"}, "flag provided but not defined: -nope"},
      {{"-Gallery"}, "flag provided but not defined: -Gallery"},
      {{"---retro"}, "bad flag syntax: ---retro"},
      {{"-=1"}, "bad flag syntax: -=1"},
      {{"-depth"}, "flag needs an argument: -depth"},
      {{"-depth", "deep"}, "invalid value \"deep\" for flag -depth: parse error"},
      {{"-depth="}, "invalid value \"\" for flag -depth: parse error"},
      {{"-depth=1.5"}, "invalid value \"1.5\" for flag -depth: parse error"},
      {{"-depth=_1"}, "invalid value \"_1\" for flag -depth: parse error"},
      {{"-depth=1__0"}, "invalid value \"1__0\" for flag -depth: parse error"},
      {{"-depth=09"}, "invalid value \"09\" for flag -depth: parse error"},
      {{"-depth=9223372036854775808"},
       "invalid value \"9223372036854775808\" for flag -depth: value out of range"},
      {{"-depth=99999999999999999999999"},
       "invalid value \"99999999999999999999999\" for flag -depth: value out of range"},
      {{"-retro=yes"}, "invalid boolean value \"yes\" for -retro: parse error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const parsedFlags p = parseFlags(c.args);
    EXPECT_EQ(p.outcome, parseError);
    EXPECT_EQ(p.error, c.error);
  }
}

TEST(Flags, HelpIsAskedByHOrHelpEvenAfterOtherFlags) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"-h"}, {"--help"}, {"-help=1"}, {"-retro", "-h", "-nope"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    EXPECT_EQ(parseFlags(args).outcome, parseHelp);
  }
  // After the end of the flags it is just an argument.
  EXPECT_EQ(parseFlags({"--", "-h"}).outcome, parseOK);
}

TEST(Flags, UsageNamesTheProgramAndEveryFlagWithTypeAndHelp) {
  // The flags are listed sorted by name, and none shows a "(default ...)" because every default is
  // false or 0.
  EXPECT_EQ(usageText("./vorn-native"),
            "Usage of ./vorn-native:\n"
            "  -depth int\n"
            "    \tdebug: start a fresh run already descended to this depth (ignores any save)\n"
            "  -editor\n"
            "    \topen the model editor (view/edit the internal/models parts data)\n"
            "  -gallery\n"
            "    \topen the model inspection gallery (every model in internal/models)\n"
            "  -retro\n"
            "    \tretro low-res pixelated look (default is crisp full-resolution 3D)\n"
            "  -shadowscene\n"
            "    \topen the shadow validation scene (real walls + entities, textures off)\n"
            "  -shadowtest\n"
            "    \topen the controlled shadow-mapping test rig (one pillar, known light)\n");
  // Registration order is checked separately because usageText sorts its own copy.
  const std::vector<flagDef>& flags = registeredFlags();
  ASSERT_EQ(flags.size(), 6u);
  const char* order[] = {"gallery", "depth", "shadowtest", "shadowscene", "retro", "editor"};
  for (size_t i = 0; i < flags.size(); i++) EXPECT_STREQ(flags[i].name, order[i]);
}

TEST(Flags, TheFirstDeveloperModeWinsAndOtherwiseTheGameRuns) {
  struct Case {
    std::vector<std::string> args;
    runMode want;
  };
  // Each case shows that a higher-priority mode wins whatever order the flags were given in; depth
  // and retro alone leave the game mode.
  const Case cases[] = {
      {{}, runModeGame},
      {{"-depth=5", "-retro"}, runModeGame},
      {{"-editor", "-gallery"}, runModeGallery},
      {{"-shadowscene", "-shadowtest", "-editor"}, runModeEditor},
      {{"-shadowscene", "-shadowtest"}, runModeShadowTest},
      {{"-retro", "-shadowscene"}, runModeShadowScene},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(chooseMode(parseFlags(c.args).values), c.want);
  }
}

TEST(Flags, ProgramWideValues) {
  EXPECT_NEAR(crawlerFovy, 67.6727f, 1e-3f);
  EXPECT_EQ(monsterModelKey.size(), 1u);
  // The key maps one way only: "vault guardian" is a value and is not a key.
  EXPECT_EQ(monsterModelKey.at("stone golem"), "vault guardian");
  EXPECT_FALSE(monsterModelKey.contains("vault guardian"));

  EXPECT_TRUE(envSwitchOn("1"));
  // Only the exact text "1" is on; whitespace, leading zeros, words and an unset variable
  // (nullptr) are all off.
  for (const char* v : {"", "true", "01", " 1", "1 ", "0", "yes"})
    EXPECT_FALSE(envSwitchOn(v)) << '"' << v << '"';
  EXPECT_FALSE(envSwitchOn(nullptr));
}

}  // namespace
}  // namespace vorn::native
