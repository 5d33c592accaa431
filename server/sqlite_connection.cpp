// The SQLite connection. See sqlite_connection.h.
#include "server/sqlite_connection.h"

#include <sqlite3.h>

#include "server/sqlite_checkpointer.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

namespace {

constexpr int kBusyTimeoutMs = 5000;

class SqliteConnection final : public SqlConnection {
public:
    SqliteConnection(const std::string& path, std::shared_ptr<SqliteCheckpointer> checkpointer)
        : checkpointer_(std::move(checkpointer)) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw SqlError("cannot open sqlite database: " + reason);
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        runScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
        if (checkpointer_) checkpointer_->watch(db_);
    }
    ~SqliteConnection() override {
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    SqlDialect dialect() const override { return SqlDialect::Sqlite; }

    SqlResult run(const std::string& sql, const std::vector<SqlParam>& params) override {
        sqlite3_stmt* statement = prepared(sql);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const std::string name = "$" + std::to_string(i + 1);
            const int index = sqlite3_bind_parameter_index(statement, name.c_str());
            if (index == 0) continue;  // the statement does not use this parameter
            int rc;
            if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
                rc = sqlite3_bind_int64(statement, index, *number);
            } else {
                const auto& text = std::get<std::string>(params[i]);
                rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
            if (rc != SQLITE_OK) fail("bind");
        }
        SqlResult result;
        for (;;) {
            const int rc = sqlite3_step(statement);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                sqlite3_reset(statement);
                fail("step");
            }
            SqlRow row;
            const int columns = sqlite3_column_count(statement);
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                    row.emplace_back(std::nullopt);
                } else {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                    row.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
                }
            }
            result.rows.push_back(std::move(row));
        }
        result.affected = sqlite3_changes64(db_);
        sqlite3_reset(statement);
        return result;
    }

    void runScript(const std::string& sql) override {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::string reason = message ? message : "unknown";
            sqlite3_free(message);
            throw SqlError("sqlite: " + reason);
        }
    }

    // The process's write turn first (see sqliteWriteTurn), then SQLite's lock.
    void beginWrite() override {
        writeTurn_ = std::unique_lock(sqliteWriteTurn());
        try {
            run("BEGIN IMMEDIATE", {});
        } catch (...) {
            writeTurn_ = {};
            throw;
        }
    }
    void commit() override { endWrite("COMMIT"); }
    void rollback() override { endWrite("ROLLBACK"); }

private:
    void endWrite(const char* sql) {
        struct Release {
            std::unique_lock<FairMutex>& turn;
            ~Release() { turn = {}; }
        } release{writeTurn_};
        run(sql, {});
    }

    sqlite3_stmt* prepared(const std::string& sql) {
        if (auto found = statements_.find(sql); found != statements_.end()) return found->second;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr) != SQLITE_OK) {
            fail("prepare");
        }
        statements_.emplace(sql, statement);
        return statement;
    }
    [[noreturn]] void fail(const char* step) { throw SqlError(std::string("sqlite ") + step + ": " + sqlite3_errmsg(db_)); }

    std::shared_ptr<SqliteCheckpointer> checkpointer_;  // outlives this connection's hook
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
    std::unique_lock<FairMutex> writeTurn_;
};

}  // namespace

FairMutex& sqliteWriteTurn() {
    static FairMutex shared;
    return shared;
}

std::unique_ptr<SqlConnection> openSqlite(const std::string& path, std::shared_ptr<SqliteCheckpointer> checkpointer) {
    return std::make_unique<SqliteConnection>(path, std::move(checkpointer));
}

}  // namespace server
