/*
 * Draws by multiply and shift, so the state's high bits decide the result.
 */
#include "TRandom.h"

int TRandom::Random(int range) {
  m_seed = m_seed * 134775813u + 1u;  // unsigned arithmetic wraps mod 2^32
  if (range <= 0) return 0;
  return static_cast<int>(
      (static_cast<std::uint64_t>(m_seed) * static_cast<std::uint32_t>(range)) >> 32);
}
