#pragma once
#include <cstdint>

namespace bm {

/// The game's one seedable generator. The same seed gives the same sequence on every machine.
class Random {
  public:
    explicit Random(uint32_t seed = 1) { Seed(seed); }
    void Seed(uint32_t seed);
    /// Whole number from lo to hi inclusive, each equally likely (lo when hi < lo).
    int Int(int lo, int hi);
    /// Real in [0, 1).
    double Real();

  private:
    uint64_t Next();
    uint64_t state_ = 0;
};

}  // namespace bm
