// The program entry: parses the flags and runs one mode, the game unless a developer tool
// was asked for. Only `depth` and `retro` reach the game; the tools take no flags.
#include <cstdio>
#include <string>
#include <vector>

#include "shell/flags.h"
#include "shell/run_game.h"
#include "tools/run_modes.h"

int main(int argc, char** argv) {
  using namespace vorn::native;
  const std::string program = argc > 0 && argv[0] != nullptr ? argv[0] : "vorn-native";
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);

  const parsedFlags parsed = parseFlags(args);
  if (parsed.outcome == parseHelp) {
    std::fputs(usageText(program).c_str(), stderr);
    return exitHelp;
  }
  if (parsed.outcome == parseError) {
    std::fprintf(stderr, "%s\n%s", parsed.error.c_str(), usageText(program).c_str());
    return exitUsage;
  }

  const flagValues& f = parsed.values;
  switch (chooseMode(f)) {
    case runModeGallery:
      runGallery();
      break;
    case runModeEditor:
      runEditor();
      break;
    case runModeShadowTest:
      runShadowTest();
      break;
    case runModeShadowScene:
      runShadowScene();
      break;
    case runModeGame:
      runGame(f.depth, f.retro);
      break;
  }
  return 0;
}
