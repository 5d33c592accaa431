// The group commit of history rows on SQLite: many requests at once each get their own row's
// result, every row lands once, a row that fails in the middle of a batch fails alone, and a
// failed commit leaves the writer able to commit again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "server/database.h"
#include "server/history_writer.h"
#include "server/schema.h"
#include "server/sqlite_connection.h"

namespace server {
namespace {

class HistoryWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() / ("gaspol-history-writer-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        pool_ = openDatabase("sqlite:" + (root_ / "server.db").string(), 8);
        auto connection = pool_->acquire();
        migrate(*connection);
        for (int i = 1; i <= kAccounts; ++i) {
            connection->run("INSERT INTO accounts (id, email, name, password_hash, created_at) VALUES ($1, $2, $3, 'x', 0)",
                            {std::int64_t{i}, "rider" + std::to_string(i) + "@test.local", "Rider" + std::to_string(i)});
        }
    }
    void TearDown() override {
        pool_.reset();
        std::filesystem::remove_all(root_);
    }
    std::int64_t count(const std::string& sql, std::int64_t userId) {
        return std::stoll(*pool_->acquire()->run(sql, {userId}).rows.at(0).at(0));
    }

    static constexpr int kAccounts = 8;
    std::filesystem::path root_;
    std::unique_ptr<SqlPool> pool_;
};

TEST_F(HistoryWriterTest, ManyRequestsAtOnceEachGetTheirOwnRowsResult) {
    HistoryWriter writer(*pool_);
    constexpr int kThreads = 24;
    constexpr int kPostsEach = 60;
    const std::string race = "race", win = "win", lost = "lost";
    std::atomic<int> wrongAnswers{0};
    std::vector<std::thread> requests;
    for (int t = 0; t < kThreads; ++t) {
        requests.emplace_back([&, t] {
            for (int i = 0; i < kPostsEach; ++i) {
                // Ids 1..kAccounts exist, kAccounts + 1 does not: a batch mixes both.
                const std::int64_t userId = (t + i) % (kAccounts + 1) + 1;
                const bool known = userId <= kAccounts;
                if (writer.record(userId, race, i % 2 == 0 ? win : lost, 1000 + i) != known) ++wrongAnswers;
            }
        });
    }
    for (auto& request : requests) request.join();
    EXPECT_EQ(wrongAnswers.load(), 0);

    // The same ids again, counted the way the threads chose them.
    std::vector<std::int64_t> rows(kAccounts + 2, 0), wins(kAccounts + 2, 0);
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kPostsEach; ++i) {
            const int userId = (t + i) % (kAccounts + 1) + 1;
            ++rows[userId];
            if (i % 2 == 0) ++wins[userId];
        }
    }
    for (std::int64_t id = 1; id <= kAccounts; ++id) {
        EXPECT_EQ(count("SELECT COUNT(*) FROM history WHERE user_id = $1", id), rows[id]) << "rider " << id;
        EXPECT_EQ(count("SELECT wins FROM accounts WHERE id = $1", id), wins[id]) << "rider " << id;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM history WHERE user_id = $1", kAccounts + 1), 0) << "the unknown rider";
}

TEST_F(HistoryWriterTest, AFailedCommitThrowsForItsRowsAndTheNextOneCommits) {
    HistoryWriter writer(*pool_);
    const std::string race = "race", win = "win";
    pool_->acquire()->run("ALTER TABLE history RENAME TO history_away");
    EXPECT_THROW(writer.record(1, race, win, 1), SqlError);
    pool_->acquire()->run("ALTER TABLE history_away RENAME TO history");
    EXPECT_TRUE(writer.record(1, race, win, 2)) << "a failed commit must not leave the writer stuck";
    EXPECT_EQ(count("SELECT COUNT(*) FROM history WHERE user_id = $1", 1), 1);
    EXPECT_EQ(count("SELECT wins FROM accounts WHERE id = $1", 1), 1) << "the failed row was rolled back";
}

