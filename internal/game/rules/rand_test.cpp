#include "game/rand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <vector>

namespace vorn::game {
namespace {

TEST(RandGen, SameSeedGivesSameSequence) {
  for (uint64_t seed : {0ULL, 1ULL, 42ULL, 0xffffffffffffffffULL}) {
    RandGen a = NewRand(seed);
    RandGen b = NewRand(seed);
    for (int i = 0; i < 1000; ++i) {
      const int64_t n = 1 + i % 97;
      ASSERT_EQ(a.Intn(n), b.Intn(n)) << "seed " << seed << " draw " << i;
    }
    EXPECT_EQ(a.Perm(50), b.Perm(50));
  }
}

TEST(RandGen, DifferentSeedsDiverge) {
  RandGen a = NewRand(1);
  RandGen b = NewRand(2);
  int same = 0;
  for (int i = 0; i < 100; ++i) same += a.Intn(1000000) == b.Intn(1000000);
  EXPECT_LT(same, 3);
}

// Levels and runs are pinned to this exact sequence (golden level hashes rest on it):
// splitmix64 seeding xoshiro256**, whose first splitmix64 output from 0 is the
// published value below.
TEST(RandGen, SequenceIsPinned) {
  EXPECT_EQ(NewRand(0).s[0], 0xe220a8397b1dcdafULL);
  RandGen g = NewRand(42);
  EXPECT_EQ(g.next(), 0x15780b2e0c2ec716ULL);
  EXPECT_EQ(g.next(), 0x6104d9866d113a7eULL);
  RandGen h = NewRand(42);
  std::vector<int64_t> draws;
  for (int i = 0; i < 8; ++i) draws.push_back(h.Intn(100));
  EXPECT_EQ(draws, (std::vector<int64_t>{42, 2, 9, 93, 76, 84, 54, 7}));
}

TEST(RandGen, IntnStaysInRange) {
  const int64_t big = std::numeric_limits<int64_t>::max();
  for (int64_t n : {int64_t{1}, int64_t{2}, int64_t{3}, int64_t{7}, int64_t{100}, int64_t{1} << 32,
                    (int64_t{1} << 62) + 1, big}) {
    RandGen g = NewRand(static_cast<uint64_t>(n));
    for (int i = 0; i < 5000; ++i) {
      const int64_t v = g.Intn(n);
      ASSERT_GE(v, 0) << "n=" << n;
      ASSERT_LT(v, n) << "n=" << n;
    }
  }
}

// Callers are meant to guard n > 0; a missed guard yields 0 without consuming a draw,
// so it cannot index outside a table or shift the draws that follow.
TEST(RandGen, IntnOfZeroOrLessDrawsNothing) {
  for (int64_t n : {int64_t{0}, int64_t{-1}, std::numeric_limits<int64_t>::min()}) {
    RandGen g = NewRand(7);
    RandGen ref = NewRand(7);
    EXPECT_EQ(g.Intn(n), 0);
    EXPECT_EQ(g.next(), ref.next());
  }
}

// A loose uniformity check: each of 3 values within 2% of its share
// (the standard deviation is about 0.3%), over 300000 draws.
TEST(RandGen, IntnIsUniformOnSmallRanges) {
  RandGen g = NewRand(2024);
  int64_t counts[3] = {0, 0, 0};
  const int draws = 300000;
  for (int i = 0; i < draws; ++i) counts[g.Intn(3)]++;
  for (int64_t c : counts) EXPECT_NEAR(static_cast<double>(c), draws / 3.0, draws * 0.02);
}

TEST(RandGen, PermIsAPermutation) {
  RandGen g = NewRand(99);
  for (int64_t n : {0, 1, 2, 5, 80, 1000}) {
    std::vector<int64_t> p = g.Perm(n);
    ASSERT_EQ(static_cast<int64_t>(p.size()), n);
    std::sort(p.begin(), p.end());
    std::vector<int64_t> want(static_cast<size_t>(n));
    std::iota(want.begin(), want.end(), 0);
    EXPECT_EQ(p, want);
  }
  EXPECT_TRUE(g.Perm(-3).empty());
}

// All six orders of three elements come out about equally often; a shuffle that draws
// from the wrong range shows a skew here.
TEST(RandGen, PermOrdersAreEquallyLikely) {
  RandGen g = NewRand(5);
  std::map<std::vector<int64_t>, int> seen;
  const int rounds = 60000;
  for (int i = 0; i < rounds; ++i) seen[g.Perm(3)]++;
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) EXPECT_NEAR(count, rounds / 6.0, rounds * 0.01);
}

TEST(RandGen, SeedForDepthXorsTheDepth) {
  EXPECT_EQ(SeedForDepth(0, 1), 1u);
  EXPECT_EQ(SeedForDepth(0xff00, 15), 0xff0fu);
  EXPECT_EQ(SeedForDepth(0xf, 15), 0u);
  EXPECT_EQ(SeedForDepth(0, -1), 0xffffffffffffffffULL);
}

TEST(RandGen, NewRunSeedsDiffer) {
  const uint64_t a = newRunSeed();
  const uint64_t b = newRunSeed();
  const uint64_t c = newRunSeed();
  EXPECT_FALSE(a == b && b == c);
}

}  // namespace
}  // namespace vorn::game
