// Moves the SQLite write-ahead log back into the database file on a thread of its own.
//
// SQLite's own checkpoint runs inside the commit that crosses the log's size limit, so every
// thousandth page written made one commit wait for a whole checkpoint (with its fsyncs), and
// every history post queued behind that writer waited too: their p99 was 20 ms where it is 2 ms
// without checkpoints. The pool's connections turn that off and report the log's length here
// after each commit; a passive checkpoint on this thread copies pages while writers go on.
//
// The log starts again from its beginning only when a writer begins while every frame has been
// copied, which a writer that never pauses does not do. `forceFrames` is the log's ceiling
// (about 128 MiB with 4 KiB pages): from seven eighths of it a restarting checkpoint holds the
// writers' turn for one short copy and restarts the log. The last eighth is the room for the
// writers already queued for their turn and for restarts a reader made fail, which are tried
// again after every quarter of `checkpointFrames`; so the file stays under the ceiling under a
// load that never lets up. Only a reader that stays longer (a backup) lets it grow past it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace server {

struct CheckpointLimits {
    int checkpointFrames = 1000;  // frames (pages) written between checkpoints: SQLite's default
    int forceFrames = 32000;      // the log's ceiling; restarts under the writers' turn begin at 7/8 of it
};

class SqliteCheckpointer {
public:
    explicit SqliteCheckpointer(const std::string& path, CheckpointLimits limits = {});
    ~SqliteCheckpointer();  // stops the thread; the last connection to close checkpoints the rest
    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

    // Makes `connection` report its commits here instead of checkpointing in them.
    void watch(sqlite3* connection);

    std::uint64_t checkpointsRun() const;
    std::uint64_t restartsRun() const;  // checkpoints that started the log from its beginning

private:
    static int walCommitted(void* self, sqlite3* connection, const char* database, int frames);
    void logGrew(int frames);
    bool due() const;
    void run();

    CheckpointLimits limits_;
    sqlite3* db_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable due_;
    int frames_ = 0;   // the log's length at the last commit
    int copied_ = 0;   // frames of the log already in the database file
    int forceAt_ = 0;  // log length that calls for a restart
    bool stopping_ = false;
    std::uint64_t checkpoints_ = 0;
    std::uint64_t restarts_ = 0;
    std::thread thread_;
};

}  // namespace server
