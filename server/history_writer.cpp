// Group commit of history rows. See history_writer.h.
#include "server/history_writer.h"

#include <vector>

namespace server {

namespace {

// Each request thread waits on a flag of its own that outlives any one request, so the
// writer may still be waking it while the request has already returned.
std::atomic<std::uint32_t>& answeredFlag() {
    thread_local std::atomic<std::uint32_t> answered{0};
    return answered;
}

void wake(std::atomic<std::uint32_t>& answered) {
    answered.store(1, std::memory_order_release);
    answered.notify_one();
}

}  // namespace

bool writeHistoryRow(SqlConnection& connection, std::int64_t userId, const std::string& event,
                     const std::string& data, std::int64_t now) {
    const auto inserted = connection
                              .run("INSERT INTO history (user_id, event, data, created_at) "
                                   "SELECT id, CAST($2 AS TEXT), CAST($3 AS TEXT), CAST($4 AS BIGINT) "
                                   "FROM accounts WHERE id = $1",
                                   {userId, event, data, now})
                              .affected;
    if (inserted == 0) return false;
    if (event == "race" && data == "win") connection.run("UPDATE accounts SET wins = wins + 1 WHERE id = $1", {userId});
    return true;
}

HistoryWriter::HistoryWriter(SqlPool& pool) : pool_(pool), writer_([this] { writeBatches(); }) {}

HistoryWriter::~HistoryWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    writer_.join();
}

bool HistoryWriter::record(std::int64_t userId, const std::string& event, const std::string& data, std::int64_t now) {
    auto& answered = answeredFlag();
    answered.store(0, std::memory_order_relaxed);
    Row row{userId, event, data, now, false, nullptr, &answered};
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(&row);
    }
    queued_.notify_one();
    answered.wait(0, std::memory_order_acquire);
    if (row.failure) std::rethrow_exception(row.failure);
    return row.recorded;
}

void HistoryWriter::writeBatches() {
    std::vector<Row*> batch;
    batch.reserve(kMaxBatch);
    for (;;) {
        batch.clear();
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and nothing left to commit
            while (!queue_.empty() && batch.size() < kMaxBatch) {
                batch.push_back(queue_.front());
                queue_.pop_front();
            }
        }
        commitBatch(batch);
        // Read the flag's address before waking: once woken, the row is gone.
        for (Row* row : batch) wake(*row->answered);
    }
}

void HistoryWriter::commitBatch(std::span<Row*> batch) {
    try {
        auto connection = pool_.acquire();
        inWriteTransaction(*connection, [&] {
            for (Row* row : batch) row->recorded = writeHistoryRow(*connection, row->userId, row->event, row->data, row->now);
        });
        return;
    } catch (...) {
        if (batch.size() == 1) {
            batch.front()->failure = std::current_exception();
            return;
        }
    }
    commitRowByRow(batch);
}

// The slow path after a failed batch: one transaction again, each row behind its own
// savepoint, so the row that failed is undone alone. A failure outside a row (the database
// gone, the commit refused) fails every row of the batch: none of them was committed.
void HistoryWriter::commitRowByRow(std::span<Row*> batch) {
    try {
        auto connection = pool_.acquire();
        inWriteTransaction(*connection, [&] {
            for (Row* row : batch) {
                row->failure = nullptr;
                connection->run("SAVEPOINT history_row");
                try {
                    row->recorded = writeHistoryRow(*connection, row->userId, row->event, row->data, row->now);
                } catch (const SqlError&) {
                    row->failure = std::current_exception();
                    row->recorded = false;
                    connection->run("ROLLBACK TO history_row");
                }
                connection->run("RELEASE history_row");
            }
        });
    } catch (...) {
        for (Row* row : batch) {
            row->failure = std::current_exception();
            row->recorded = false;
        }
    }
}

}  // namespace server
