#pragma once
#include <cstdint>

// The program's random generator: a 32-bit state, 0 at start, advanced on every draw
// as state = state * 134775813 + 1 (mod 2^32); a draw below `range` is
// (state * range) >> 32 on 64 bits. Never seeded by the program, so the sequence after
// start-up is always the same (below 10: 0, 0, 8, 2, 2, 6, 3, 1, 3, 4, 0, 4, ...).
class TRandom {
public:
  TRandom() = default;
  explicit TRandom(std::uint32_t seed) : m_seed(seed) {}

  // A number from 0 to range - 1; 0 when range is 0 or less (the state still moves
  // on, so a caller's mistake does not change the later draws' order).
  int Random(int range);

  std::uint32_t Seed() const { return m_seed; }
  void SetSeed(std::uint32_t seed) { m_seed = seed; }

private:
  std::uint32_t m_seed = 0;
};
