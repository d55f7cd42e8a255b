// The JSON reader: any text either fails with a message or gives a value whose written form
// reads back as the same value and writes again as the same text.
#include <cstdint>
#include <string_view>

#include "codec/json.h"
#include "fuzz_file.h"

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  codec::Result<codec::Json> v = codec::ParseJson(text);
  if (!v) {
    FUZZ_CHECK(!v.Message().empty());
    return 0;
  }
  for (codec::JsonLayout layout : {codec::JsonCompact, codec::JsonPrettyNewline}) {
    // NaN and the infinities cannot come out of the reader, so every value writes.
    codec::Result<std::string> once = codec::WriteJson(*v, layout);
    FUZZ_CHECK(once.Ok());
    codec::Result<codec::Json> back = codec::ParseJson(*once);
    FUZZ_CHECK(back.Ok());
    FUZZ_CHECK(*back == *v);
    codec::Result<std::string> twice = codec::WriteJson(*back, layout);
    FUZZ_CHECK(twice.Ok() && *twice == *once);
  }
  return 0;
}
