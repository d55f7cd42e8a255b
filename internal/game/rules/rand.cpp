#include "game/rand.h"

#include <sys/random.h>

#include <utility>

namespace vorn::game {

namespace {

uint64_t splitmix64(uint64_t& x) {
  x += 0x9e3779b97f4a7c15ULL;
  uint64_t z = x;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Entropy for the process-wide generator. The kernel's random source is asked directly
// (no file, no clock); should it fail, the address of a stack object still varies from
// run to run under address-space randomisation.
uint64_t entropySeed() {
  uint64_t seed = 0;
  if (getrandom(&seed, sizeof seed, 0) == static_cast<ssize_t>(sizeof seed)) return seed;
  int local = 0;
  return reinterpret_cast<uintptr_t>(&local) * 0x9e3779b97f4a7c15ULL;
}

RandGen& processRand() {
  static RandGen gen(entropySeed());
  return gen;
}

}  // namespace

RandGen::RandGen(uint64_t seed) {
  uint64_t x = seed;
  for (auto& word : s) word = splitmix64(x);
}

uint64_t RandGen::next() {
  const uint64_t result = rotl(s[1] * 5, 7) * 9;
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 45);
  return result;
}

int64_t RandGen::Intn(int64_t n) {
  if (n <= 0) return 0;
  const uint64_t un = static_cast<uint64_t>(n);
  // Outputs below 2^64 mod n would make the low residues more likely; skip them.
  const uint64_t threshold = (0 - un) % un;
  for (;;) {
    const uint64_t x = next();
    if (x >= threshold) return static_cast<int64_t>(x % un);
  }
}

std::vector<int64_t> RandGen::Perm(int64_t n) {
  if (n <= 0) return {};
  std::vector<int64_t> p(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) p[i] = i;
  for (int64_t i = n - 1; i > 0; --i) {
    const int64_t j = Intn(i + 1);
    std::swap(p[i], p[j]);
  }
  return p;
}

RandGen NewRand(uint64_t seed) { return RandGen(seed); }

uint64_t newRunSeed() {
  RandGen& gen = processRand();
  const uint64_t high = static_cast<uint64_t>(gen.Intn(int64_t{1} << 32));
  const uint64_t low = static_cast<uint64_t>(gen.Intn(int64_t{1} << 32));
  return (high << 32) | low;
}

uint64_t SeedForDepth(uint64_t runSeed, int64_t depth) {
  return runSeed ^ static_cast<uint64_t>(depth);
}

}  // namespace vorn::game
