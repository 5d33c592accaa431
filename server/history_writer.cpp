// Group commit of history rows. See history_writer.h.
#include "server/history_writer.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <utility>
#include <vector>

namespace server {

namespace {

using Outcome = HistoryWriter::Outcome;

// A waiting thread's flag: pending, told, or pending with the thread asleep on it. The wait
// goes straight to the futex: std::atomic's wait first yields the processor a few times,
// which under load put every waiting request through the scheduler several times.
constexpr std::uint32_t kPending = 0, kTold = 1, kAsleep = 2;

void futex(std::atomic<std::uint32_t>& word, int operation, std::uint32_t value) {
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), operation, value, nullptr, nullptr, 0);
}

// The post of `record()`: its thread sleeps until the committing thread tells it.
class WaitingPost final : public HistoryWriter::Post {
public:
    void committed(Outcome outcome, const std::exception_ptr& failure) override {
        toldOutcome = outcome;
        toldFailure = failure;
        // The last touch: the waiting thread may return, and reuse this post, right after it.
        if (told_.exchange(kTold, std::memory_order_release) == kAsleep) futex(told_, FUTEX_WAKE_PRIVATE, 1);
    }
    void arm() { told_.store(kPending, std::memory_order_relaxed); }
    void wait() {
        std::uint32_t seen = kPending;
        if (!told_.compare_exchange_strong(seen, kAsleep, std::memory_order_acquire)) return;  // already told
        while (told_.load(std::memory_order_acquire) == kAsleep) futex(told_, FUTEX_WAIT_PRIVATE, kAsleep);
    }
    Outcome toldOutcome = Outcome::Failed;
    std::exception_ptr toldFailure;

private:
    std::atomic<std::uint32_t> told_{kPending};
};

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
    // One per thread, so a waker still finishing its wake-up never touches a post that is gone.
    thread_local WaitingPost post;
    post.userId = userId;
    post.event = event;
    post.data = data;
    post.now = now;
    post.arm();
    submit(post);
    post.wait();
    if (post.toldOutcome == Outcome::Failed) std::rethrow_exception(std::exchange(post.toldFailure, nullptr));
    return post.toldOutcome == Outcome::Recorded;
}

void HistoryWriter::submit(Post& post) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(&post);
        if (committing_) return;  // the running commit's thread, or the next one, takes it
        committing_ = true;
    }
    thread_local std::vector<Post*> batch;
    for (;;) {
        batch.clear();
        {
            std::lock_guard lock(mutex_);
            while (!queue_.empty() && batch.size() < kMaxBatch) {
                batch.push_back(queue_.front());
                queue_.pop_front();
            }
        }
        commitBatch(batch);
        // The next batch may commit while this one's posts are told.
        {
            std::lock_guard lock(mutex_);
            committing_ = false;
        }
        bool anyRecorded = false;
        for (Post* queued : batch) anyRecorded = anyRecorded || queued->outcome_ == Outcome::Recorded;
        if (anyRecorded && afterRecorded_) afterRecorded_();
        for (Post* queued : batch) {
            const Outcome outcome = queued->outcome_;
            const std::exception_ptr failure = std::exchange(queued->failure_, nullptr);
            queued->committed(outcome, failure);  // the post may be gone from here on
        }
        // Posts that queued meanwhile and found the turn taken must not wait for a newcomer.
        std::lock_guard lock(mutex_);
        if (queue_.empty() || committing_) return;
        committing_ = true;
    }
}

SqlConnection& HistoryWriter::writerConnection() {
    if (!connection_) connection_.emplace(pool_.acquire());
    return **connection_;
}

void HistoryWriter::commitBatch(std::span<Post*> batch) {
    try {
        SqlConnection& connection = writerConnection();
        inWriteTransaction(connection, [&] {
            for (Post* post : batch) {
                post->outcome_ = writeHistoryRow(connection, post->userId, post->event, post->data, post->now)
                                     ? Outcome::Recorded
                                     : Outcome::UnknownUser;
            }
        });
        return;
    } catch (...) {
        // A connection that failed mid-exchange goes; the next batch takes a fresh one.
        if (connection_) connection_->discard();
        connection_.reset();
        if (batch.size() == 1) {
            batch.front()->outcome_ = Outcome::Failed;
            batch.front()->failure_ = std::current_exception();
            return;
        }
    }
    commitRowByRow(batch);
}

// The slow path after a failed batch: one transaction again, each row behind its own
// savepoint, so the row that failed is undone alone. A failure outside a row (the database
// gone, the commit refused) fails every row of the batch: none of them was committed.
void HistoryWriter::commitRowByRow(std::span<Post*> batch) {
    try {
        SqlConnection& connection = writerConnection();
        inWriteTransaction(connection, [&] {
            for (Post* post : batch) {
                post->failure_ = nullptr;
                connection.run("SAVEPOINT history_row");
                try {
                    post->outcome_ = writeHistoryRow(connection, post->userId, post->event, post->data, post->now)
                                         ? Outcome::Recorded
                                         : Outcome::UnknownUser;
                } catch (const SqlError&) {
                    post->outcome_ = Outcome::Failed;
                    post->failure_ = std::current_exception();
                    connection.run("ROLLBACK TO history_row");
                }
                connection.run("RELEASE history_row");
            }
        });
    } catch (...) {
        if (connection_) connection_->discard();
        connection_.reset();
        for (Post* post : batch) {
            post->outcome_ = Outcome::Failed;
            post->failure_ = std::current_exception();
        }
    }
}

}  // namespace server
