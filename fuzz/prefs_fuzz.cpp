// The preferences: any file loads (the defaults at worst), and what is saved loads back the
// same and saves to the same text.
#include <cstdint>
#include <string>

#include "fuzz_file.h"
#include "game/prefs.h"

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::inputFile(".vorn-prefs.json", data, size);
  const game::Prefs p = game::LoadPrefs(path);
  FUZZ_CHECK(p.Save(path).Ok());
  const std::string once = fuzz::fileContent(path);
  const game::Prefs back = game::LoadPrefs(path);
  FUZZ_CHECK(back == p);
  FUZZ_CHECK(back.Save(path).Ok());
  FUZZ_CHECK(fuzz::fileContent(path) == once);
  return 0;
}
