// The server's protections tested on their own: request framing, the failed-login back-off, the
// hash memory budget, the race-result spacing, the database files' modes and the settings.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "server/database.h"
#include "server/database_files.h"
#include "server/hash_slots.h"
#include "server/login_throttle.h"
#include "server/race_report_gate.h"
#include "server/request_framing.h"
#include "server/server_config.h"

namespace server {
namespace {

// Feeds each guard hand-picked input and compares its answer, mostly through tables whose `why`
// text is printed when a row fails. Times are passed in as values, so waits of minutes are checked
// without sleeping. In the throttle and race-result tables the rows share one object, so a row
// depends on those before it and their order matters. The hash test uses real threads, and the
// file tests work on real files in a scratch folder.
TEST(RequestFramingTest, FindsTheEndOfOneRequestOrRefusesIt) {
    using Kind = RequestFrame::Kind;
    // 39 bytes of header that promise a 5-byte body, so a request built on it is complete at 44
    // bytes, whatever follows.
    const std::string post = "POST /p HTTP/1.1\r\nContent-Length: 5\r\n\r\n";
    struct Case {
        std::string bytes;
        Kind kind;
        std::size_t length;  // Complete: the request's bytes; Refused: the status
        const char* why;
    } cases[] = {
        {"GET / HTTP/1.1\r\nHost: x\r\n", Kind::Incomplete, 0, "no blank line yet"},
        {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", Kind::Complete, 27, "no body"},
        {"GET / HTTP/1.1\nHost: x\n\n", Kind::Complete, 24, "lines ending in LF alone"},
        {post + "abc", Kind::Incomplete, 0, "body not all there"},
        {post + "abcde", Kind::Complete, post.size() + 5, "body complete"},
        {post + "abcdeGET / HTTP/1.1\r\n", Kind::Complete, post.size() + 5, "the next request is not part of this one"},
        {"POST /p HTTP/1.1\r\ncontent-length:   5  \r\n\r\nabcde", Kind::Complete, 48, "name in any case, spaces"},
        {"POST /p HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 5\r\n\r\nabcde", Kind::Complete, 63,
         "the same length twice is one length"},
        {"POST /p HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 7\r\n\r\n", Kind::Refused, 400, "two lengths"},
        {"POST /p HTTP/1.1\r\nContent-Length: 5x\r\n\r\n", Kind::Refused, 400, "not a number"},
        {"POST /p HTTP/1.1\r\nContent-Length: +5\r\n\r\n", Kind::Refused, 400, "a sign"},
        {"POST /p HTTP/1.1\r\nContent-Length: \r\n\r\n", Kind::Refused, 400, "empty"},
        {"POST /p HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", Kind::Refused, 411, "chunked"},
        {"POST /p HTTP/1.1\r\nContent-Length: 99999\r\n\r\n", Kind::Complete, 43,
         "a body above the limit: handed on for its 413 without waiting for it"},
        {"GET / HTTP/1.1\r\nX: " + std::string(200, 'h'), Kind::Refused, 431, "header past the limit, unfinished"},
        {"GET / HTTP/1.1\r\nX: " + std::string(200, 'h') + "\r\n\r\n", Kind::Refused, 431, "header past the limit"},
    };
    for (const auto& c : cases) {
        // The limits are 128 bytes of header and 1024 of body. The rows with 200 `h` characters
        // pass the first; the 99999-byte length passes the second.
        const RequestFrame frame = frameRequest(c.bytes, 128, 1024);
        EXPECT_EQ(frame.kind, c.kind) << c.why;
        // An Incomplete row compares the kind alone, so its 0 is only a filler.
        if (c.kind == Kind::Complete) {
            EXPECT_EQ(frame.length, c.length) << c.why;
        }
        if (c.kind == Kind::Refused) {
            EXPECT_EQ(frame.status, static_cast<int>(c.length)) << c.why;
        }
    }
    // The frame of this request ends after its 43 header bytes. Body bytes that still arrive would
    // be read as the start of another request, so the connection must not be reused. A body that
    // was taken in whole leaves the connection usable.
    EXPECT_TRUE(frameRequest("POST /p HTTP/1.1\r\nContent-Length: 99999\r\n\r\n", 128, 1024).closeAfter);
    EXPECT_FALSE(frameRequest(post + "abcde", 128, 1024).closeAfter);
}

TEST(LoginThrottleTest, WaitsDoubleAfterTheFreeFailuresAndExpireWithTheWindow) {
    using namespace std::chrono_literals;
    LoginThrottle throttle({.freeFailures = 3, .window = 600s, .longestWait = 8s});
    // Built from the clock's epoch instead of the current time, so each run sees the same
    // instants.
    const auto t0 = LoginThrottle::Clock::time_point{} + 1000s;
    // The wait is asked for before the failure is recorded, so the three passes see 0, 1 and 2
    // earlier failures, all within the free ones.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(throttle.waitBeforeAttempt("a", t0), 0s) << "free failure " << i;
        throttle.recordFailure("a", t0);
    }
    struct Step {
        std::chrono::seconds at;  // after t0
        std::chrono::seconds wait;
        bool fails;  // the attempt (when allowed) fails and counts
        const char* why;
    } steps[] = {
        {0s, 1s, false, "fourth attempt right after three failures: 1 s"},
        {1s, 0s, true, "after that second it may try"},
        {1s, 2s, false, "four failures: 2 s after the last"},
        {3s, 0s, true, "tried after 2 s"},
        {4s, 3s, false, "five failures: 4 s after the last (at 3 s), so 3 s to go"},
        {7s, 0s, true, "tried at 7 s"},
        {7s, 8s, false, "six failures would be 8 s"},
        {15s, 0s, true, "tried at 15 s"},
        {15s, 8s, false, "seven failures: capped at the longest wait, 8 s"},
        {700s, 0s, false, "the window has passed: the old failures are forgotten"},
    };
    // A row's failure is recorded after its own check, so it shows first in the next row. From the
    // third failure on the waits are 1, 2, 4 and 8 s; the seventh would give 16 s and is cut to 8
    // s. At 700 s the last failure, at 15 s, is 685 s old and outside the 600 s window. Asking for
    // the wait does not count as a failure.
    for (const auto& step : steps) {
        EXPECT_EQ(throttle.waitBeforeAttempt("a", t0 + step.at), step.wait) << step.why;
        if (step.fails) throttle.recordFailure("a", t0 + step.at);
    }
    EXPECT_EQ(throttle.waitBeforeAttempt("b", t0), 0s) << "another address has its own count";
}

TEST(HashSlotsTest, TheMemoryInFlightNeverPassesTheBudget) {
    HashSlots slots(3, 10);  // a budget of 30 bytes
    // The test keeps its own tally of bytes in use and its highest value, so the limit is not
    // judged by the slots' own peak alone.
    std::atomic<int> inside{0}, most{0};
    std::vector<std::thread> hashes;
    // Six threads ask for 25 bytes and eighteen for 10. Three of the small ones fit in 30 bytes
    // together, but 25 + 10 = 35 does not, so a large one has to run alone.
    for (int i = 0; i < 24; ++i) {
        // Every fourth one asks for 25 bytes: an older, dearer hash that takes most of the budget.
        const std::size_t bytes = i % 4 == 0 ? 25 : 10;
        // `bytes` is copied because it ends with each pass of the loop; the variables taken by
        // reference outlive the threads, which are joined below.
        hashes.emplace_back([&, bytes] {
            // Declared first so that it is released last, after the tally has gone down. If the
            // budget were given back earlier, another thread could add its bytes before this one
            // subtracts, and the tally would pass 30 without a real overrun.
            const HashSlots::Held held(slots, bytes);
            // `fetch_add` returns the value before the addition, so this thread's bytes are added
            // again to get the total that includes it.
            const int now = inside.fetch_add(static_cast<int>(bytes)) + static_cast<int>(bytes);
            int seen = most.load();
            // Raises the maximum without a lock. A failed exchange reloads `seen`, and the loop
            // ends once this value is stored or another thread has stored one at least as high.
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            // Holds the bytes for a while so that the threads overlap.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            inside.fetch_sub(static_cast<int>(bytes));
        });
    }
    for (auto& hash : hashes) hash.join();
    EXPECT_LE(most.load(), 30);
    EXPECT_LE(slots.peakInFlightBytes(), 30u);
    EXPECT_GE(slots.peakInFlightBytes(), 20u) << "hashes did run side by side";

    // One larger than the whole budget takes all of it instead of waiting for ever.
    const HashSlots::Held huge(slots, 1000);
    // The request for 1000 bytes is counted as 30, the whole budget, so the recorded peak stays
    // within it.
    EXPECT_EQ(slots.peakInFlightBytes(), 30u);
}

TEST(RaceReportGateTest, OneRaceResultPerAccountPerSpacing) {
    RaceReportGate gate(10);
    struct Case {
        std::int64_t user, now;
        bool allowed;
        const char* why;
    } cases[] = {
        {7, 1000, true, "first result"},
        {7, 1005, false, "5 s later"},
        {8, 1005, true, "another account"},
        {7, 1009, false, "9 s after the counted one (the refused one does not move it)"},
        {7, 1010, true, "10 s after"},
        {7, 2000, true, "long after, past a sweep"},
    };
    // The spacing runs from the last counted result, and its end is included: 1010 - 1000 = 10 is
    // allowed. Had the refused result at 1005 been counted, 1010 would be only 5 s later and
    // refused.
    for (const auto& c : cases) EXPECT_EQ(gate.allow(c.user, c.now), c.allowed) << c.why;
}

TEST(RaceReportGateTest, NoSpacingCountsEveryResultEvenOneWithAnOlderClock) {
    RaceReportGate gate(0);
    EXPECT_TRUE(gate.allow(7, 1000));
    EXPECT_TRUE(gate.allow(7, 1000)) << "the same second";
    // The difference is -1, which is below even a spacing of 0, so comparing differences alone
    // would refuse this result.
    EXPECT_TRUE(gate.allow(7, 999)) << "a request that read the clock before the last counted one";
}

// Gives each test an empty folder named after the process id, so test programs running at the same
// time do not share files. SetUp also clears what an earlier run with the same id may have left.
class DatabaseFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() / ("gaspol_files_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    static unsigned modeOf(const std::filesystem::path& path) {
        // Zeroed first, so a path that cannot be read gives mode 0 and fails the checks for 0600
        // and 0700.
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 0777;
    }
    std::filesystem::path root_;
};

TEST_F(DatabaseFilesTest, ANewDatabaseAndItsFoldersAreTheServersAlone) {
    const auto path = root_ / "made" / "here" / "server.db";
    const unsigned rootMode = modeOf(root_);
    // With this mask, files created with the common 0666 would come out as 0644, so a 0600 below
    // has to come from the server's code. The mask belongs to the whole process and is therefore
    // put back afterwards.
    const mode_t old = ::umask(022);  // a usual umask would leave the files readable by all
    {
        // The pool must stay open while the modes are checked, because SQLite normally deletes the
        // `-wal` and `-shm` files when the last connection closes.
        auto pool = openDatabase("sqlite:" + path.string(), 1);
        pool->acquire()->runScript("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (1);");
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const std::filesystem::path file = path.string() + suffix;
            ASSERT_TRUE(std::filesystem::exists(file)) << file;
            EXPECT_EQ(modeOf(file), 0600u) << file;
        }
    }
    ::umask(old);
    EXPECT_EQ(modeOf(root_ / "made"), 0700u);
    EXPECT_EQ(modeOf(root_ / "made" / "here"), 0700u);
    EXPECT_EQ(modeOf(root_), rootMode) << "a folder that was there is left alone";
}

