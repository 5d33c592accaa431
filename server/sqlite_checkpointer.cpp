// Background checkpoints of the SQLite log. See sqlite_checkpointer.h.
#include "server/sqlite_checkpointer.h"

#include <sqlite3.h>

#include <algorithm>

#include "server/sql.h"
#include "server/sqlite_connection.h"

namespace server {

namespace {
// A restart waits this long at most for readers to leave the log, holding the writers' turn;
// a long reader (a backup, say) makes it give up and try again after an eighth of the limit.
constexpr int kRestartWaitMs = 20;

// The log length at which restarts begin: seven eighths of the ceiling.
int firstRestartAt(const CheckpointLimits& limits) { return limits.forceFrames - limits.forceFrames / 8; }
}  // namespace

SqliteCheckpointer::SqliteCheckpointer(const std::string& path, CheckpointLimits limits)
    : limits_(limits), forceAt_(firstRestartAt(limits)) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw SqlError("cannot open sqlite database for checkpoints: " + reason);
    }
    sqlite3_busy_timeout(db_, kRestartWaitMs);
    // Reading the journal mode (setting it, for a new file) opens the log on this connection
    // too; without it a checkpoint here finds no log and does nothing.
    char* message = nullptr;
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL;", nullptr, nullptr, &message) != SQLITE_OK) {
        std::string reason = message ? message : "unknown";
        sqlite3_free(message);
        sqlite3_close(db_);
        throw SqlError("sqlite: " + reason);
    }
    thread_ = std::thread([this] { run(); });
}

SqliteCheckpointer::~SqliteCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    due_.notify_all();
    thread_.join();
    sqlite3_close(db_);
}

void SqliteCheckpointer::watch(sqlite3* connection) { sqlite3_wal_hook(connection, &walCommitted, this); }

int SqliteCheckpointer::walCommitted(void* self, sqlite3*, const char*, int frames) {
    static_cast<SqliteCheckpointer*>(self)->logGrew(frames);
    return SQLITE_OK;
}

void SqliteCheckpointer::logGrew(int frames) {
    bool wake;
    {
        std::lock_guard lock(mutex_);
        if (frames < frames_) {  // a writer started the log from its beginning again
            copied_ = 0;
            forceAt_ = firstRestartAt(limits_);
        }
        frames_ = frames;
        wake = due();
    }
    if (wake) due_.notify_one();
}

bool SqliteCheckpointer::due() const {
    return frames_ - copied_ >= limits_.checkpointFrames || frames_ >= forceAt_;
}

std::uint64_t SqliteCheckpointer::checkpointsRun() const {
    std::lock_guard lock(mutex_);
    return checkpoints_;
}

std::uint64_t SqliteCheckpointer::restartsRun() const {
    std::lock_guard lock(mutex_);
    return restarts_;
}

void SqliteCheckpointer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        due_.wait(lock, [&] { return stopping_ || due(); });
        if (stopping_) return;
        const bool restart = frames_ >= forceAt_;
        lock.unlock();
        int logFrames = 0;
        int copiedFrames = 0;
        int rc;
        if (restart) {
            // This process's writers wait on their turn (and wake at once) instead of sleeping in
            // SQLite's busy handler; the passive checkpoints before left little to copy.
            std::lock_guard turn(sqliteWriteTurn());
            rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, &logFrames, &copiedFrames);
        } else {
            rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
        }
        lock.lock();
        ++checkpoints_;
        if (restart && rc == SQLITE_OK) {
            frames_ = copied_ = 0;  // the next writer starts the log from its beginning
            forceAt_ = firstRestartAt(limits_);
            ++restarts_;
        } else {
            // A busy or failed checkpoint is tried again after more commits; nothing is lost.
            copied_ = std::max(copied_, copiedFrames);
            frames_ = std::max(frames_, logFrames);
            if (restart) forceAt_ = frames_ + std::max(1, limits_.checkpointFrames / 4);
        }
    }
}

}  // namespace server
