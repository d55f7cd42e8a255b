/*
 * Tests Store against three stores built elsewhere: a testdata store, one with no files, and one
 * whose files sit under a folder prefix. They check whole-file reads, including binary and empty
 * files, and the zero byte and 16-byte alignment of the returned data. They also check the exact
 * error text for missing, wrong-kind and malformed paths, and that directory listings come in name
 * order. A store with no files must still have a readable root.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "embed/nothing_store.h"
#include "embed/prefixed_store.h"
#include "embed/testdata_store.h"

namespace vorn::embed {
namespace {

using Entries = std::vector<DirEntry>;

TEST(Store, ReadsWholeFiles) {
  const Store& s = TestdataStore();
  EXPECT_EQ(s.Name(), "testdata");
  struct Case {
    const char* path;
    std::string bytes;
  };
  // The cases cover a nested path, binary bytes including zero and 0xff, an empty file, and a name
  // with spaces, shell symbols and non-ASCII bytes.
  const Case cases[] = {
      {"a.txt", "hello\n"},
      {"a/b.txt", "inside a\n"},
      {"sounds/SOUND_MAP.csv", "cue,filename\nhit,combat/hit_1.wav\n"},
      {"sounds/combat/hit_2.wav", std::string("\x00\x01\x02\xff", 4)},
      {"empty.bin", ""},
      {"odd names/it's #1 $(x) & more \xc3\xa9.txt", "spaces and symbols\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_TRUE(s.Exists(c.path));
    EXPECT_FALSE(s.IsDir(c.path));
    codec::Result<std::string_view> r = s.ReadFile(c.path);
    ASSERT_TRUE(r.Ok()) << r.Message();
    // The expected value for the binary case is built with an explicit length of 4, so its
    // embedded zero byte is kept and compared.
    EXPECT_EQ(*r, c.bytes);
    // The bytes are followed by a zero that is not part of the file.
    EXPECT_EQ(r->data()[r->size()], '\0');
  }
}

TEST(Store, FileDataIsAligned) {
  const Store& s = TestdataStore();
  for (const char* path : {"a.txt", "a/b.txt", "sounds/combat/hit_1.wav", "sounds/combat/hit_2.wav"}) {
    codec::Result<std::string_view> r = s.ReadFile(path);
    ASSERT_TRUE(r.Ok());
    // The alignment is checked on the pointer ReadFile returns, which is the embedded data itself
    // because the store only views it.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(r->data()) % 16, 0u) << path;
  }
}

TEST(Store, MissingAndInvalidPaths) {
  const Store& s = TestdataStore();
  struct Case {
    const char* path;
    const char* message;
  };
  // These cases show that matching is case-sensitive, that a shortened name is not a match, and
  // that a directory cannot be read as a file. Each malformed form is refused by validPath before
  // any lookup.
  const Case cases[] = {
      {"nope.txt", "open testdata:nope.txt: file does not exist"},
      {"sounds/nope.wav", "open testdata:sounds/nope.wav: file does not exist"},
      {"A.TXT", "open testdata:A.TXT: file does not exist"},
      {"a.tx", "open testdata:a.tx: file does not exist"},
      {"sounds", "open testdata:sounds: is a directory"},
      {"/a.txt", "open testdata:/a.txt: invalid path"},
      {"a//b.txt", "open testdata:a//b.txt: invalid path"},
      {"./a.txt", "open testdata:./a.txt: invalid path"},
      {"a/../a.txt", "open testdata:a/../a.txt: invalid path"},
      {"sounds/", "open testdata:sounds/: invalid path"},
      {".gitkeep", "open testdata:.gitkeep: file does not exist"},  // dot files stay out
  };
  for (const Case& c : cases) {
    codec::Result<std::string_view> r = s.ReadFile(c.path);
    EXPECT_FALSE(r.Ok()) << c.path;
    EXPECT_EQ(r.Message(), c.message);
  }
  EXPECT_FALSE(s.Exists("nope.txt"));
  // "sound" is only the start of the element "sounds"; the trailing slash in IsDir's prefix keeps
  // it from matching.
  EXPECT_FALSE(s.Exists("sound"));
  EXPECT_FALSE(s.Exists("/sounds"));
  EXPECT_FALSE(s.Exists(".gitkeep"));
}

TEST(Store, ListsDirectoriesInNameOrder) {
  const Store& s = TestdataStore();
  struct Case {
    const char* path;
    Entries entries;
  };
  // The root is given as both "." and "", and both must list the same entries.
  const Case cases[] = {
      // "a" (a directory) before "a.txt", though "a.txt" comes first among the full paths.
      {".",
       {{"a", true}, {"a.txt", false}, {"empty.bin", false}, {"odd names", true}, {"sounds", true}}},
      {"", {{"a", true}, {"a.txt", false}, {"empty.bin", false}, {"odd names", true}, {"sounds", true}}},
      {"sounds", {{"SOUND_MAP.csv", false}, {"combat", true}}},
      {"sounds/combat", {{"hit_1.wav", false}, {"hit_2.wav", false}}},
      {"a", {{"b.txt", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_TRUE(s.IsDir(c.path));
    EXPECT_TRUE(s.Exists(c.path));
    codec::Result<Entries> r = s.ReadDir(c.path);
    ASSERT_TRUE(r.Ok()) << r.Message();
    EXPECT_EQ(*r, c.entries);
  }
  // Covers the three ReadDir failures in turn: a path that is a file, a directory that is absent,
  // and a trailing slash.
  EXPECT_EQ(s.ReadDir("a.txt").Message(), "open testdata:a.txt: not a directory");
  EXPECT_EQ(s.ReadDir("sounds/music").Message(), "open testdata:sounds/music: directory does not exist");
  EXPECT_EQ(s.ReadDir("sounds/").Message(), "open testdata:sounds/: invalid path");
}

// With zero files the root still counts as a directory, because IsDir answers true for the root
// before searching, and ReadDir returns an empty list.
TEST(Store, AStoreWithNoFilesWorks) {
  const Store& s = NothingStore();
  EXPECT_EQ(s.Name(), "nothing");
  EXPECT_EQ(s.FileCount(), 0u);
  EXPECT_TRUE(s.Exists("."));
  codec::Result<Entries> root = s.ReadDir(".");
  ASSERT_TRUE(root.Ok());
  EXPECT_TRUE(root->empty());
  EXPECT_FALSE(s.Exists("a.txt"));
  EXPECT_FALSE(s.ReadFile("a.txt").Ok());
  EXPECT_FALSE(s.ReadDir("data").Ok());
}

// ValueOr falls back to an empty list or "?", so a failed call shows as a plain mismatch. All
// files sit under "data/", so the unprefixed path must not exist.
TEST(Store, APrefixPutsTheFolderUnderAPath) {
  const Store& s = PrefixedStore();
  EXPECT_EQ(s.ReadDir(".").ValueOr({}), (Entries{{"data", true}}));
  EXPECT_EQ(s.ReadDir("data").ValueOr({}), (Entries{{"sounds", true}}));
  EXPECT_EQ(s.ReadDir("data/sounds").ValueOr({}), (Entries{{"SOUND_MAP.csv", false}, {"combat", true}}));
  EXPECT_EQ(s.ReadFile("data/sounds/combat/hit_1.wav").ValueOr("?"), "RIFF-not-really");
  EXPECT_FALSE(s.Exists("sounds/SOUND_MAP.csv"));
}

}  // namespace
}  // namespace vorn::embed
