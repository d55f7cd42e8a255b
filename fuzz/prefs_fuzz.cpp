// The preferences: any file loads (the defaults at worst), and what is saved loads back the
// same and saves to the same text.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz_file.h"
#include "game/prefs.h"

using namespace vorn;

namespace {

std::string content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::inputFile(".vorn-prefs.json", data, size);
  const game::Prefs p = game::LoadPrefs(path);
  FUZZ_CHECK(p.Save(path).Ok());
  const std::string once = content(path);
  const game::Prefs back = game::LoadPrefs(path);
  FUZZ_CHECK(back == p);
  FUZZ_CHECK(back.Save(path).Ok());
  FUZZ_CHECK(content(path) == once);
  return 0;
}
