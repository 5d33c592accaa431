// Group commit for the activity log: every race end and purchase of every player becomes one
// history row, so these writes are the server's busiest.
//
// Request threads hand their row to one writer thread and wait; the writer takes every row
// that queued up meanwhile and commits them in one transaction, then wakes each waiting
// request alone with its own result (one futex wake each, no shared state allocated per
// row). A request is answered only after its row is committed, as with a transaction of its
// own, but the database sees one commit per batch instead of one per request. A batch that
// fails is written once more with each row behind a savepoint, so a row that cannot be
// written fails alone and the others still commit. This pays on SQLite, where writers take
// turns anyway; on PostgreSQL, whose writers run side by side, each request writes its own row
// (`writeHistoryRow`). The writer owns its thread; a row's waiting request owns the row.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "server/sql.h"

namespace server {

// Adds one history row inside the caller's transaction; false when the user is unknown.
bool writeHistoryRow(SqlConnection& connection, std::int64_t userId, const std::string& event,
                     const std::string& data, std::int64_t now);

class HistoryWriter {
public:
    explicit HistoryWriter(SqlPool& pool);
    ~HistoryWriter();  // commits what is queued, then stops
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    // False when the user is unknown; throws SqlError when this row could not be committed.
    bool record(std::int64_t userId, const std::string& event, const std::string& data, std::int64_t now);

    static constexpr std::size_t kMaxBatch = 512;

private:
    struct Row {
        std::int64_t userId;
        const std::string& event;
        const std::string& data;
        std::int64_t now;
        bool recorded = false;
        std::exception_ptr failure;
        std::atomic<std::uint32_t>* answered;  // the waiting thread's flag: set, then woken
    };
    void writeBatches();
    void commitBatch(std::span<Row*> batch);
    void commitRowByRow(std::span<Row*> batch);

    SqlPool& pool_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Row*> queue_;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace server
