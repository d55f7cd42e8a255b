/*
 * Connects continuous-motion input to the cell-based rules. ArriveAtTile runs when the player's
 * body crosses into a new cell: it opens a closed door in the way, moves the player, refreshes
 * view and orb sense, then reports at most one thing about the cell, trying a newly entered
 * special room first, then an item, then the tile's own interaction. SurvivalTick runs turn upkeep
 * with no monster phase. MeleeSwing picks the untamed monster in reach that best combines facing
 * and nearness, sets the player's facing from the view, and either attacks it or records a miss
 * toward the cell ahead. A dead player makes each one return at once.
 */
#include "game/realtime.h"

#include <cmath>

#include "game/fov.h"
#include "game/levelgen.h"
#include "game/log.h"
#include "game/melee.h"
#include "game/movement.h"
#include "game/sound.h"
#include "game/state.h"
#include "game/tile_interaction.h"
#include "game/turn.h"

namespace vorn::game {

namespace {

// Gives -1, 0 or 1 with a dead zone around zero. The tests show a view of (0.6, 0.8) facing (1,
// 1), while (0.38, 0.925) faces (0, 1).
int64_t facingFrom(double component) {
  if (component > swingFacingThreshold) return 1;
  if (component < -swingFacingThreshold) return -1;
  return 0;
}

// The cell coordinate of a world coordinate, truncated toward zero. A value that is not a
// number or lies far off the map gives `fallback`, so no conversion overflows.
int64_t truncatedCell(double v, int64_t fallback) {
  // The negated test is what catches NaN, because every comparison with NaN is false.
  if (!(std::fabs(v) < 1e15)) return fallback;
  return static_cast<int64_t>(std::trunc(v));
}

}  // namespace

void ArriveAtTile(GameState& gs, int64_t x, int64_t y) {
  Level& level = gs.CurrentLevel;
  if (gs.Player.Dead || !level.InBounds(x, y)) return;
  const Position old = gs.Player.Position;
  const Position next{x, y};
  // Staying in the same cell is not an arrival: there is no footstep and no report.
  if (next == old) return;

  // The body walks through a closed door: it opens without a word.
  Tile& tile = level.Tiles[y][x];
  // The door is opened before the walkability check so that the move can go through it.
  if (tile.Type == Door) {
    tile.Type = DoorOpen;
    queueSound(gs, SoundDoorOpen);
  }
  // Walls and other blocked tiles leave the player where he was; only an opened door has changed.
  if (!tile.IsWalkable()) return;

  // The room kind is read before the move so that moving within one special room is not reported
  // again.
  const RoomKind before = specialRoomKindAt(gs, old.X, old.Y);
  gs.Player.Position = next;
  queueSound(gs, SoundFootstep);
  updateFOV(gs);
  senseOrb(gs);

  const RoomKind after = specialRoomKindAt(gs, x, y);
  if (after != RoomKindNone && after != before) {
    note(gs, roomLore(after));
    // Returning here holds back the item and tile reports until a later arrival, which is how the
    // fountain's message waits.
    return;
  }
  // Only one item is taken per arrival; others on the cell stay put.
  const int64_t item = itemIndexAtPlayer(gs);
  if (item >= 0) {
    pickupArrivedItem(gs, item);
    return;
  }
  checkTileInteraction(gs, x, y);
}

void SurvivalTick(GameState& gs) {
  // A dead player gets no upkeep, so no turn passes and no random number is drawn.
  if (gs.Player.Dead) return;
  turnUpkeep(gs);
}

bool MeleeSwing(GameState& gs, double px, double pz, double dirX, double dirZ) {
  if (gs.Player.Dead) return false;

  int64_t target = -1;
  double best = -1;
  const auto& monsters = gs.CurrentLevel.Monsters;
  for (size_t i = 0; i < monsters.size(); ++i) {
    const Monster& m = monsters[i];
    if (m.Tame) continue;
    // Monsters stand at cell centres in world units, which is why 0.5 is added before subtracting
    // the view origin.
    const double mx = static_cast<double>(m.Position.X) + 0.5 - px;
    const double mz = static_cast<double>(m.Position.Y) + 0.5 - pz;
    const double d = std::sqrt(mx * mx + mz * mz);
    // The negated form also rejects a NaN distance. A distance of zero is skipped because it
    // cannot be divided by below.
    if (!(d > 0 && d <= swingReach)) continue;
    // For a unit view direction, c is the cosine between the view and the direction to the
    // monster.
    const double c = (mx * dirX + mz * dirZ) / d;
    if (c < swingMinFacing) continue;
    const double score = c - swingDistanceWeight * d;
    // Strict comparison keeps the earlier monster when two scores tie.
    if (score > best) {
      best = score;
      target = static_cast<int64_t>(i);
    }
  }

  // Facing is updated on both a hit and a miss.
  gs.Player.FacingDX = facingFrom(dirX);
  gs.Player.FacingDY = facingFrom(dirZ);

  if (target >= 0) {
    attackMonster(gs, target);
    return true;
  }
  const Position from = gs.Player.Position;
  // The miss is aimed at the cell one world unit ahead. A NaN or huge coordinate falls back to the
  // player's own cell on that axis.
  const Position toward{truncatedCell(px + dirX, from.X), truncatedCell(pz + dirZ, from.Y)};
  recordAttack(gs, from, toward, false);
  queueSound(gs, SoundMiss);
  return true;
}

}  // namespace vorn::game
