// Group commit for the activity log: every race end and purchase of every player becomes one
// history row, so these writes are the server's busiest.
//
// A request hands its row over as a `Post` and does not wait for the commit: the posts that
// arrive while a commit is running queue, and whoever finds no commit running commits every
// queued post (its own among them) in one transaction and then tells each post its outcome
// (`Post::committed`), on its own thread. The game server's post sends its request's answer
// from there, so the request's worker goes straight back to its connection and sleeps once a
// request, as a server that answers on the spot does; a thread asleep until its row was
// committed cost a second sleep and a wake-up each. The turn to commit is given up before the
// outcomes go out, so the next batch commits while this one's answers are sent. `record()`
// is the same with the calling thread waiting for its own row.
//
// A post is told its outcome only after its row is committed, as with a transaction of its
// own, but the database sees one commit per batch instead of one per request. A batch that
// fails is written once more with each row behind a savepoint, so a row that cannot be
// written fails alone and the others still commit. This pays on SQLite, where writers take
// turns anyway; on PostgreSQL, whose writers run side by side, each request writes its own
// row (`writeHistoryRow`). A post belongs to its request; the writer does not touch it again
// once it was told its outcome, and allocates nothing per row.
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "server/sql.h"

namespace server {

// Adds one history row inside the caller's transaction; false when the user is unknown.
bool writeHistoryRow(SqlConnection& connection, std::int64_t userId, const std::string& event,
                     const std::string& data, std::int64_t now);

class HistoryWriter {
public:
    enum class Outcome { Recorded, UnknownUser, Failed };

    // One history row waiting for its commit. The fields are the request's own copies, so the
    // request may go on while the row waits.
    class Post {
    public:
        std::int64_t userId = 0;
        std::string event, data;
        std::int64_t now = 0;

        // Called once, on the thread that committed the row, after the commit; `failure` is
        // the error for Outcome::Failed. The post may be reused or gone as soon as it returns.
        virtual void committed(Outcome outcome, const std::exception_ptr& failure) = 0;

    protected:
        virtual ~Post() = default;

    private:
        friend class HistoryWriter;
        Outcome outcome_ = Outcome::Failed;
        std::exception_ptr failure_;
    };

    // `afterRecorded` runs after every commit that recorded a row, before any post of that
    // batch is told: whatever it clears (a cached ranking) is gone before a client hears.
    explicit HistoryWriter(SqlPool& pool, std::function<void()> afterRecorded = {})
        : pool_(pool), afterRecorded_(std::move(afterRecorded)) {}
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    // Queues the post; when no commit is running, commits the queue on this thread and tells
    // its posts (this one among them) before returning.
    void submit(Post& post);

    // The blocking form: false when the user is unknown; throws SqlError when this row could
    // not be committed.
    bool record(std::int64_t userId, const std::string& event, const std::string& data, std::int64_t now);

    static constexpr std::size_t kMaxBatch = 512;

private:
    void commitBatch(std::span<Post*> batch);
    void commitRowByRow(std::span<Post*> batch);

    // The committing thread's connection, kept from one batch to the next (so one of the
    // pool's connections is the writer's): its page cache then still holds the pages the last
    // batch wrote, where a connection that other writers have overtaken reads them anew.
    // Used by the committing thread only; given up after a failure.
    SqlConnection& writerConnection();

    SqlPool& pool_;
    std::optional<SqlPool::Lease> connection_;
    std::function<void()> afterRecorded_;
    std::mutex mutex_;
    std::deque<Post*> queue_;
    bool committing_ = false;  // a thread is committing; the queue waits for its next turn
};

}  // namespace server
