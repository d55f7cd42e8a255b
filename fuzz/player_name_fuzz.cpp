// The player name: any name.txt loads as a name of 1 to 20 bytes that starts with no white
// space (the file is trimmed, then cut to 20 bytes, so a cut may end in white space), and a
// saved name loads back trimmed again, after which it stays the same.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data_dir.h"
#include "fuzz_file.h"
#include "player_name.h"

using namespace vorn;

namespace {

bool space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The data directory, and so name.txt, under the scratch directory.
  ::setenv("XDG_CONFIG_HOME", fuzz::scratchDir().c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = native::nameFile();
  fuzz::writeInput(path, data, size);
  const std::string name = native::loadPlayerName();
  FUZZ_CHECK(!name.empty() && name.size() <= native::maxNameBytes);
  FUZZ_CHECK(!space(name.front()));
  native::savePlayerName(name);
  FUZZ_CHECK(fuzz::fileContent(path) == name);
  const std::string again = native::loadPlayerName();
  FUZZ_CHECK(again == native::trimName(name));
  native::savePlayerName(again);
  FUZZ_CHECK(native::loadPlayerName() == again);
  return 0;
}
