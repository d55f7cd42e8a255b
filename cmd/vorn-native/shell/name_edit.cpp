// The title screen's typing of the player name, apart from the name file so that the file's
// reading and writing build without the platform layer.
#include "gfx/gfx.h"
#include "player_name.h"

namespace vorn::native {

std::string editName(std::string name) {
  if (IsKeyPressed(KEY_BACKSPACE) && !name.empty()) name.pop_back();
  for (int c = GetCharPressed(); c != 0; c = GetCharPressed()) {
    if (c >= 32 && c <= 126 && name.size() < maxNameBytes) name.push_back(static_cast<char>(c));
  }
  return name;
}

}  // namespace vorn::native
