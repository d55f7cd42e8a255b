/*
 * Small helpers on the loop record: a timed toast, letting go of a captured mouse, and moving an
 * unreadable save aside once before the run overwrites it.
 */
#include "loop_state.h"

#include <string>
#include <utility>

#include "data_dir.h"
#include "game/log.h"
#include "game/save.h"

namespace vorn::native {

void showToast(gameLoop& lp, std::string msg, double seconds) {
  lp.toast = std::move(msg);
  lp.toastUntil = GetTime() + seconds;
}

void releaseMouse(gameLoop& lp) {
  if (!lp.mouseCaptured) return;
  lp.mouseCaptured = false;
  EnableCursor();
}

void keepUnreadableSave(gameLoop& lp) {
  // The flag is cleared first, so this runs once even if setting the save aside fails. A failure
  // logs nothing.
  if (!lp.unreadableSave) return;
  lp.unreadableSave = false;
  const std::string path = saveFile();
  if (!game::SetAsideSave(path).Ok()) return;
  const std::string aside = game::UnreadableSavePath(path);
  game::Log(lp.gs, "The saved run that could not be read is kept as " +
                       aside.substr(aside.find_last_of('/') + 1) + ".");
}

}  // namespace vorn::native
