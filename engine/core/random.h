// The one seedable random generator of the game.
//
// xoshiro256** seeded through splitmix64, with our own range reductions, so the same seed
// gives the same draws on every compiler and standard library (the standard distributions
// are implementation-defined). Every integer draw names whether its upper end is included.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // The generator's whole state, so a recorded run can be restored to the draw it was at
    // (a seed is not enough once earlier screens have drawn). An all-zero state is not one
    // the generator can be in, and is refused.
    using State = std::array<std::uint64_t, 4>;
    State state() const;
    bool restore(const State& state);

    std::uint64_t nextU64();
    // A whole number in [minInclusive, maxInclusive]; the ends may come in either order.
    int intInclusive(int minInclusive, int maxInclusive);
    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int intExclusive(int minInclusive, int maxExclusive);
    float value01();  // [0, 1]
    float floatRange(float minInclusive, float maxInclusive);

private:
    std::uint64_t below(std::uint64_t bound);  // uniform in [0, bound), bound > 0
    std::uint64_t seed_ = 1;
    std::uint64_t state_[4] = {};
};

}  // namespace engine