TEST_F(DatabaseFilesTest, AFileOpenToOthersIsTightenedWithAWarning) {
    const auto path = root_ / "server.db";
    for (const char* suffix : {"", "-wal"}) {
        // `chmod` sets 0644 exactly, whatever the umask made of the new file.
        std::ofstream(path.string() + suffix).put('\0');
        ::chmod((path.string() + suffix).c_str(), 0644);
    }
    ::testing::internal::CaptureStderr();
    prepareSqliteFiles(path.string());
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(modeOf(path.string() + "-wal"), 0600u);
    EXPECT_NE(warnings.find("was open to other users; made it 0600"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find(path.string()), std::string::npos) << warnings;

    ::testing::internal::CaptureStderr();
    prepareSqliteFiles(path.string());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a tight file gets no warning";
}

TEST(ServerArgumentsTest, DefaultsAreTheSafeOnesAndFlagsChangeThem) {
    const ServerConfig defaults = parseServerArguments({});
    EXPECT_TRUE(defaults.requireToken);
    EXPECT_FALSE(defaults.trustForwardedFor);
    EXPECT_EQ(defaults.passwordCost, PasswordCost::Standard);
    EXPECT_EQ(defaults.raceResultSpacingSeconds, 10);
    EXPECT_GT(defaults.connectionsPerAddress, 0);

    const ServerConfig set = parseServerArguments({"--allow-untokened-writes", "--trust-forwarded-for",
                                                   "--connections-per-address", "0", "--hash-slots", "3",
                                                   "--race-result-spacing", "0", "--password-cost", "interactive"});
    EXPECT_FALSE(set.requireToken);
    EXPECT_TRUE(set.trustForwardedFor);
    // Zero is accepted for the connections per address, whereas zero hash slots are refused below.
    EXPECT_EQ(set.connectionsPerAddress, 0);
    EXPECT_EQ(set.hashSlots, 3);
    EXPECT_EQ(set.raceResultSpacingSeconds, 0);
    EXPECT_EQ(set.passwordCost, PasswordCost::Interactive);
    // Tokens are required by default, so what this adds is that the flag is still accepted instead
    // of throwing.
    EXPECT_TRUE(parseServerArguments({"--require-token"}).requireToken) << "the old flag still starts";
    EXPECT_THROW(parseServerArguments({"--hash-slots", "0"}), std::invalid_argument);
    EXPECT_THROW(parseServerArguments({"--password-cost", "cheap"}), std::invalid_argument);
}

}  // namespace
}  // namespace server
