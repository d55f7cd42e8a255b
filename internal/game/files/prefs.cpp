/*
 * Saves preferences as pretty-printed JSON through the atomic writer and loads them with a size
 * limit. A load falls back to default values when reading fails. Also finds the default path under
 * HOME and copies the auto-pickup mode into a game state.
 */
#include "game/prefs.h"

#include <cstdlib>

#include "game/file_io.h"

namespace vorn::game {

namespace {

const char* const prefsFileName = ".vorn-prefs.json";

}  // namespace

codec::Status Prefs::Save(const std::string& path) const {
  codec::Result<std::string> text = codec::EncodeJson(*this, codec::JsonPretty);
  if (!text) return text.AsStatus();
  return writeFileAtomic(path, *text, prefsFileMode);
}

std::string DefaultPrefsPath() {
  const char* home = std::getenv("HOME");
  // With HOME unset or empty, the name is relative, so it resolves in the current directory.
  if (home == nullptr || *home == '\0') return prefsFileName;
  std::string dir = home;
  // A HOME that already ends in a slash is left as is, so no double slash appears.
  if (dir.back() != '/') dir += '/';
  return dir + prefsFileName;
}

Prefs LoadPrefs(const std::string& path) {
  Prefs p;
  codec::Result<std::string> text = readWholeFile(path, maxSmallFileBytes);
  // A missing, unreadable or oversized file gives default-constructed Prefs.
  if (!text) return p;
  // A fault part-way keeps what was read before it.
  (void)codec::DecodeJson(*text, p);
  return p;
}

void ApplyPrefs(GameState& gs, const Prefs& prefs) { gs.AutoPickup = prefs.AutoPickup; }

}  // namespace vorn::game
