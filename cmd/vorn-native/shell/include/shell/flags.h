// The command line of the program and the values every part of the shell reads for the life
// of the process.
//
// One executable holds the game and four developer modes; the flags choose which one runs.
// The parser follows the usual single-dash conventions of Unix tools written in that style:
// "-name" or "--name", "-name=value", a boolean set by its bare name, an integer value after
// "=" or as the next argument; parsing stops at the first argument that is not a flag (or
// after "--"). An unknown flag or a bad value prints the error and the usage and exits 2;
// -h or -help prints the usage and exits 0.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "scene/scene_values.h"

namespace vorn::native {

// The parsed flags; every default is the zero value.
struct flagValues {
  bool gallery = false;
  int64_t depth = 0;  // above 1: a debug run walked down to this depth
  bool shadowtest = false;
  bool shadowscene = false;
  bool retro = false;
  bool editor = false;

  bool operator==(const flagValues&) const = default;
};

enum flagKind { flagKindBool, flagKindInt64 };

// One registered flag: its name, type, default (as the usage shows it) and help text.
struct flagDef {
  const char* name;
  flagKind kind;
  const char* defaultText;
  const char* help;
};

// The six flags in registration order.
const std::vector<flagDef>& registeredFlags();

enum parseOutcome {
  parseOK,     // run a mode
  parseHelp,   // -h or -help: the usage, exit status 0
  parseError,  // the error line and the usage, exit status 2
};

struct parsedFlags {
  flagValues values;
  parseOutcome outcome = parseOK;
  std::string error;  // the error line (without newline) when outcome is parseError
};

inline constexpr int exitHelp = 0;
inline constexpr int exitUsage = 2;

// Parses the arguments that follow the program name.
parsedFlags parseFlags(const std::vector<std::string>& args);

// "Usage of PROGRAM:" and one entry per flag, sorted by name: "  -name" and the value type
// for a flag that takes a value, then the help text on the next line after a tab, with the
// default where it is not the zero value. Ends with a newline.
std::string usageText(const std::string& program);

// The mode that runs: the first of gallery, editor, shadowtest, shadowscene that is set,
// otherwise the game.
enum runMode { runModeGallery, runModeEditor, runModeShadowTest, runModeShadowScene, runModeGame };
runMode chooseMode(const flagValues& f);

// ----- a program-wide value, initialised once before main -----

// Real-time movement in the Roam view: VORN_ROAM held exactly "1" at start-up.
extern const bool roamLiveArmed;

}  // namespace vorn::native
