#include "codec/file.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn::codec {
namespace {

TEST(FilePaths, DirectoryAndTemporaryNames) {
  struct Case {
    std::string path, dir, suffixed, hidden;
  } cases[] = {
      {"/home/u/.config/Vorn/native.json", "/home/u/.config/Vorn",
       "/home/u/.config/Vorn/native.json.tmp", "/home/u/.config/Vorn/.native.json.tmp"},
      {"rat.json", "", "rat.json.tmp", ".rat.json.tmp"},  // no directory part
      {"/scores.json", "/", "/scores.json.tmp", "/.scores.json.tmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DirOf(c.path), c.dir);
    EXPECT_EQ(TempPathFor(c.path, TempNameSuffix), c.suffixed);
    EXPECT_EQ(TempPathFor(c.path, TempNameHidden), c.hidden);
  }
}

}  // namespace
}  // namespace vorn::codec
