// Where the per-user files live, and the run the game starts with: the saved run when it
// loads, otherwise a new one, or for the `depth` flag a fresh run walked down the stairs.
#pragma once

#include <cstdint>
#include <string>

#include "game/state.h"

namespace vorn::native {

inline constexpr unsigned dataDirMode = 0755;

// The user's configuration directory: XDG_CONFIG_HOME when it holds an absolute path,
// otherwise HOME joined with ".config"; empty when neither is available.
std::string userConfigDir();

// The data directory: the configuration directory joined with "Vorn", or the relative
// "vorn-saves" when there is none. Every call creates it with its parents; a failure is
// ignored (the files inside then fail to write on their own).
std::string dataDir();

// The save file "native.json" in the data directory.
std::string saveFile();

// The run the game starts with, and whether it was resumed from the save file.
struct startedRun {
  game::GameState gs;
  bool resumed = false;
};

// The normal start: the saved run when the save file exists and loads, otherwise a new run;
// the stored preferences apply to either. An unreadable save file is left where it is.
startedRun loadOrStartGame();

// The debug start: a fresh run whose player takes the down stairs level after level until
// the run stands at `depth`, or on a level with no way down. No preferences are applied and
// the save file is not touched.
game::GameState debugGameAtDepth(int64_t depth);

}  // namespace vorn::native
