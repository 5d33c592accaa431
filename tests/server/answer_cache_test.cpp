// The rankings answer cache: reuse within its time limit, recompute after this instance's
// own writes, never reuse with a limit of 0.
#include "server/answer_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace server {
namespace {

TEST(AnswerCacheTest, ReusesUntilInvalidatedAndNeverWithoutATimeLimit) {
    int computed = 0;
    auto compute = [&] { return "answer " + std::to_string(++computed); };

    AnswerCache hour(std::chrono::hours(1));
    EXPECT_EQ(hour.get(compute), "answer 1");
    EXPECT_EQ(hour.get(compute), "answer 1") << "fresh: reused";
    hour.invalidate();
    EXPECT_EQ(hour.get(compute), "answer 2") << "a write of this instance drops it";
    EXPECT_EQ(hour.get(compute), "answer 2");

    AnswerCache never(std::chrono::milliseconds(0));
    EXPECT_EQ(never.get(compute), "answer 3");
    EXPECT_EQ(never.get(compute), "answer 4");
}

TEST(AnswerCacheTest, AnInvalidationDuringAComputeIsNotUndone) {
    AnswerCache cache(std::chrono::hours(1));
    int computed = 0;
    // The first compute is overtaken by a write: its (older) answer must not be kept.
    EXPECT_EQ(cache.get([&] {
        cache.invalidate();
        return "before the write " + std::to_string(++computed);
    }),
              "before the write 1");
    EXPECT_EQ(cache.get([&] { return "after the write " + std::to_string(++computed); }), "after the write 2");
}

}  // namespace
}  // namespace server
