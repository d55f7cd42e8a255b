/*
 * Applies the effect of the tile the player stands on and tells the player when the quest item is
 * near. checkTileInteraction posts a note for stairs, fountains and altars. On the Orb tile it
 * picks up the item, setting HasOrb and turning the tile to Floor. senseOrb looks for the Orb tile
 * and posts SenseNear once each time the player comes within orbSenseRange, then rearms when the
 * player moves away.
 */
#include "game/tile_interaction.h"

#include "game/log.h"
#include "game/monster.h"
#include "game/state.h"

namespace vorn::game {

void checkTileInteraction(GameState& gs, int64_t x, int64_t y) {
  Level& level = gs.CurrentLevel;
  // Coordinates outside the level do nothing.
  if (!level.InBounds(x, y)) return;
  Tile& tile = level.Tiles[y][x];
  switch (tile.Type) {
    case StairDown:
      note(gs, "Stairs going deeper. " + hint(gs, HintDescend));
      break;
    case StairUp:
      // At depth 1 or above, the up stairs get a surface note and no ascend hint.
      if (level.Depth <= 1)
        note(gs, "Surface - no stairs here.");
      else
        note(gs, "Stairs going up. " + hint(gs, HintAscend));
      break;
    case Fountain:
      note(gs, "A mystical fountain gurgles here. " + hint(gs, HintDrinkFountain));
      break;
    case Orb:
      gs.Player.HasOrb = true;
      // Turning the tile into Floor stops the pickup from firing again on a later visit.
      tile.Type = Floor;
      note(gs, gs.Quest.Pickup);
      break;
    case Altar:
      note(gs, "An ornate altar stands here. " + hint(gs, HintOfferAltar));
      break;
    case DriedFountain:
      note(gs, "A dried-up fountain. Its waters are spent.");
      break;
    default:
      break;
  }
}

void senseOrb(GameState& gs) {
  if (gs.Player.HasOrb || !gs.CurrentLevel.HasOrb) return;
  const Level& level = gs.CurrentLevel;
  Position orb = noPosition;
  // The scan stops at the first Orb tile found. The inner break ends the row, and the outer
  // condition ends the scan.
  for (size_t y = 0; y < level.Tiles.size() && orb == noPosition; ++y)
    for (size_t x = 0; x < level.Tiles[y].size(); ++x)
      if (level.Tiles[y][x].Type == Orb) {
        orb = Position{static_cast<int64_t>(x), static_cast<int64_t>(y)};
        break;
      }
  if (orb == noPosition) return;
  // Chebyshev distance counts a diagonal step as one, so the sensing area is a square around the
  // orb.
  if (chebyshev(orb, gs.Player.Position) <= orbSenseRange) {
    if (!gs.sensedOrbNear) {
      note(gs, gs.Quest.SenseNear);
      gs.sensedOrbNear = true;
    }
  } else {
    // Leaving the range rearms the flag, so coming back posts the message again.
    gs.sensedOrbNear = false;
  }
}

}  // namespace vorn::game
