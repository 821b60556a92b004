// The 15-bit pseudo-random generator of the Windows C library: the same range
// (0..32767) and the same sequence for the same seed, so that noise and
// shuffles made here equal those made there.
#pragma once

#include <cstdint>

namespace vokarin {

class WinRandom {
  public:
    explicit WinRandom(uint32_t seed = 1) : state_(seed) {}
    void seed(uint32_t seed) { state_ = seed; }
    // Next value, 0..32767: state = state * 214013 + 2531011, bits 16..30.
    int next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }
    static constexpr int kMax = 32767;

  private:
    uint32_t state_;
};

} // namespace vokarin
