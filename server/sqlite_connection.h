// A connection to the server's SQLite database file.
//
// WAL journal, a busy timeout so concurrent writers wait instead of failing, prepared
// statements kept per connection. Opened by the pool, one per worker thread at most.
#pragma once

#include <memory>
#include <string>

#include "server/sql.h"

namespace server {

std::unique_ptr<SqlConnection> openSqlite(const std::string& path);

}  // namespace server
