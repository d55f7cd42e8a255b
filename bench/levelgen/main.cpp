// Level generation timing: every depth for many run seeds, median and worst microseconds
// per level, room levels and caverns apart. With --dump SEED DEPTH it prints that one
// level as plain text instead, for inspection from outside.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/levelgen.h"

using namespace vorn::game;

namespace {

// One character per tile type, indexed by Type; the 15 characters cover types 0 to 14.
const char tileChars[] = ".#><,~{*:_}+;\"'";

// Spaces become underscores so the level name stays a single token in the header line.
std::string underscored(std::string s) {
  std::replace(s.begin(), s.end(), ' ', '_');
  return s;
}

void dump(uint64_t seed, int64_t depth) {
  // Uses the seed exactly as given, unlike the timing loop, which scales its counter first.
  const Level lv = GenerateLevel(MapWidth, MapHeight, depth, seed);
  std::printf(
      "level depth=%" PRId64 " name=%s start=%" PRId64 ",%" PRId64 " down=%" PRId64 ",%" PRId64
      " up=%" PRId64 ",%" PRId64 " walls=%" PRId64 " floors=%" PRId64 " orb=%d\n",
      lv.Depth, underscored(lv.Name).c_str(), lv.Start.X, lv.Start.Y, lv.StairDown.X,
      lv.StairDown.Y, lv.StairUp.X, lv.StairUp.Y, lv.WallCount, lv.FloorCount, lv.HasOrb ? 1 : 0);
  for (const auto& row : lv.Tiles) {
    std::string line;
    // The bound leaves out the string's terminating null, so types 15 and above print as '?'.
    for (const Tile& t : row) line += t.Type < sizeof tileChars - 1 ? tileChars[t.Type] : '?';
    std::printf("%s\n", line.c_str());
  }
  // Each room line gives X1, Y1, X2, Y2 and the room's kind as an integer.
  for (const Room& r : lv.Rooms)
    std::printf("room %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 "\n", r.X1, r.Y1,
                r.X2, r.Y2, static_cast<int64_t>(r.Kind));
  for (const Position& t : lv.Torches) std::printf("torch %" PRId64 " %" PRId64 "\n", t.X, t.Y);
  for (const PlacedItem& it : lv.Items)
    std::printf("item %" PRId64 " %" PRId64 " %" PRId64 " %d %" PRId64 " %s\n", it.Position.X,
                it.Position.Y, it.Price, it.Shop ? 1 : 0, static_cast<int64_t>(it.Item.Kind),
                it.Item.Name.c_str());
  for (const Monster& m : lv.Monsters) {
    std::string flags;
    auto flag = [&](bool on, const char* name) {
      if (!on) return;
      if (!flags.empty()) flags += ",";
      flags += name;
    };
    flag(m.Peaceful, "Peaceful");
    flag(m.Guardian, "Guardian");
    flag(m.Fleeing, "Fleeing");
    flag(m.Brave, "Brave");
    flag(m.Cowed, "Cowed");
    flag(m.Tame, "Tame");
    flag(m.Engaged, "Engaged");
    // A monster with no flag set gets '-', so every monster line has the same number of
    // space-separated fields before the name.
    if (flags.empty()) flags = "-";
    std::printf("monster %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 " %s %s\n",
                m.Position.X, m.Position.Y, m.HitPoints, m.MaxHitPoints,
                static_cast<int64_t>(m.Kind), flags.c_str(), m.Name.c_str());
  }
}

// Sorts the samples in place. The median is the element at size / 2, which is the upper middle
// when the count is even, and the worst is the last element.
void report(const char* what, std::vector<double>& us) {
  std::sort(us.begin(), us.end());
  std::printf("%-8s levels=%zu median=%.1f us worst=%.1f us\n", what, us.size(), us[us.size() / 2],
              us.back());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--dump") == 0) {
    if (argc != 4) {
      std::fprintf(stderr, "usage: %s --dump SEED DEPTH\n", argv[0]);
      return 2;
    }
    // strtoull and strtoll read text that is not a number as 0.
    dump(std::strtoull(argv[2], nullptr, 10), std::strtoll(argv[3], nullptr, 10));
    return 0;
  }
  // The optional first argument is the number of run seeds, 500 by default; each seed generates
  // every depth from 1 to bottomDepth.
  const uint64_t seeds = argc >= 2 ? std::strtoull(argv[1], nullptr, 10) : 500;
  std::vector<double> rooms;
  std::vector<double> caves;
  uint64_t sink = 0;
  for (uint64_t seed = 1; seed <= seeds; ++seed) {
    for (int64_t depth = 1; depth <= bottomDepth; ++depth) {
      const auto t0 = std::chrono::steady_clock::now();
      // The seed is the counter times a fixed constant, wrapping modulo 2^64 as unsigned
      // arithmetic does.
      const Level lv = GenerateLevel(MapWidth, MapHeight, depth, seed * 0x9e3779b97f4a7c15ULL);
      const auto t1 = std::chrono::steady_clock::now();
      // Wall and monster counts feed a checksum that is printed at the end, so each generated
      // level's result is used.
      sink += static_cast<uint64_t>(lv.WallCount) + lv.Monsters.size();
      const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
      (GetLStyle(depth) == LRooms ? rooms : caves).push_back(us);
    }
  }
  report("rooms", rooms);
  report("caverns", caves);
  std::printf("(checksum %" PRIu64 ")\n", sink);
  return 0;
}
