// The save loader: any file either fails to load with a message, or gives a run that takes a
// few turns of play without a fault and then saves, loads back to the same document, and
// saves again to the same text.
#include <cstdint>
#include <string>

#include "fuzz_file.h"
#include "game/save.h"
#include "ui/controller.h"

using namespace vorn;

namespace {

// Encodes a run and checks that the document loads back and writes out the same.
std::string stableDocument(game::GameState& gs) {
  gs.levelCache[gs.CurrentLevel.Depth] = gs.CurrentLevel;
  codec::Result<std::string> once = game::EncodeSave(game::saveRecord(gs));
  FUZZ_CHECK(once.Ok());
  codec::Result<game::savedGame> rec = game::DecodeSave(*once);
  FUZZ_CHECK(rec.Ok());
  codec::Result<game::GameState> back = game::restoreGame(std::move(*rec));
  FUZZ_CHECK(back.Ok());
  back->levelCache[back->CurrentLevel.Depth] = back->CurrentLevel;
  codec::Result<std::string> twice = game::EncodeSave(game::saveRecord(*back));
  FUZZ_CHECK(twice.Ok() && *twice == *once);
  return *once;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::inputFile("native.json", data, size);
  codec::Result<game::GameState> gs = game::LoadGame(path);
  if (!gs) {
    FUZZ_CHECK(!gs.Message().empty());
    return 0;
  }
  // A few turns: every step, the waiting, picking up, the stairs, the fountain and altar, and
  // the pack's menus (use, throw, drop the first item).
  ui::Controller ctrl = ui::New();
  for (char32_t key : std::u32string(U"hjklyubn.,e<>DOiatal" U"dacl")) {
    if (game::IsGameOver(*gs)) break;
    (void)ctrl.Key(*gs, key);
  }
  (void)stableDocument(*gs);
  return 0;
}