TEST_F(HistoryWriterTest, ARowThatFailsMidBatchFailsAloneAndTheRestOfItsBatchCommits) {
    // A row whose data is "boom" cannot be written; the others around it can.
    pool_->acquire()->runScript(
        "CREATE TRIGGER refuse_boom BEFORE INSERT ON history WHEN NEW.data = 'boom' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    HistoryWriter writer(*pool_);
    const std::string race = "race", win = "win", boom = "boom";
    struct Case {
        std::int64_t userId;
        const std::string& data;
        enum Expect : int { Recorded, Unknown, Throws } expect;
        const char* why;
    };
    const std::vector<Case> cases = {
        {1, win, Case::Recorded, "before the failing row"},
        {2, boom, Case::Throws, "the failing row answers with its own error"},
        {3, win, Case::Recorded, "after the failing row: must not be rolled back with it"},
        {kAccounts + 1, win, Case::Unknown, "an unknown rider still answers unknown, not failed"},
        {4, boom, Case::Throws, "a second failing row in the same batch"},
        {5, win, Case::Recorded, "the last row"},
    };

    // Holding the write turn keeps the first request's commit waiting while the others queue
    // up, so they reach the database as the next batch.
    std::vector<std::thread> requests;
    std::vector<int> outcomes(cases.size(), -1);
    {
        std::unique_lock turn(sqliteWriteTurn());
        for (std::size_t i = 0; i < cases.size(); ++i) {
            requests.emplace_back([&, i] {
                try {
                    outcomes[i] = writer.record(cases[i].userId, race, cases[i].data, 10) ? Case::Recorded : Case::Unknown;
                } catch (const SqlError&) {
                    outcomes[i] = Case::Throws;
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    for (auto& request : requests) request.join();

    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(outcomes[i], cases[i].expect) << "rider " << cases[i].userId << ": " << cases[i].why;
        if (cases[i].userId > kAccounts) continue;
        const std::int64_t landed = cases[i].expect == Case::Recorded ? 1 : 0;
        EXPECT_EQ(count("SELECT COUNT(*) FROM history WHERE user_id = $1", cases[i].userId), landed) << cases[i].why;
        EXPECT_EQ(count("SELECT wins FROM accounts WHERE id = $1", cases[i].userId), landed) << cases[i].why;
    }
    EXPECT_TRUE(writer.record(6, race, win, 11)) << "the writer commits again after a batch with failures";
}

// A post whose commit must wait for another one does not wait with it: submit returns at
// once, and the thread that commits the queue tells the post its outcome, once.
TEST_F(HistoryWriterTest, APostQueuedBehindARunningCommitIsToldByTheThreadThatCommitsIt) {
    struct CountingPost final : HistoryWriter::Post {
        void committed(HistoryWriter::Outcome result, const std::exception_ptr&) override {
            std::lock_guard lock(mutex);
            outcome = result;
            toldOn = std::this_thread::get_id();
            ++told;
        }
        std::mutex mutex;
        HistoryWriter::Outcome outcome = HistoryWriter::Outcome::Failed;
        std::thread::id toldOn;
        int told = 0;
    };
    HistoryWriter writer(*pool_);
    CountingPost first, queued, unknown;
    first.userId = 1;
    queued.userId = 2;
    unknown.userId = kAccounts + 1;
    for (CountingPost* post : {&first, &queued, &unknown}) {
        post->event = "race";
        post->data = "win";
    }
    std::thread committer;
    {
        // The first post's commit waits for the write turn, so the others find it running.
        std::unique_lock turn(sqliteWriteTurn());
        committer = std::thread([&] { writer.submit(first); });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        writer.submit(queued);
        writer.submit(unknown);
        std::lock_guard lock(queued.mutex);
        EXPECT_EQ(queued.told, 0) << "submit returned before the row could be committed";
    }
    const auto committerId = committer.get_id();
    committer.join();
    for (CountingPost* post : {&first, &queued, &unknown}) {
        EXPECT_EQ(post->told, 1) << "rider " << post->userId;
        EXPECT_EQ(post->toldOn, committerId) << "rider " << post->userId << " was told by the committing thread";
    }
    EXPECT_EQ(first.outcome, HistoryWriter::Outcome::Recorded);
    EXPECT_EQ(queued.outcome, HistoryWriter::Outcome::Recorded);
    EXPECT_EQ(unknown.outcome, HistoryWriter::Outcome::UnknownUser);
    EXPECT_EQ(count("SELECT COUNT(*) FROM history WHERE user_id = $1", 2), 1);
}

}  // namespace
}  // namespace server
