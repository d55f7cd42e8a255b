// The small boxes over any screen: the toast (one short message for a moment) and the
// confirmation before abandoning a run. The frame loop owns when they show and their keys.
#pragma once

#include <string>

#include "gfx/gfx.h"

namespace vorn::native {

// The toast box's place for a message `msgW` pixels wide at size 20.
Rectangle toastBox(int msgW, int screenW, int screenH);

void drawToast(const std::string& msg);
void drawConfirmAbandon();

}  // namespace vorn::native
