// Group commit of history rows. See history_writer.h.
#include "server/history_writer.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <vector>

namespace server {

namespace {

// A request's answered flag: pending, answered, or pending with its thread asleep on it.
// The wait goes straight to the futex: std::atomic's wait first yields the processor a few
// times, which under load put every waiting request through the scheduler several times.
constexpr std::uint32_t kPending = 0, kAnswered = 1, kAsleep = 2;

// Each request thread waits on a flag of its own that outlives any one request, so a
// request may still be waking it after its own request has returned.
std::atomic<std::uint32_t>& answeredFlag() {
    thread_local std::atomic<std::uint32_t> answered{kPending};
    return answered;
}

void futex(std::atomic<std::uint32_t>& word, int operation, std::uint32_t value) {
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), operation, value, nullptr, nullptr, 0);
}

void waitUntilAnswered(std::atomic<std::uint32_t>& answered) {
    std::uint32_t seen = kPending;
    if (!answered.compare_exchange_strong(seen, kAsleep, std::memory_order_acquire)) return;  // already answered
    while (answered.load(std::memory_order_acquire) == kAsleep) futex(answered, FUTEX_WAIT_PRIVATE, kAsleep);
}

// Only a thread that went to sleep costs the waker a system call.
void wake(std::atomic<std::uint32_t>& answered) {
    if (answered.exchange(kAnswered, std::memory_order_release) == kAsleep) futex(answered, FUTEX_WAKE_PRIVATE, 1);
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

bool HistoryWriter::record(std::int64_t userId, const std::string& event, const std::string& data, std::int64_t now) {
    auto& answered = answeredFlag();
    answered.store(kPending, std::memory_order_relaxed);
    Row row{userId, event, data, now, &answered, false, nullptr, false, {}};
    bool myTurn;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(&row);
        myTurn = !committing_;  // nobody commits, so the queue held nothing but this row
        committing_ = true;
    }
    if (!myTurn) {
        waitUntilAnswered(answered);
        myTurn = row.commitsNext;
    }
    if (myTurn) commitTurn();
    // The rows below this one in the batch's wake-up tree wait until this request wakes them.
    for (Row* next : row.wakesNext) {
        if (next) wake(*next->answered);
    }
    if (row.failure) std::rethrow_exception(row.failure);
    return row.recorded;
}

void HistoryWriter::commitTurn() {
    thread_local std::vector<Row*> batch;
    batch.clear();
    Row* nextTurn = nullptr;
    {
        std::lock_guard lock(mutex_);
        while (!queue_.empty() && batch.size() < kMaxBatch) {
            batch.push_back(queue_.front());
            queue_.pop_front();
        }
    }
    commitBatch(batch);
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) {
            committing_ = false;
        } else {
            nextTurn = queue_.front();  // stays queued: its batch starts with it
            nextTurn->commitsNext = true;
        }
    }
    // Row i wakes rows F*i+1 to F*i+F (F the fan-out); row 0 is this request's own. Every link
    // is set before the first wake-up, since a woken row's request returns and its row is gone.
    for (std::size_t i = 0; i < batch.size(); ++i) {
        for (std::size_t child = 0; child < kWakeFanOut; ++child) {
            const std::size_t next = kWakeFanOut * i + 1 + child;
            batch[i]->wakesNext[child] = next < batch.size() ? batch[next] : nullptr;
        }
    }
    // The next turn first: its commit need not wait for this batch's wake-ups.
    if (nextTurn) wake(*nextTurn->answered);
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
