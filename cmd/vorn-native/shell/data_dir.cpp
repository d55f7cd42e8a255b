#include "data_dir.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "game/file_io.h"
#include "game/prefs.h"
#include "game/save.h"
#include "game/stairs.h"

namespace vorn::native {

namespace {

constexpr const char* dataDirName = "Vorn";
constexpr const char* fallbackDataDir = "vorn-saves";
constexpr const char* saveFileName = "native.json";

std::string joinPath(const std::string& dir, const std::string& name) {
  return (std::filesystem::path(dir) / name).lexically_normal().string();
}

// The down stairs of the current level, when it has a real down staircase.
bool hasWayDown(const game::Level& level) {
  return level.InBounds(level.StairDown) &&
         level.Tiles[level.StairDown.Y][level.StairDown.X].Type == game::StairDown;
}

}  // namespace

std::string userConfigDir() {
  // A relative XDG_CONFIG_HOME is ignored, as the base-directory rules ask.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return "";
  return joinPath(home, ".config");
}

std::string dataDir() {
  const std::string config = userConfigDir();
  const std::string dir = config.empty() ? fallbackDataDir : joinPath(config, dataDirName);
  (void)game::createDirs(dir, dataDirMode);
  return dir;
}

std::string saveFile() { return joinPath(dataDir(), saveFileName); }

startedRun loadOrStartGame() {
  const game::Prefs prefs = game::LoadPrefs(game::DefaultPrefsPath());
  const std::string path = saveFile();
  if (game::SaveExists(path)) {
    codec::Result<game::GameState> loaded = game::LoadGame(path);
    if (loaded) {
      startedRun run{std::move(*loaded), true};
      game::ApplyPrefs(run.gs, prefs);
      return run;
    }
  }
  startedRun run{game::NewGameState(), false};
  game::ApplyPrefs(run.gs, prefs);
  return run;
}

game::GameState debugGameAtDepth(int64_t depth) {
  game::GameState gs = game::NewGameState();
  while (gs.CurrentLevel.Depth < depth) {
    // The bottom level has no down stairs (its StairDown is off the map); standing the
    // player there would put him outside the map, so the walk ends on that level instead.
    if (!hasWayDown(gs.CurrentLevel)) break;
    gs.Player.Position = gs.CurrentLevel.StairDown;
    if (!game::Descend(gs)) break;
  }
  return gs;
}

}  // namespace vorn::native
