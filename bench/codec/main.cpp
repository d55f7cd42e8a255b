// Times the JSON codec on a document shaped like a large save: ten cached levels of 80 by 22
// tile objects with their seen grids, monsters and items. Prints milliseconds per document.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "codec/json_read.h"

namespace benchsave {

using vorn::codec::Json;
using vorn::codec::JsonArray;
using vorn::codec::JsonObject;
using vorn::codec::ObjectReader;
using vorn::codec::ReadStatus;

// A tile record with one integer field; main fills each level with 22 rows of 80 of these, so
// every cell costs one small JSON object.
struct Cell {
  int Type = 0;
};
// Reads the "Type" member into c.Type and returns the status that Done reports.
ReadStatus ReadJson(const Json& v, Cell& c) { return ObjectReader(v).Field("Type", c.Type).Done(); }
Json ToJson(const Cell& c) { return JsonObject{{"Type", c.Type}}; }

struct Mon {
  std::string Name;
  int HitPoints = 0;
  double MoraleFraction = 0;
  bool Tame = false;
};
ReadStatus ReadJson(const Json& v, Mon& m) {
  return ObjectReader(v)
      .Field("Name", m.Name)
      .Field("HitPoints", m.HitPoints)
      .Field("MoraleFraction", m.MoraleFraction)
      .Field("Tame", m.Tame)
      .Done();
}
Json ToJson(const Mon& m) {
  return JsonObject{{"Name", m.Name}, {"HitPoints", m.HitPoints}, {"MoraleFraction", m.MoraleFraction}, {"Tame", m.Tame}};
}

struct Lvl {
  std::vector<std::vector<Cell>> Tiles;
  std::vector<std::vector<bool>> Seen;
  std::vector<Mon> Monsters;
  int Depth = 0;
};
ReadStatus ReadJson(const Json& v, Lvl& l) {
  return ObjectReader(v)
      .Field("Tiles", l.Tiles)
      .Field("Seen", l.Seen)
      .Field("Monsters", l.Monsters)
      .Field("Depth", l.Depth)
      .Done();
}
Json ToJson(const Lvl& l) {
  using vorn::codec::ToJson;
  return JsonObject{{"Tiles", ToJson(l.Tiles)}, {"Seen", ToJson(l.Seen)}, {"Monsters", ToJson(l.Monsters)}, {"Depth", l.Depth}};
}

}  // namespace benchsave

int main() {
  using namespace vorn::codec;
  using clock = std::chrono::steady_clock;
  std::map<int, benchsave::Lvl> cache;
  for (int d = 1; d <= 10; d++) {
    benchsave::Lvl& l = cache[d];
    l.Depth = d;
    for (int y = 0; y < 22; y++) {
      l.Tiles.emplace_back();
      l.Seen.emplace_back();
      for (int x = 0; x < 80; x++) {
        // Tile types cycle through 0 to 14. For example, x 1, y 0 and depth 1 give (7 + 0 + 1) %
        // 15 = 8.
        l.Tiles.back().push_back({(x * 7 + y * 3 + d) % 15});
        // A cell is seen where x + y is a multiple of 3, about a third of each row.
        l.Seen.back().push_back((x + y) % 3 == 0);
      }
    }
    // Each level gets thirty monsters, with hit points 3 to 32, a fractional morale of m / 7, and
    // every fifth one tame (m = 0, 5, 10, ...).
    for (int m = 0; m < 30; m++) l.Monsters.push_back({"goblin <" + std::to_string(m) + ">", m + 3, m / 7.0, m % 5 == 0});
  }

  const int rounds = 20;
  std::string text;
  auto t0 = clock::now();
  for (int i = 0; i < rounds; i++) text = EncodeJson(cache, JsonCompact).Value();
  auto t1 = clock::now();
  Json parsed;
  for (int i = 0; i < rounds; i++) parsed = ParseJson(text).Value();
  auto t2 = clock::now();
  for (int i = 0; i < rounds; i++) {
    std::map<int, benchsave::Lvl> back;
    // Each round decodes the text straight into fresh records. A failed read or a wrong level
    // count stops the bench with exit status 1 before any timing is printed.
    if (!DecodeJson(text, back).Ok() || back.size() != cache.size()) {
      std::printf("decode failed\n");
      return 1;
    }
  }
  auto t3 = clock::now();
  std::string pretty;
  // The pretty text is written from the parsed Json tree, not from the records, so this span times
  // only the writer.
  for (int i = 0; i < rounds; i++) pretty = WriteJson(parsed, JsonPrettyNewline).Value();
  auto t4 = clock::now();

  auto ms = [&](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count() / rounds; };
  std::printf("document: 10 levels, %zu bytes compact, %zu bytes pretty\n", text.size(), pretty.size());
  std::printf("encode records to compact text: %8.2f ms\n", ms(t0, t1));
  std::printf("parse text to Json:             %8.2f ms\n", ms(t1, t2));
  std::printf("parse and read into records:    %8.2f ms\n", ms(t2, t3));
  std::printf("write Json pretty:              %8.2f ms\n", ms(t3, t4));
  return 0;
}
