// A small deterministic generator, so every run writes the same drive.
#pragma once
#include <cstdint>

class DemoRandom {
public:
    explicit DemoRandom(uint64_t seed) : state_(seed ? seed : 1) {}
    // Uniform in [0, 1).
    double Uniform() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<double>((state_ * 2685821657736338717ull) >> 11) * (1.0 / 9007199254740992.0);
    }
    // Uniform in [-1, 1).
    double Signed() { return Uniform() * 2.0 - 1.0; }

private:
    uint64_t state_;
};
