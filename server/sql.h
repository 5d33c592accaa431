// The storage seam of the game server: one SQL connection, whatever the database behind it.
//
// Statements are written once, in the dialect both databases accept, with numbered
// placeholders ($1, $2, ...). Values only ever travel as bound parameters, never inside the
// statement text. A connection belongs to one thread at a time (the pool hands it out); the
// pool owns every connection it opened.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace server {

enum class SqlDialect { Sqlite, Postgres };

using SqlParam = std::variant<std::int64_t, std::string>;
using SqlRow = std::vector<std::optional<std::string>>;

struct SqlResult {
    std::vector<SqlRow> rows;
    std::int64_t affected = 0;  // rows changed by an INSERT, UPDATE or DELETE
};

class SqlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual SqlDialect dialect() const = 0;
    // One statement with bound parameters.
    virtual SqlResult run(const std::string& sql, const std::vector<SqlParam>& params = {}) = 0;
    // Several statements without parameters (schema changes only).
    virtual void runScript(const std::string& sql) = 0;
    // Starts a transaction that will write (SQLite takes the write lock at once, so two
    // writers never deadlock on the upgrade).
    virtual void beginWrite() = 0;
    virtual void commit() { run("COMMIT"); }
    virtual void rollback() { run("ROLLBACK"); }
};

// Runs `work` inside a write transaction: committed when it returns, rolled back when it throws.
template <typename Work>
auto inWriteTransaction(SqlConnection& connection, Work&& work) {
    connection.beginWrite();
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            connection.commit();
        } else {
            auto result = work();
            connection.commit();
            return result;
        }
    } catch (...) {
        try {
            connection.rollback();
        } catch (...) {
        }
        throw;
    }
}

// A fixed-size pool of connections opened on demand by `open`.
class SqlPool {
public:
    using Opener = std::function<std::unique_ptr<SqlConnection>()>;
    SqlPool(Opener open, std::size_t capacity);

    class Lease {
    public:
        Lease(SqlPool& pool, std::unique_ptr<SqlConnection> connection)
            : pool_(&pool), connection_(std::move(connection)) {}
        Lease(Lease&& other) noexcept = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        SqlConnection& operator*() const { return *connection_; }
        SqlConnection* operator->() const { return connection_.get(); }
        // A connection that failed mid-exchange is closed instead of going back to the pool.
        void discard() { discarded_ = true; }

    private:
        SqlPool* pool_;
        std::unique_ptr<SqlConnection> connection_;
        bool discarded_ = false;
    };

    Lease acquire();
    SqlDialect dialect();

private:
    void giveBack(std::unique_ptr<SqlConnection> connection, bool discarded);

    Opener open_;
    std::size_t capacity_;
    std::size_t opened_ = 0;
    std::optional<SqlDialect> dialect_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<SqlConnection>> idle_;
};

}  // namespace server
