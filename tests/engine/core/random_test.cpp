// The seedable generator: reproducible from its seed, integer draws that honour both ends.
#include <climits>
#include <set>

#include "engine/core/random.h"
#include "tests/engine/core/core_test_support.h"

namespace coretest {
namespace {

using engine::Random;

// Checks that draws follow from the seed alone, stay within the range asked for and come close to
// or reach its ends. The tests of the generator itself use fixed seeds, so a failure repeats on
// the next run. Range rows share one parameterised test that collects its draws in a set and
// compares the smallest and largest with the row. The last two tests cover `gameRandom`, which
// depends on a live `World`.
constexpr int kDraws = 10000;

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    Random a(2024);
    Random b(2024);
    Random other(2025);
    int differences = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t x = a.nextU64();
        ASSERT_EQ(x, b.nextU64()) << "draw " << i;
        if (x != other.nextU64()) ++differences;
    }
    EXPECT_GT(differences, 990) << "a neighbouring seed gives another sequence";

    // By now `a` has made 1000 draws; reseeding must leave no trace of them, so it is compared
    // with a new generator.
    a.reseed(2024);
    Random fresh(2024);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.intInclusive(1, 6), fresh.intInclusive(1, 6));
    EXPECT_EQ(a.seed(), 2024u);
}

// Pinned draws for seed 42 (xoshiro256** seeded by splitmix64, worked out independently of this
// code). A change here changes every seeded run: replays, ghosts and pinned race results.
TEST(RandomTest, SeedFortyTwoIsPinned) {
    Random random(42);
    EXPECT_EQ(random.nextU64(), 0x15780b2e0c2ec716ULL);
    EXPECT_EQ(random.nextU64(), 0x6104d9866d113a7eULL);
    // A separate generator, so the dice start from the first draw again. That draw is
    // 1546998764402558742 in decimal; its remainder by 100 is 42, and adding the low end 1 gives
    // 43.
    Random dice(42);
    const int expected[] = {43, 3, 10, 94, 77};
    for (int value : expected) EXPECT_EQ(dice.intInclusive(1, 100), value);
}

struct RangeCase {
    const char* what;
    int low;
    int high;
    bool inclusive;
    // Kept apart from `low` and `high` because reversed or empty ranges yield other ends than
    // those passed in.
    int expectedMin;
    int expectedMax;
    // GoogleTest finds this by argument-dependent lookup and prints the row's text instead of its
    // raw bytes.
    friend void PrintTo(const RangeCase& row, std::ostream* out) { *out << row.what; }
};

class RandomRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RandomRangeTest, ReachesBothEndsAndNeverPassesThem) {
    const RangeCase& c = GetParam();
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i) {
        seen.insert(c.inclusive ? random.intInclusive(c.low, c.high) : random.intExclusive(c.low, c.high));
    }
    EXPECT_EQ(*seen.begin(), c.expectedMin) << c.what;
    EXPECT_EQ(*seen.rbegin(), c.expectedMax) << c.what;
    // Subtracts in `long long` so that a wide row could not overflow `int`. The full count is
    // asked for small spans, where 10000 draws leave no value out.
    if (static_cast<long long>(c.expectedMax) - c.expectedMin < 100) {
        EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(c.expectedMax) - c.expectedMin + 1)
            << c.what << ": every value between is drawn";
    }
}

// Reversed ends are swapped for inclusive draws, while an exclusive draw with high at or below low
// returns low: 4, 1 gives 4.
INSTANTIATE_TEST_SUITE_P(
    Table, RandomRangeTest,
    ::testing::Values(RangeCase{"inclusive 1..3", 1, 3, true, 1, 3},
                      RangeCase{"inclusive with the ends given high first", 3, 1, true, 1, 3},
                      RangeCase{"inclusive across zero", -2, 2, true, -2, 2},
                      RangeCase{"inclusive single value", 5, 5, true, 5, 5},
                      RangeCase{"exclusive 0..3 never gives 3", 0, 3, false, 0, 2},
                      RangeCase{"exclusive empty range gives its low end", 4, 4, false, 4, 4},
                      RangeCase{"exclusive reversed range gives its low end", 4, 1, false, 4, 4}),
    [](const auto& row) { return "Row" + std::to_string(row.index); });

TEST(RandomTest, WholeIntRangeDoesNotOverflow) {
    Random random(3);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 200; ++i) {
        // This range holds 2^32 values, one more than 32 unsigned bits can count, and its width
        // overflows `int`.
        const int value = random.intInclusive(INT_MIN, INT_MAX);
        negative |= value < 0;
        positive |= value > 0;
    }
    EXPECT_TRUE(negative && positive);
    Random exclusive(3);
    for (int i = 0; i < 200; ++i) EXPECT_LT(exclusive.intExclusive(INT_MIN, INT_MAX), INT_MAX);
}

TEST(RandomTest, FloatDrawsStayInRange) {
    Random random(11);
    // Both start at the opposite end, so the first draw replaces them.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < kDraws; ++i) {
        const float value = random.value01();
        ASSERT_GE(value, 0.0f);
        // 1.0 itself is allowed.
        ASSERT_LE(value, 1.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        const float ranged = random.floatRange(-2.0f, 3.0f);
        ASSERT_GE(ranged, -2.0f);
        ASSERT_LE(ranged, 3.0f);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

TEST(RandomTest, GameRandomIsTheCurrentWorldsGenerator) {
    engine::World world;
    world.random().reseed(42);
    // Comparing addresses proves that it is the same generator and not a copy with an equal state.
    EXPECT_EQ(&engine::gameRandom(), &world.random());
    EXPECT_EQ(engine::gameRandom().nextU64(), 0x15780b2e0c2ec716ULL);
}

TEST(RandomTest, GameRandomWithoutAWorldThrows) {
    { engine::World ended; }
    // The world above has already ended with its block, so this also covers a world that existed
    // and is gone.
    EXPECT_THROW(engine::gameRandom(), std::logic_error);
}

}  // namespace
}  // namespace coretest
