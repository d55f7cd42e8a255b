/*
 * Checks the shipped sound table and the loader that builds it. The SoundMapShipped tests compare
 * SoundManifest against hard-coded cue, count and folder lists. They also walk every embedded
 * clip's RIFF chunks with readWave, check that table rows without clips are dropped, and check
 * that names which are not files return no bytes. The LoadSoundMap tests feed CSV text to
 * loadSoundMap together with a FakeClips check, which answers from a fixed set of store paths and
 * records each path it was asked about, in order.
 */
#include "game/sound_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "codec/csv.h"
#include "embed/game_store.h"

namespace vorn::game {
namespace {

// The format fields of a RIFF/WAVE file, read the way a decoder walks its chunks.
struct WaveInfo {
  // Set only once a data chunk has been found after a fmt chunk; otherwise why names the first
  // problem met.
  bool ok = false;
  std::string why;
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  uint32_t dataBytes = 0;
  // A view into the bytes given to readWave, so it is valid only while those bytes live.
  std::string_view samples;
};

// Assembles four bytes in little-endian order; the caller must keep at + 3 inside b. For example,
// the bytes 24 08 00 00 (hex) read as 0x0824, which is 2084.
uint32_t le32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t le16(std::string_view b, size_t at) {
  // Each byte goes through unsigned char before the shift, so a byte above 0x7F cannot sign-extend
  // into the high bits.
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

WaveInfo readWave(std::string_view b) {
  WaveInfo w;
  // Twelve bytes are the minimum: the RIFF id, its size field and the WAVE form type.
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
    w.why = "no RIFF/WAVE header";
    return w;
  }
  // The RIFF size counts everything after its own eight bytes, so a 44-byte file must say 36.
  if (le32(b, 4) != b.size() - 8) {
    w.why = "RIFF size does not match the file";
    return w;
  }
  bool haveFmt = false;
  size_t pos = 12;
  // Every chunk starts with an 8-byte header: a 4-byte id, then a 4-byte little-endian body
  // length.
  while (pos + 8 <= b.size()) {
    std::string_view id = b.substr(pos, 4);
    uint32_t len = le32(b, pos + 4);
    size_t body = pos + 8;
    // body never exceeds b.size() here, so comparing len against what remains cannot wrap, whereas
    // body + len could.
    if (len > b.size() - body) {
      w.why = "chunk runs past the end";
      return w;
    }
    // Reads the format code at offset 0, channels at 2, the sample rate at 4 and bits per sample
    // at 14. A fmt chunk shorter than 16 bytes is skipped like any other chunk.
    if (id == "fmt " && len >= 16) {
      w.format = le16(b, body);
      w.channels = le16(b, body + 2);
      w.rate = le32(b, body + 4);
      w.bits = le16(b, body + 14);
      haveFmt = true;
    } else if (id == "data") {
      // The sample layout is unknown until fmt has been read, so a data chunk that comes first
      // fails the clip.
      if (!haveFmt) {
        w.why = "data before fmt";
        return w;
      }
      w.dataBytes = len;
      w.samples = b.substr(body, len);
      w.ok = true;
      return w;
    }
    // Chunk bodies are padded to an even length. A 3-byte chunk at 12 moves pos to 12 + 8 + 3 + 1
    // = 24.
    pos = body + len + (len & 1);
  }
  w.why = "no data chunk";
  return w;
}

// The shipped table: cue, clip count and the folder its clips live in.
const std::vector<std::tuple<std::string, size_t, std::string>> shippedCues = {
    {"hit", 4, "combat"},         {"miss", 2, "combat"},         {"kill", 2, "combat"},
    {"hurt", 2, "combat"},        {"death", 1, "combat"},        {"footstep", 8, "movement"},
    {"pickup", 5, "items"},       {"gold", 5, "items"},          {"potion", 6, "items"},
    {"eat", 4, "items"},          {"drink", 2, "items"},         {"equip", 5, "items"},
    {"armor", 5, "items"},        {"scroll", 4, "items"},        {"drop", 3, "items"},
    {"throw", 2, "items"},        {"poison", 3, "items"},        {"fizzle", 2, "items"},
    {"dooropen", 2, "world"},     {"doorclose", 1, "world"},     {"stairs", 3, "world"},
    {"levelup", 4, "progression"}, {"victory", 3, "progression"}, {"blocked", 2, "feedback"},
    {"mon_slime", 4, "monsters"}, {"mon_goblin", 4, "monsters"}, {"mon_orc", 4, "monsters"},
    {"mon_insect", 4, "monsters"}, {"mon_warg", 4, "monsters"},  {"mon_beast", 4, "monsters"},
    {"mon_wraith", 4, "monsters"}, {"mon_snake", 2, "monsters"},
};

// Cues that must have a row in the table but no clip in the store, so the loader leaves them out.
const std::vector<std::string> unshippedCues = {
    "relic", "sizzle", "hungry", "starving", "tame",   "steal", "bless", "curse",   "blink",
    "mapping", "enchant", "sense", "wear", "acid", "split", "flee", "enrage", "shatter"};

// The size check plus finding every listed cue together prove that the manifest holds no cues
// beyond shippedCues. The per-folder counts sum to 110.
TEST(SoundMapShipped, CuesAndClipCountsPerFolder) {
  const soundMap& m = SoundManifest();
  ASSERT_EQ(m.size(), shippedCues.size());
  size_t total = 0;
  for (const auto& [cue, count, folder] : shippedCues) {
    auto it = m.find(cue);
    ASSERT_NE(it, m.end()) << cue;
    EXPECT_EQ(it->second.size(), count) << cue;
    for (const std::string& clip : it->second) EXPECT_TRUE(clip.starts_with(folder + "/")) << cue << ": " << clip;
    total += it->second.size();
  }
  EXPECT_EQ(total, 110u);
  // The door opens by command and by walking into it: both rows name the one clip.
  const auto& open = m.at("dooropen");
  // The dooropen rows are expected to name the same clip, which is why the distinct count below is
  // one less than the row count.
  EXPECT_EQ(open[0], open[1]);
  // Built once: every call hands back the same map.
  EXPECT_EQ(&SoundManifest(), &m);
}

// A clip's length in seconds is dataBytes / 2 bytes per sample / 22050. For example, 44100 data
// bytes are one second.
TEST(SoundMapShipped, EveryClipIsMonoPcmWave) {
  std::set<std::string> distinct;
  for (const auto& [cue, clips] : SoundManifest()) {
    for (const std::string& clip : clips) {
      SCOPED_TRACE(cue + ": " + clip);
      distinct.insert(clip);
      std::string_view bytes = SoundBytes(clip);
      ASSERT_FALSE(bytes.empty());
      WaveInfo w = readWave(bytes);
      ASSERT_TRUE(w.ok) << w.why;
      EXPECT_EQ(w.format, 1);  // PCM
      EXPECT_EQ(w.channels, 1);
      EXPECT_EQ(w.rate, 22050u);
      EXPECT_EQ(w.bits, 16);
      ASSERT_EQ(w.dataBytes % 2, 0u);
      // The integer halving happens before the floating division; the odd-size case has already
      // been rejected just above.
      const double seconds = w.dataBytes / 2 / 22050.0;
      EXPECT_GE(seconds, 0.05);
      EXPECT_LE(seconds, 2.6);
      // Not silent, and nothing louder than the -3 dBFS the clips are mixed to.
      int peak = 0;
      // Widening each sample to int lets -32768 become 32768 without overflow. The i + 1 bound
      // skips a trailing odd byte.
      for (size_t i = 0; i + 1 < w.samples.size(); i += 2) {
        int s = static_cast<int16_t>(le16(w.samples, i));
        peak = std::max(peak, s < 0 ? -s : s);
      }
      EXPECT_GT(peak, 8000);
      // A full-scale 16-bit peak of 32767 at -3 dBFS is about 23197, so 23300 leaves a little
      // headroom.
      EXPECT_LE(peak, 23300);
    }
  }
  // The set collapses the repeated door clip, so 110 rows give 109 names.
  EXPECT_EQ(distinct.size(), 109u);  // 110 rows, the door's clip named twice
}

TEST(SoundMapShipped, RowsWithoutClipsAreInTheTableButDropped) {
  // Reads the raw table from the store rather than the manifest, to see rows that the loader
  // discards.
  auto table = embed::GameStore().ReadFile(soundMapPath);
  ASSERT_TRUE(table.Ok()) << table.Message();
  auto rows = codec::ReadCsv(*table);
  ASSERT_TRUE(rows.Ok()) << rows.Message();
  std::set<std::string> inTable;
  // Row 0 is the header. The first field of each non-empty row is taken as the cue, so this relies
  // on the shipped table putting the cue column first.
  for (size_t r = 1; r < rows->size(); r++)
    if (!(*rows)[r].empty()) inTable.insert((*rows)[r][0]);
  for (const std::string& cue : unshippedCues) {
    EXPECT_TRUE(inTable.count(cue)) << cue << " has no row";
    EXPECT_FALSE(SoundManifest().count(cue)) << cue << " should have been dropped";
  }
}

// Covers the empty name, a missing file, a folder with and without a slash, a path outside the
// folder, and a path through a file. All must give no bytes.
TEST(SoundMapShipped, BytesOfMissingNamesAreEmpty) {
  for (std::string_view name : {"", "nope.wav", "combat", "combat/", "../music/theme.mp3", "SOUND_MAP.csv/x"})
    EXPECT_TRUE(SoundBytes(name).empty()) << name;
  // The table itself lies in the folder too; it is a file like any other there.
  EXPECT_FALSE(SoundBytes("SOUND_MAP.csv").empty());
}

// An MP3 begins with either an ID3 tag or a frame sync: 0xFF followed by a byte whose top three
// bits are set.
TEST(SoundMapShipped, MusicIsMp3) {
  std::string_view m = MusicBytes();
  ASSERT_GE(m.size(), 4u);
  const auto b0 = static_cast<unsigned char>(m[0]);
  const auto b1 = static_cast<unsigned char>(m[1]);
  const bool id3 = m.substr(0, 3) == "ID3";
  const bool frameSync = b0 == 0xFF && (b1 & 0xE0) == 0xE0;
  EXPECT_TRUE(id3 || frameSync);
  EXPECT_GT(m.size(), 100000u);  // a minute or more of music, not a stub
}

// A clip check that knows a fixed set of store paths and records what it was asked.
struct FakeClips {
  std::set<std::string> present;
  std::vector<std::string> asked;
  std::function<bool(std::string_view)> check() {
    return [this](std::string_view path) {
      asked.emplace_back(path);
      return present.count(std::string(path)) > 0;
    };
  }
};

// Expected maps list each cue's filenames in row order and relative to the sound folder, while the
// lookups see full store paths. Any parse failure, and any table lacking a cue or filename header,
// yields an empty map.
TEST(LoadSoundMap, TablesGivenAsText) {
  const std::set<std::string> clips = {"data/sounds/a.wav", "data/sounds/b.wav", "data/sounds/c d.wav",
                                       "data/sounds/x,y.wav"};
  const std::vector<std::tuple<std::string, std::string, soundMap>> cases = {
      {"plain", "cue,filename\nhit,a.wav\nhit,b.wav\nmiss,a.wav\n",
       {{"hit", {"a.wav", "b.wav"}}, {"miss", {"a.wav"}}}},
      {"columns in any order, others ignored", "note,filename,status,cue\nloud,b.wav,ok,hit\n",
       {{"hit", {"b.wav"}}}},
      {"header names trimmed and in any case", " Cue ,\tFILENAME \r\nhit,a.wav\r\n", {{"hit", {"a.wav"}}}},
      {"values trimmed, cue case kept", "cue,filename\n  Hit  ,  c d.wav \n", {{"Hit", {"c d.wav"}}}},
      {"quoted fields", "cue,filename\n\"hit\",\"x,y.wav\"\n", {{"hit", {"x,y.wav"}}}},
      {"a later duplicate header wins", "cue,filename,filename,cue\nhit,a.wav,b.wav,miss\n",
       {{"miss", {"b.wav"}}}},
      {"rows with a missing clip dropped", "cue,filename\nhit,a.wav\nhit,gone.wav\nrelic,relic.wav\n",
       {{"hit", {"a.wav"}}}},
      {"short and empty rows skipped", "cue,status,filename\nhit,ok\nhit\n,ok,a.wav\nhit,ok,\nmiss,ok,b.wav\n",
       {{"miss", {"b.wav"}}}},
      {"no filename header", "cue,file\nhit,a.wav\n", {}},
      {"no cue header", "name,filename\nhit,a.wav\n", {}},
      {"header only", "cue,filename\n", {}},
      {"empty text", "", {}},
      {"parse error", "cue,filename\nhit,a.wav\nmiss,\"b.wav\n", {}},
      {"text after a closing quote", "cue,filename\nhit,\"a.wav\"x\n", {}},
  };
  for (const auto& [name, table, want] : cases) {
    // A fresh fake per case keeps asked from carrying over between cases.
    FakeClips fake{clips, {}};
    EXPECT_EQ(loadSoundMap(table, fake.check()), want) << name;
  }
}

// The loader prefixes data/sounds/ to each filename before asking, once per row in row order. A
// clip the store lacks drops only its own row.
TEST(LoadSoundMap, AsksForClipsUnderTheSoundFolder) {
  FakeClips fake{{"data/sounds/combat/hit_1.wav"}, {}};
  soundMap m = loadSoundMap("cue,filename\nhit,combat/hit_1.wav\nhit,combat/hit_2.wav\n", fake.check());
  EXPECT_EQ(m, (soundMap{{"hit", {"combat/hit_1.wav"}}}));
  EXPECT_EQ(fake.asked, (std::vector<std::string>{"data/sounds/combat/hit_1.wav", "data/sounds/combat/hit_2.wav"}));
}

}  // namespace
}  // namespace vorn::game
