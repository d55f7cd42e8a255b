/*
 * Builds one full text frame of the game screen as a single string. It contains the clear prefix,
 * a titled header rule, the map, a divider, two status lines, the message pane and a footer rule.
 * Every piece checks colorEnabled() itself, so NO_COLOR or a "dumb" TERM turns off all escape
 * sequences at once and leaves the layout unchanged. The map is drawn from the tile grid with
 * items, monsters and the player laid over it, and with fog applied only when the visibility grids
 * match the tiles.
 */
#include "render/frame.h"

#include <cstdlib>
#include <utility>

#include "game/item.h"
#include "game/level.h"
#include "game/monster.h"
#include "render/text.h"

namespace vorn::render {

namespace {

using game::GameState;
using game::Item;
using game::Level;
using game::Monster;

// The bar of the status line, in cells.
constexpr int64_t hpBarWidth = 10;
// Wrap width of the message pane when the level has no tile grid.
constexpr int64_t fallbackMessageWidth = 40;
// The most recent log entries the message pane wraps.
constexpr int64_t paneEntries = 5;
// Bytes one map cell may take with its escapes, for reserving the frame up front.
constexpr int64_t cellReserve = 16;

constexpr int64_t colorGreen = 77;
constexpr int64_t colorYellow = 221;
constexpr int64_t colorRed = 203;
constexpr int64_t colorNeutralMessage = 250;

const std::string_view headerTitle = " V O R N alpha ";

// A zero or negative count gives an empty string instead of being passed to the string
// constructor.
std::string repeated(char c, int64_t n) { return n > 0 ? std::string(static_cast<size_t>(n), c) : ""; }

// The placed items and the monsters of a level by cell, the last in each list winning a
// shared cell; anything off the grid is left out, as it is never drawn.
template <typename T>
std::vector<std::vector<const T*>> indexByCell(const Level& level, const std::vector<T>& things) {
  // Each output row is sized like its own tile row, so ragged rows index the same way as the
  // tiles.
  std::vector<std::vector<const T*>> grid(level.Tiles.size());
  for (size_t y = 0; y < level.Tiles.size(); ++y) grid[y].resize(level.Tiles[y].size(), nullptr);
  for (const T& t : things)
    if (level.InBounds(t.Position)) grid[t.Position.Y][t.Position.X] = &t;
  return grid;
}

// Fog needs a visible grid and a remembered grid both shaped exactly like the tile grid.
bool fogApplies(const GameState& gs) {
  const Level& level = gs.CurrentLevel;
  const size_t rows = level.Tiles.size();
  // When this returns false, every cell is drawn as both seen and visible, so a level without fog
  // data shows in full.
  if (rows == 0 || gs.visible.size() != rows || level.Seen.size() != rows) return false;
  const size_t cols = level.Tiles[0].size();
  for (size_t y = 0; y < rows; ++y)
    if (gs.visible[y].size() != cols || level.Seen[y].size() != cols) return false;
  return true;
}

std::string frameRule(char fill) {
  std::string s;
  if (colorEnabled()) s += fgEscape(colorDim);
  s += '+';
  s += repeated(fill, FrameWidth - 2);
  s += '+';
  if (colorEnabled()) s += resetEscape;
  s += '\n';
  return s;
}

}  // namespace

bool colorEnabled() {
  // NO_COLOR turns colour off whenever it is set, even to an empty string. An unset TERM still
  // allows colour.
  if (std::getenv("NO_COLOR") != nullptr) return false;
  const char* term = std::getenv("TERM");
  return !(term != nullptr && std::string_view(term) == "dumb");
}

std::string fgEscape(int64_t color) { return "\x1b[38;5;" + std::to_string(color) + "m"; }
std::string boldEscape(int64_t color) { return "\x1b[1;38;5;" + std::to_string(color) + "m"; }

// The depth bands are 3 and below, 4 to 6, 7 to 10, and above 10. A depth of zero or less falls in
// the first band.
int64_t themeFloor(int64_t depth) {
  if (depth <= 3) return 238;
  if (depth <= 6) return 101;
  if (depth <= 10) return 95;
  return 52;
}

int64_t themeWall(int64_t depth) {
  if (depth <= 3) return 248;
  if (depth <= 6) return 180;
  if (depth <= 10) return 137;
  return 131;
}

cellLook glyphFor(uint8_t kind, int64_t depth) {
  switch (kind) {
    case game::Floor: return {U'.', fgEscape(themeFloor(depth))};
    case game::Wall: return {U'#', fgEscape(themeWall(depth))};
    case game::StairDown: return {U'>', fgEscape(231)};
    case game::StairUp: return {U'<', fgEscape(231)};
    case game::Corridor: return {U'.', fgEscape(243)};
    case game::Lava: return {U'~', fgEscape(196)};
    case game::Fountain: return {U'=', fgEscape(39)};
    case game::Orb: return {U'*', boldEscape(201)};
    case game::DungeonFloor: return {U',', fgEscape(themeFloor(depth))};
    case game::Altar: return {U'_', fgEscape(255)};
    case game::DriedFountain: return {U'=', fgEscape(240)};
    case game::Door: return {U'+', fgEscape(130)};
    case game::Rubble: return {U'\'', fgEscape(themeFloor(depth))};
    case game::Moss: return {U'"', fgEscape(65)};
    case game::DoorOpen: return {U'/', fgEscape(130)};
    // An unknown tile kind is drawn as plain floor instead of failing.
    default: return {U'.', fgEscape(themeFloor(depth))};
  }
}

// The boundaries belong to the lower band. For example, 5 of 20 gives a ratio of 0.25, which is
// red, and 10 of 20 gives 0.5, which is yellow. A non-positive maximum always shows green.
int64_t hpColor(int64_t hp, int64_t max) {
  if (max <= 0) return colorGreen;
  const double ratio = static_cast<double>(hp) / static_cast<double>(max);
  if (ratio <= 0.25) return colorRed;
  if (ratio <= 0.5) return colorYellow;
  return colorGreen;
}

int64_t hungerColor(std::string_view label) {
  if (label == "Fed") return colorDim;
  if (label == "Hungry") return colorYellow;
  if (label == "Satiated") return colorGreen;
  // Any label other than the three named ones, including an empty one, shows red.
  return colorRed;
}

int64_t logKindColor(game::LogKind kind) {
  switch (kind) {
    case game::LogGood: return colorGreen;
    case game::LogBad: return colorRed;
    case game::LogWarn: return colorYellow;
    default: return colorNeutralMessage;
  }
}

std::string header(std::string_view levelName) {
  const std::string right = " [" + std::string(levelName) + "] ";
  // At least two fill characters are kept even when a long level name overflows the width. The
  // line then grows past FrameWidth instead of losing its corners.
  int64_t fill = FrameWidth - 2 - codePoints(headerTitle) - codePoints(right);
  if (fill < 2) fill = 2;
  // An odd fill puts the extra character on the right. For example, a fill of 7 splits into 3 on
  // the left and 4 on the right.
  const int64_t left = fill / 2;
  const int64_t rightFill = fill - left;

  std::string s;
  if (colorEnabled()) {
    s += fgEscape(colorDim);
    s += '+';
    s += repeated('=', left);
    s += boldEscape(colorTitle);
    s += headerTitle;
    s += fgEscape(colorDim);
    s += repeated('=', rightFill);
    s += fgEscape(colorLevelName);
    s += right;
    s += fgEscape(colorDim);
    s += '+';
    s += resetEscape;
  } else {
    s += '+';
    s += repeated('=', left);
    s += headerTitle;
    s += repeated('=', rightFill);
    s += right;
    s += '+';
  }
  s += '\n';
  return s;
}

std::string divider() { return frameRule('-'); }
std::string footer() { return frameRule('='); }

void appendMapRows(std::string& s, const GameState& gs) {
  const Level& level = gs.CurrentLevel;
  const bool color = colorEnabled();
  const bool fog = fogApplies(gs);
  const auto items = indexByCell(level, level.Items);
  const auto monsters = indexByCell(level, level.Monsters);

  for (size_t y = 0; y < level.Tiles.size(); ++y) {
    const auto& tiles = level.Tiles[y];
    for (size_t x = 0; x < tiles.size(); ++x) {
      // A row longer than the first lies partly outside the fog grids: those cells count
      // as never seen rather than being read past the grids' ends.
      const bool inGrid = !fog || x < level.Seen[y].size();
      const bool seen = !fog || (inGrid && level.Seen[y][x]);
      // A cell never seen is drawn as a blank, with no escape codes even when colour is on.
      if (!seen) {
        s += ' ';
        continue;
      }
      const bool visible = !fog || gs.visible[y][x];
      cellLook look = glyphFor(tiles[x].Type, level.Depth);
      const game::PlacedItem* item = items[y][x];
      // A cell that was seen but is not visible now keeps its tile or item glyph, all dimmed.
      // Monsters and the player are not drawn there.
      if (!visible) {
        if (item) look.glyph = item->Item.Glyph;
        look.color = fgEscape(colorDim);
      } else {
        // For visible cells the overlays are applied in order: item, then monster, then player.
        // The player therefore wins a shared cell, and a monster hides an item.
        if (item) look = {item->Item.Glyph, item->Item.Color};
        if (const Monster* m = monsters[y][x]) look = {m->Glyph, m->Color};
        if (gs.Player.Position == game::Position{static_cast<int64_t>(x), static_cast<int64_t>(y)})
          look = {U'@', boldEscape(colorPlayer)};
      }
      if (color) {
        s += look.color;
        s += utf8(look.glyph);
        s += resetEscape;
      } else {
        s += utf8(look.glyph);
      }
    }
    s += '\n';
  }
}

std::string mapRows(const GameState& gs) {
  std::string s;
  appendMapRows(s, gs);
  return s;
}

std::string hpBar(int64_t hp, int64_t max, int64_t width) {
  // Treating a non-positive maximum as 1 avoids dividing by zero.
  if (max <= 0) max = 1;
  // The product is taken in 128 bits so that no hit point count can overflow it.
  __int128 filled = static_cast<__int128>(hp) * width / max;
  if (filled < 0) filled = 0;
  if (filled > width) filled = width;
  const int64_t full = static_cast<int64_t>(filled);
  const std::string esc = fgEscape(hpColor(hp, max));

  std::string s = esc;
  s += '(';
  s += repeated('#', full);
  s += fgEscape(colorDim);
  // Both brackets take the hit point colour and the empty part is dimmed. The bar always spans
  // width + 2 visible characters.
  s += repeated('-', width - full);
  s += esc;
  s += ')';
  s += resetEscape;
  return s;
}

std::string statusLine(const GameState& gs) {
  const game::Player& p = gs.Player;
  const std::string hunger = game::HungerStatus(gs);
  const std::string hp = std::to_string(p.HitPoints) + "/" + std::to_string(p.MaxHitPoints);
  const std::string rest = "  Lv: " + std::to_string(p.Level) + "  XP: " +
                           std::to_string(p.Experience) + "  AC: " +
                           std::to_string(game::EffectiveAC(gs));
  std::string s;
  if (colorEnabled()) {
    s += hpBar(p.HitPoints, p.MaxHitPoints, hpBarWidth);
    s += ' ';
    s += fgEscape(hpColor(p.HitPoints, p.MaxHitPoints));
    s += "HP: " + hp;
    s += resetEscape;
    s += rest;
    s += "  ";
    s += fgEscape(hungerColor(hunger));
    s += hunger;
    s += resetEscape;
  } else {
    s += "HP: " + hp + rest + "  " + hunger;
  }
  s += '\n';
  return s;
}

std::string statusEquipName(std::string_view name) {
  constexpr int64_t maxChars = 18;
  // A name longer than 18 code points keeps its first 17 and gains "...", giving 20 characters in
  // all.
  if (codePoints(name) <= maxChars) return std::string(name);
  return std::string(firstCodePoints(name, maxChars - 1)) + "...";
}

std::string statusEquipLine(const GameState& gs) {
  const game::Inventory& inv = gs.Player.Inventory;
  const Item* weapon = inv.WeaponItem();
  const Item* armor = inv.ArmorItem();
  std::string wp = weapon ? statusEquipName(game::DisplayName(*weapon)) : "-";
  const std::string ar = armor ? statusEquipName(game::DisplayName(*armor)) : "-";
  // The acid note is added after truncation, so the weapon text can run past 20 characters.
  if (gs.Player.AcidHits > 0) wp += " [acid " + std::to_string(gs.Player.AcidHits) + "]";

  std::string s;
  if (colorEnabled()) {
    s += fgEscape(colorGold);
    s += "Gold: " + std::to_string(inv.Gold);
    s += resetEscape;
  } else {
    s += "Gold: " + std::to_string(inv.Gold);
  }
  s += "  Wp: " + wp + "  Ar: " + ar + "\n";
  return s;
}

std::vector<row> messageRows(const GameState& gs) {
  const auto& tiles = gs.CurrentLevel.Tiles;
  // Messages wrap to the width of the first map row, or to the fixed fallback when the level has
  // no tiles.
  const int64_t width =
      tiles.empty() ? fallbackMessageWidth : static_cast<int64_t>(tiles[0].size());
  const std::vector<game::LogEntry> entries = game::RecentEntries(gs, paneEntries);
  std::vector<row> rows;
  // The entries are walked from last to first. Row 0 therefore comes from the last entry
  // RecentEntries returns, and that entry's wrapped lines stay in order.
  for (auto e = entries.rbegin(); e != entries.rend(); ++e)
    for (std::string& line : wrapText(e->Display(), width)) rows.push_back({std::move(line), e->Kind});
  return rows;
}

std::string messagePane(const GameState& gs) {
  const bool color = colorEnabled();
  const std::vector<row> rows = messageRows(gs);
  std::string s;
  // Exactly logLines rows are always written: missing rows become empty lines and extra wrapped
  // rows are dropped, so the frame keeps its height.
  for (size_t i = 0; i < static_cast<size_t>(logLines); ++i) {
    if (i < rows.size()) {
      if (color) {
        // Only row 0 takes its entry's kind colour; every later row is dimmed.
        s += fgEscape(i == 0 ? logKindColor(rows[i].kind) : colorDim);
        s += rows[i].text;
        s += resetEscape;
      } else {
        s += rows[i].text;
      }
    }
    s += '\n';
  }
  return s;
}

std::string Render(const GameState& gs) {
  const auto& tiles = gs.CurrentLevel.Tiles;
  const size_t rows = tiles.size();
  const size_t cols = rows ? tiles[0].size() : 0;
  std::string s;
  // This is only a capacity hint for the map cells plus a small margin; the string still grows if
  // the frame is longer. For example, 20 rows of 80 cells reserve 20 × 1281 + 64 = 25684 bytes.
  s.reserve(rows * (cols * cellReserve + 1) + 64);
  s += clearPrefix;
  s += header(gs.CurrentLevel.Name);
  // The map is appended in place instead of going through mapRows, which avoids building a second
  // copy of the largest part of the frame.
  appendMapRows(s, gs);
  s += divider();
  s += statusLine(gs);
  s += statusEquipLine(gs);
  s += messagePane(gs);
  s += footer();
  return s;
}

}  // namespace vorn::render
