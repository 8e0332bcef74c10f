// One hash mixer for the platform's keyed caches: a seed from a 64-bit id,
// words folded in one at a time, and a finishing multiply that spreads
// every input bit over the whole result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qv {

constexpr uint64_t hashSeed(uint64_t id) { return id * 0x9E3779B97F4A7C15ull; }

constexpr uint64_t hashMix(uint64_t h, uint64_t word) { return (h ^ word) * 0x100000001B3ull + (h >> 29); }

inline uint64_t hashMix(uint64_t h, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return hashMix(h, bits);
}

constexpr size_t hashFinish(uint64_t h) {
  h *= 0xBF58476D1CE4E5B9ull;
  return size_t(h ^ (h >> 31));
}

}  // namespace qv
