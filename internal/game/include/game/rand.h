#pragma once

#include <cstdint>
#include <vector>

namespace vorn::game {

// The rules' only source of randomness: a portable generator whose whole sequence is
// fixed by its 64-bit seed, so a level or a run replays identically on every machine.
//
// Underneath is xoshiro256**, its four words of state filled by four successive outputs
// of splitmix64 started at the seed. Every draw below consumes whole 64-bit outputs:
//   Intn(n)  one output, plus one more for each rejected output (rare: only outputs
//            below 2^64 mod n are rejected, which keeps the result free of modulo bias);
//   Perm(n)  n - 1 calls of Intn (Fisher-Yates from the last element down).
struct RandGen {
  uint64_t s[4];

  explicit RandGen(uint64_t seed = 0);

  // The next raw 64-bit output.
  uint64_t next();

  // A uniform integer in [0, n). Callers guarantee n > 0; for n <= 0 it returns 0 and
  // draws nothing, so a missed guard cannot read outside a table.
  int64_t Intn(int64_t n);

  // A uniform random permutation of 0..n-1; empty for n <= 0.
  std::vector<int64_t> Perm(int64_t n);
};

RandGen NewRand(uint64_t seed);

// A fresh run seed from the process-wide unseeded generator (seeded once from the
// operating system's entropy): a first uniform 32-bit draw forms the high half, a
// second the low half.
uint64_t newRunSeed();

// The seed of one depth of a run: run seed XOR depth.
uint64_t SeedForDepth(uint64_t runSeed, int64_t depth);

}  // namespace vorn::game
