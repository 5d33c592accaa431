// The SQLite connection. See sqlite_connection.h.
#include "server/sqlite_connection.h"

#include <sqlite3.h>

#include "server/sqlite_checkpointer.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace server {

namespace {

// Runs SQL on one SQLite handle. A statement's text is compiled on first use and kept until the
// connection closes; a run then resets it, binds the parameters by number, steps through it and
// copies every value out as text. A write transaction also holds the process-wide turn from
// `beginWrite` until `commit` or `rollback`, so those calls must come in pairs on the thread that
// has the connection.
constexpr int kBusyTimeoutMs = 5000;

class SqliteConnection final : public SqlConnection {
public:
    SqliteConnection(const std::string& path, std::shared_ptr<SqliteCheckpointer> checkpointer)
        : checkpointer_(std::move(checkpointer)) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails. The message belongs to
            // that handle, so it is copied before the close.
            std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw SqlError("cannot open sqlite database: " + reason);
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        runScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
        // A connection has room for one log hook, and SQLite's automatic checkpoint uses it too.
        // Setting ours therefore turns that one off; without a checkpointer it stays on.
        if (checkpointer_) checkpointer_->watch(db_);
    }
    ~SqliteConnection() override {
        // Statements go first: `sqlite3_close` refuses to close a handle that still has some.
        for (auto& [sql, entry] : statements_) sqlite3_finalize(entry.statement);
        sqlite3_close(db_);
    }

    SqlDialect dialect() const override { return SqlDialect::Sqlite; }

    SqlResult run(const std::string& sql, const std::vector<SqlParam>& params) override {
        const Prepared& found = prepared(sql);
        sqlite3_stmt* statement = found.statement;
        // A cached statement may have been left midway by an earlier run, and SQLite rejects
        // binding to one in progress. Resetting keeps the old bindings, so they are cleared too; a
        // parameter the caller leaves out is then NULL.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int index = i < found.slots.size() ? found.slots[i] : 0;
            if (index == 0) continue;  // the statement does not use this parameter
            int rc;
            if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
                rc = sqlite3_bind_int64(statement, index, *number);
            } else {
                const auto& text = std::get<std::string>(params[i]);
                // Bound without a copy: the text outlives the statement's run.
                rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
            if (rc != SQLITE_OK) fail("bind");
        }
        SqlResult result;
        for (;;) {
            const int rc = sqlite3_step(statement);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                // The reset ends the failed run and its locks; SQLite keeps the error, so `fail`
                // can still read the message.
                sqlite3_reset(statement);
                fail("step");
            }
            SqlRow row;
            const int columns = sqlite3_column_count(statement);
            row.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                    row.emplace_back(std::nullopt);
                } else {
                    // Text is asked for before the byte count, because the call may convert the
                    // value: the integer 42 becomes "42" with 2 bytes. Using the count keeps text
                    // with zero bytes whole.
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                    row.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
                }
            }
            result.rows.push_back(std::move(row));
        }
        // SQLite leaves this count alone for other statements, so after a SELECT it still tells of
        // an earlier change.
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
            // `inWriteTransaction` calls `beginWrite` outside its try block, so no rollback
            // follows a failure here and the turn must be given up now.
            writeTurn_ = {};
            throw;
        }
    }
    void commit() override { endWrite("COMMIT"); }
    void rollback() override { endWrite("ROLLBACK"); }

private:
    // The turn is released after the statement has run, even when it throws. If COMMIT fails, the
    // rollback that follows finds the lock already empty, and clearing it again does nothing.
    void endWrite(const char* sql) {
        struct Release {
            std::unique_lock<FairMutex>& turn;
            ~Release() { turn = {}; }
        } release{writeTurn_};
        run(sql, {});
    }

    // A statement compiled once, with the SQLite slot of each of its numbered parameters
    // ($1 is slots[0]; 0 where the statement does not use it), so a run binds by number.
    struct Prepared {
        sqlite3_stmt* statement = nullptr;
        std::vector<int> slots;
    };

    // The returned reference stays valid while other statements are added, since the map never
    // moves its elements and nothing erases them.
    const Prepared& prepared(const std::string& sql) {
        if (auto found = statements_.find(sql); found != statements_.end()) return found->second;
        Prepared entry;
        if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                               &entry.statement, nullptr) != SQLITE_OK) {
            fail("prepare");
        }
        // SQLite numbers slots by first appearance, not by the digits in the name. For "$3 ... $1"
        // slot 1 is $3 and slot 2 is $1, which gives slots {2, 0, 1}, and `run` skips the second
        // parameter.
        for (int slot = 1; slot <= sqlite3_bind_parameter_count(entry.statement); ++slot) {
            const char* name = sqlite3_bind_parameter_name(entry.statement, slot);
            if (!name || name[0] != '$') continue;
            const int number = std::atoi(name + 1);
            if (number < 1) continue;
            if (entry.slots.size() < static_cast<std::size_t>(number)) entry.slots.resize(static_cast<std::size_t>(number), 0);
            entry.slots[static_cast<std::size_t>(number) - 1] = slot;
        }
        return statements_.emplace(sql, std::move(entry)).first->second;
    }
    [[noreturn]] void fail(const char* step) { throw SqlError(std::string("sqlite ") + step + ": " + sqlite3_errmsg(db_)); }

    std::shared_ptr<SqliteCheckpointer> checkpointer_;  // outlives this connection's hook
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, Prepared> statements_;
    std::unique_lock<FairMutex> writeTurn_;
};

}  // namespace

FairMutex& sqliteWriteTurn() {
    // Created on first use and shared by all connections of the process, whichever file they
    // opened.
    static FairMutex shared;
    return shared;
}

std::unique_ptr<SqlConnection> openSqlite(const std::string& path, std::shared_ptr<SqliteCheckpointer> checkpointer) {
    return std::make_unique<SqliteConnection>(path, std::move(checkpointer));
}

}  // namespace server
