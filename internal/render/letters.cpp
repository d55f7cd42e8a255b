/*
 * Maps letters 'a' onward to the slots OrderedSlots returns, in that order, stopping after 'z'.
 */
#include "render/letters.h"

namespace vorn::render {

std::map<char, int64_t> GlobalInventoryLetters(const game::GameState& gs) {
  std::map<char, int64_t> letters;
  char letter = 'a';
  for (const int64_t slot : gs.Player.Inventory.OrderedSlots()) {
    if (letter > 'z') break;
    letters[letter++] = slot;
  }
  return letters;
}

}  // namespace vorn::render
