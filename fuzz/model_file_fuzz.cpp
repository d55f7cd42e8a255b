// The model file: any text either fails with a message or gives a model whose file reads
// back as the same model and writes again as the same text.
#include <cstdint>
#include <string_view>

#include "fuzz_file.h"
#include "models/model_file.h"

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  codec::Result<models::modelFileEntry> e = models::DecodeModelFile(text);
  if (!e) {
    FUZZ_CHECK(!e.Message().empty());
    return 0;
  }
  codec::Result<std::string> once = models::EncodeModelFile(e->Key, e->Model);
  if (!once) return 0;  // NaN or an infinity (from a number too large for a float) has no text
  codec::Result<models::modelFileEntry> back = models::DecodeModelFile(*once);
  FUZZ_CHECK(back.Ok());
  codec::Result<std::string> twice = models::EncodeModelFile(back->Key, back->Model);
  FUZZ_CHECK(twice.Ok() && *twice == *once);
  return 0;
}
