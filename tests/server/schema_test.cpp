// Upgrading an existing SQLite database: the history table's rebuild keeps every row, its
// id and its columns, and the next row still takes the largest id plus one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "server/history_writer.h"
#include "server/schema.h"
#include "server/sqlite_connection.h"

namespace server {
namespace {

class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() / ("gaspol-schema-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        connection_ = openSqlite((root_ / "server.db").string());
    }
    void TearDown() override {
        connection_.reset();
        std::filesystem::remove_all(root_);
    }
    std::string one(const std::string& sql) {
        const auto rows = connection_->run(sql).rows;
        return rows.empty() || !rows[0][0] ? "(none)" : *rows[0][0];
    }

    std::filesystem::path root_;
    std::unique_ptr<SqlConnection> connection_;
};

TEST_F(SchemaTest, HistoryRowsSurviveTheRebuildWithTheirIdsAndTheNextIdFollowsTheLargest) {
    ASSERT_EQ(migrate(*connection_, 2), 2);
    connection_->run("INSERT INTO accounts (email, name, password_hash, created_at) VALUES ('a@b.c', 'Rider', 'x', 0)");
    const std::int64_t rider = std::stoll(one("SELECT id FROM accounts"));
    for (std::int64_t at = 100; at < 103; ++at) ASSERT_TRUE(writeHistoryRow(*connection_, rider, "race", "win", at));
    // A gap the old counter had already passed: ids are kept as they were, not renumbered.
    connection_->run("UPDATE history SET id = 7 WHERE created_at = 102");
    const std::string before = one("SELECT group_concat(id || ':' || user_id || ':' || event || ':' || data || ':' || "
                                   "created_at, ',') FROM (SELECT * FROM history ORDER BY id)");

    EXPECT_EQ(migrate(*connection_), 3);

    EXPECT_EQ(one("SELECT group_concat(id || ':' || user_id || ':' || event || ':' || data || ':' || created_at, ',') "
                  "FROM (SELECT * FROM history ORDER BY id)"),
              before);
    EXPECT_EQ(one("SELECT count(*) FROM sqlite_sequence WHERE name = 'history'"), "0");
    EXPECT_EQ(one("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'history_races'"), "1");
    ASSERT_TRUE(writeHistoryRow(*connection_, rider, "race", "lose", 103));
    EXPECT_EQ(one("SELECT id FROM history WHERE created_at = 103"), "8");
    EXPECT_EQ(one("SELECT wins FROM accounts"), "3") << "the rows written before the rebuild still counted";
    // A row for a rider the database does not know is still refused.
    EXPECT_FALSE(writeHistoryRow(*connection_, rider + 1, "race", "win", 104));
    EXPECT_EQ(migrate(*connection_), 3) << "a second start applies nothing again";
}

}  // namespace
}  // namespace server
