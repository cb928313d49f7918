#include "platform/Random.h"

#include <limits>

namespace bm {

// SplitMix64: a 64-bit counter run through a fixed mixing function. Only integer arithmetic on
// fixed-width types, so every machine produces the same sequence for a seed.
void Random::Seed(uint32_t seed) { state_ = 0x6A09E667F3BCC908ULL ^ static_cast<uint64_t>(seed); }

uint64_t Random::Next() {
    state_ += 0x9E3779B97F4A7C15ULL;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int Random::Int(int lo, int hi) {
    if (hi <= lo) return lo;
    uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(hi) - static_cast<int64_t>(lo)) + 1;
    // Reject the uneven top slice so every value is equally likely.
    uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % range;
    uint64_t r;
    do {
        r = Next();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(r % range));
}

double Random::Real() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

}  // namespace bm
