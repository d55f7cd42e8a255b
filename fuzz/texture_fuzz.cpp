// texture.json: any text gives the ten parameters (the defaults where it says nothing
// usable), and their file reads back to the same file.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_file.h"
#include "scene/tex_params.h"

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const native::TexParams p = native::texParamsFromJSON(text);
  const std::string once = native::encodeTexParams(p);
  if (once.empty()) return 0;  // a number beyond a float's range became an infinity: not written
  const native::TexParams back = native::texParamsFromJSON(once);
  FUZZ_CHECK(back == p);
  FUZZ_CHECK(native::encodeTexParams(back) == once);
  return 0;
}
