// The seedable generator. See random.h.
#include "engine/core/random.h"

#include <utility>

namespace engine {

namespace {
// Generates reproducible random numbers from four 64-bit words of state. reseed() spreads one seed
// over the words with splitmix64(), and nextU64() steps them as xoshiro256** does. The integer and
// float draws all go through nextU64(), so the same seed and the same order of calls with the same
// arguments give the same results.
std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::reseed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    for (auto& word : state_) word = splitmix64(x);
}

Random::State Random::state() const { return {state_[0], state_[1], state_[2], state_[3]}; }

// An all-zero state is refused because shifts, rotations and exclusive-ors would keep it zero
// forever. On refusal the current state stays as it was; seed_ is not touched either way.
bool Random::restore(const State& state) {
    if (state[0] == 0 && state[1] == 0 && state[2] == 0 && state[3] == 0) return false;
    for (std::size_t i = 0; i < state.size(); ++i) state_[i] = state[i];
    return true;
}

std::uint64_t Random::nextU64() {
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    // Taken before state_[1] changes; the updates below depend on their order, as each reads words
    // already changed.
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

// `bound` must be at least 1, since the remainder by zero is undefined. With 4-bit draws and a
// bound of 6, the limit would be 15 - 3 = 12: 0 to 11 give each remainder twice, and 12 to 15 are
// drawn again.
std::uint64_t Random::below(std::uint64_t bound) {
    // Rejection keeps the draw unbiased: discard the top sliver that does not divide evenly.
    const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % bound);
    std::uint64_t draw;
    do {
        draw = nextU64();
    } while (draw >= limit);
    return draw % bound;
}

int Random::intInclusive(int minInclusive, int maxInclusive) {
    if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
    // Widened before subtracting, as the full int range spans 2^32 values. For -2 to 3 the span is
    // 6.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxInclusive) - minInclusive) + 1;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(below(span)));
}

int Random::intExclusive(int minInclusive, int maxExclusive) {
    // An empty range uses no draw, so the sequence does not move.
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(below(span)));
}

float Random::value01() {
    // 24 random bits over 2^24 - 1 reaches both 0 and 1.
    return static_cast<float>(nextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::floatRange(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value01();
}

}  // namespace engine
