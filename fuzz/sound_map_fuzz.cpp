// The sound-map table: any text gives a map (maybe empty) whose cues and clip names are
// trimmed, non-empty and taken only from rows whose clip is readable.
#include <cctype>
#include <cstdint>
#include <string_view>

#include "codec/csv.h"
#include "fuzz_file.h"
#include "game/sound_map.h"

using namespace vorn;

namespace {

bool trimmedNonEmpty(std::string_view s) {
  return !s.empty() && !std::isspace(static_cast<unsigned char>(s.front())) &&
         !std::isspace(static_cast<unsigned char>(s.back()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)codec::ReadCsv(text);
  // Clips whose name holds an "x" count as missing, to exercise the dropped rows.
  auto readable = [](std::string_view path) {
    FUZZ_CHECK(path.substr(0, game::soundDir.size()) == game::soundDir);
    return path.find('x') == std::string_view::npos;
  };
  const game::soundMap m = game::loadSoundMap(text, readable);
  for (const auto& [cue, files] : m) {
    FUZZ_CHECK(trimmedNonEmpty(cue));
    FUZZ_CHECK(!files.empty());
    for (const std::string& f : files) {
      FUZZ_CHECK(trimmedNonEmpty(f));
      FUZZ_CHECK(f.find('x') == std::string::npos);
    }
  }
  return 0;
}
