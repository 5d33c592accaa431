// The background checkpoints of the SQLite log: pages reach the database file while a writer
// keeps writing, the log restarts instead of growing with every write, and nothing is lost.
#include "server/sqlite_checkpointer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "server/sql.h"
#include "server/sqlite_connection.h"

namespace server {
namespace {

constexpr std::uintmax_t kFrameBytes = 4096 + 24;  // a page and its frame header

class SqliteCheckpointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("gaspol_checkpoints_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "game.db").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::uintmax_t logBytes() const { return std::filesystem::file_size(path_ + "-wal"); }

    // `transactions` commits of ten rows of 3.5 KB each: about ten pages a commit.
    static void writeRows(SqlConnection& connection, int transactions) {
        const std::string payload(3500, 'x');
        for (int t = 0; t < transactions; ++t) {
            inWriteTransaction(connection, [&] {
                for (int r = 0; r < 10; ++r) connection.run("INSERT INTO rows (payload) VALUES ($1)", {payload});
            });
        }
    }

    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(SqliteCheckpointerTest, KeepsTheLogShortUnderAWriterThatNeverPauses) {
    const CheckpointLimits limits{100, 400};
    auto checkpointer = std::make_shared<SqliteCheckpointer>(path_, limits);
    auto connection = openSqlite(path_, checkpointer);
    connection->runScript("CREATE TABLE rows (id INTEGER PRIMARY KEY, payload TEXT NOT NULL);");

    constexpr int kTransactions = 1600;  // about 16000 pages written
    writeRows(*connection, kTransactions);

    EXPECT_GT(checkpointer->restartsRun(), 0u);
    // Without restarts the log would hold every page written; it is reused from its start.
    EXPECT_LT(logBytes(), 8000 * kFrameBytes);
    EXPECT_GT(std::filesystem::file_size(path_), 1000 * kFrameBytes) << "pages were copied into the database file";

    auto reader = openSqlite(path_);
    EXPECT_EQ(reader->run("SELECT COUNT(*) FROM rows").rows.at(0).at(0), std::to_string(kTransactions * 10));
    EXPECT_EQ(reader->run("PRAGMA integrity_check").rows.at(0).at(0), "ok");
}

TEST_F(SqliteCheckpointerTest, CopiesTheLogOnItsOwnThreadAfterTheWritesStop) {
    auto checkpointer = std::make_shared<SqliteCheckpointer>(path_, CheckpointLimits{100, 100000});
    auto connection = openSqlite(path_, checkpointer);
    connection->runScript("CREATE TABLE rows (id INTEGER PRIMARY KEY, payload TEXT NOT NULL);");
    const auto databaseBefore = std::filesystem::file_size(path_);

    writeRows(*connection, 30);  // about 300 pages; no commit checkpoints by itself

    // At most the last checkpoint step (100 pages) stays behind in the log. The count goes up
    // when a checkpoint has returned, a moment after its pages are in the file.
    const auto copied = [&] { return std::filesystem::file_size(path_) >= databaseBefore + 150 * 4096; };
    const auto done = [&] { return copied() && checkpointer->checkpointsRun() > 0; };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(copied());
    EXPECT_GT(checkpointer->checkpointsRun(), 0u);
}

TEST_F(SqliteCheckpointerTest, ARestartBlockedByAReaderLosesNothingAndIsTriedAgain) {
    auto checkpointer = std::make_shared<SqliteCheckpointer>(path_, CheckpointLimits{100, 300});
    auto connection = openSqlite(path_, checkpointer);
    connection->runScript("CREATE TABLE rows (id INTEGER PRIMARY KEY, payload TEXT NOT NULL);");

    // A reader holding an old snapshot keeps the log from being copied past it or restarted.
    auto reader = openSqlite(path_);
    reader->runScript("BEGIN; SELECT COUNT(*) FROM rows;");
    writeRows(*connection, 60);
    EXPECT_EQ(reader->run("SELECT COUNT(*) FROM rows").rows.at(0).at(0), "0") << "the reader's snapshot holds";
    reader->runScript("COMMIT;");

    const auto restartsWithTheReader = checkpointer->restartsRun();
    writeRows(*connection, 400);
    EXPECT_GT(checkpointer->restartsRun(), restartsWithTheReader) << "the log restarted once the reader had gone";
    EXPECT_EQ(reader->run("SELECT COUNT(*) FROM rows").rows.at(0).at(0), std::to_string(460 * 10));
}

}  // namespace
}  // namespace server
