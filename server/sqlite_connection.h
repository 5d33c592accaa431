// A connection to the server's SQLite database file.
//
// WAL journal, a busy timeout so concurrent writers wait instead of failing, prepared
// statements kept per connection. Opened by the pool, one per worker thread at most. With a
// checkpointer the connection's commits leave the log's checkpoints to it.
#pragma once

#include <memory>
#include <string>

#include "server/fair_mutex.h"
#include "server/sql.h"

namespace server {

class SqliteCheckpointer;

// Writers of this process (and the log's restarts) take turns on this mutex before SQLite's own
// lock: waiting on it wakes at once, where SQLite's busy handler sleeps and retries.
FairMutex& sqliteWriteTurn();

std::unique_ptr<SqlConnection> openSqlite(const std::string& path,
                                          std::shared_ptr<SqliteCheckpointer> checkpointer = nullptr);

}  // namespace server
