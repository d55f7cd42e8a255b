/*
 * Draws the hover marks on the scene: a small flat square on each step of the given path and a
 * four-bar ring on the hovered cell. The ring is coloured for a visible monster first, then for
 * passable ground, and otherwise as blocked. monsterAt only finds monsters inside the field of
 * view, so a hidden monster's cell is coloured as plain terrain.
 */
#include "scene/click_marks.h"

#include "game/fov.h"
#include "game/monster.h"

namespace vorn::native {

bool navPassable(uint8_t kind) {
  // Passable means a kind numbered no higher than DoorOpen, other than Wall and Lava; every kind
  // numbered after DoorOpen is blocked.
  return kind != game::Wall && kind != game::Lava && kind <= game::DoorOpen;
}

int64_t monsterAt(const game::GameState& gs, const visGrid& vis, game::Position p) {
  // Returns the monster's index in Monsters, or -1.
  if (!game::inFOV(vis, p.X, p.Y)) return -1;
  const auto& mons = gs.CurrentLevel.Monsters;
  for (size_t i = 0; i < mons.size(); i++)
    if (mons[i].Position == p) return static_cast<int64_t>(i);
  return -1;
}

void drawTileRing(float cx, float cz, float y, float r, Color colour) {
  constexpr float h = 0.02f;
  constexpr float w = 0.06f;
  // Four thin bars, each 2r long, outline a square of half-width r around the centre.
  DrawCubeV({cx, y, cz - r}, {2 * r, h, w}, colour);
  DrawCubeV({cx, y, cz + r}, {2 * r, h, w}, colour);
  DrawCubeV({cx - r, y, cz}, {w, h, 2 * r}, colour);
  DrawCubeV({cx + r, y, cz}, {w, h, 2 * r}, colour);
}

void drawMouseHover(const game::GameState& gs, const game::Level& lvl, game::Position hover,
                    const std::vector<game::Position>& path) {
  for (const game::Position& p : path) {
    DrawCubeV({static_cast<float>(p.X) + 0.5f, hoverHeight, static_cast<float>(p.Y) + 0.5f},
              {0.18f, 0.02f, 0.18f}, pathMarkColour);
  }
  // Negative coordinates mean nothing is hovered; the path marks above are still drawn.
  if (hover.X < 0 || hover.Y < 0) return;
  if (!lvl.InBounds(hover)) return;
  Color c = ringBlocked;
  if (monsterAt(gs, gs.visible, hover) >= 0) {
    c = ringMonster;
  } else if (navPassable(lvl.Tiles[hover.Y][hover.X].Type)) {
    c = ringPassable;
  }
  drawTileRing(static_cast<float>(hover.X) + 0.5f, static_cast<float>(hover.Y) + 0.5f, hoverHeight,
               hoverRingRadius, c);
}

}  // namespace vorn::native
