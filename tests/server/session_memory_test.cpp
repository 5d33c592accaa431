// The sessions an instance remembers stand in for the database's answer only while that
// answer would still be the same: the same account, not expired, remembered lately.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/session_memory.h"

namespace server {
namespace {

// Remembers sessions and asks for them again with the account, the age limit and the time varied
// one by one, so a wrong answer points to a single condition. Time is passed in as plain seconds,
// so nothing waits. The second test overfills the memory.
TEST(SessionMemoryTest, ARememberedSessionCountsOnlyForItsAccountUntilItExpiresOrGetsOld) {
    constexpr std::int64_t kNow = 1'000'000, kCreated = 999'000;
    SessionMemory memory;
    memory.remember("hash-a", 7, kCreated, kNow);
    struct Case {
        std::string hash;
        std::int64_t userId, validAfter, now;
        bool known;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"hash-a", 7, kCreated - 1, kNow, true, "the session as the database found it"},
        {"hash-a", 8, kCreated - 1, kNow, false, "one account's token writes for no other"},
        {"hash-b", 7, kCreated - 1, kNow, false, "an unknown token always asks the database"},
        {"hash-a", 7, kCreated, kNow, false, "expired: created at the limit is too old, as in the query"},
        {"hash-a", 7, kCreated - 1, kNow + SessionMemory::kRememberSeconds - 1, true, "remembered lately"},
        {"hash-a", 7, kCreated - 1, kNow + SessionMemory::kRememberSeconds, false, "remembered too long ago"},
    };
    // Both limits are exclusive: a session created exactly at `validAfter` is too old, and one
    // remembered exactly `kRememberSeconds` ago no longer counts.
    for (const auto& c : cases) EXPECT_EQ(memory.knows(c.hash, c.userId, c.validAfter, c.now), c.known) << c.why;
}

TEST(SessionMemoryTest, MoreSessionsThanItHoldsKeepTheLatestOne) {
    SessionMemory memory;
    const std::size_t sessions = SessionMemory::kMaxSessions * 2;
    // Twice the capacity forces entries out. Only the last one is checked, so the test does not
    // fix which older ones are dropped.
    for (std::size_t i = 0; i < sessions; ++i) memory.remember("hash-" + std::to_string(i), 7, 10, 100);
    EXPECT_TRUE(memory.knows("hash-" + std::to_string(sessions - 1), 7, 0, 100));
}

}  // namespace
}  // namespace server
