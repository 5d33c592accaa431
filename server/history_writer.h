// Group commit for the activity log: every race end and purchase of every player becomes one
// history row, so these writes are the server's busiest.
//
// The requests that arrive while a commit is running queue their rows; when it ends, the
// first of them takes every queued row (its own first) and commits them in one transaction,
// with no thread of its own in between. It then hands the next turn to the first request
// that queued meanwhile and wakes its batch's requests with their own results: each woken
// request wakes up to eight more before it returns (a tree two levels deep for 64 requests,
// so the committing request pays for eight wake-ups, not the whole batch's, and a request
// waits behind two wake-ups at most in a busy second). A request is therefore woken once at most, by whoever
// committed its row or by the request that hands it the next turn; a dedicated writer
// thread cost every request two hand-offs (to the writer and back) and spent about as long
// waking requests as writing their rows. Each wake-up is one futex call on the request's own
// flag, none for a request that has not gone to sleep yet, and no shared state is allocated
// per row.
//
// A request is answered only after its row is committed, as with a transaction of its own,
// but the database sees one commit per batch instead of one per request. A batch that fails
// is written once more with each row behind a savepoint, so a row that cannot be written fails
// alone and the others still commit. This pays on SQLite, where writers take turns anyway; on
// PostgreSQL, whose writers run side by side, each request writes its own row
// (`writeHistoryRow`). A row belongs to its waiting request.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <span>
#include <string>

#include "server/sql.h"

namespace server {

// Adds one history row inside the caller's transaction; false when the user is unknown.
bool writeHistoryRow(SqlConnection& connection, std::int64_t userId, const std::string& event,
                     const std::string& data, std::int64_t now);

class HistoryWriter {
public:
    explicit HistoryWriter(SqlPool& pool) : pool_(pool) {}
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    // False when the user is unknown; throws SqlError when this row could not be committed.
    bool record(std::int64_t userId, const std::string& event, const std::string& data, std::int64_t now);

    static constexpr std::size_t kMaxBatch = 512;
    static constexpr std::size_t kWakeFanOut = 8;

private:
    struct Row {
        std::int64_t userId;
        const std::string& event;
        const std::string& data;
        std::int64_t now;
        std::atomic<std::uint32_t>* answered;  // the waiting thread's flag: set, then woken
        bool recorded = false;
        std::exception_ptr failure;
        bool commitsNext = false;                // woken to commit the queue, not answered yet
        Row* wakesNext[kWakeFanOut] = {};  // this row's request wakes these once answered
    };
    // On the request whose turn it is: commits the queue's first batch (its own row first).
    void commitTurn();
    void commitBatch(std::span<Row*> batch);
    void commitRowByRow(std::span<Row*> batch);

    SqlPool& pool_;
    std::mutex mutex_;
    std::deque<Row*> queue_;
    bool committing_ = false;  // a request is committing; the queue waits for its next turn
};

}  // namespace server
