// A connection to a PostgreSQL database through libpq.
//
// Statements are prepared once per connection and run with text parameters, so values never
// become part of the statement text. Several server processes can share the database.
#pragma once

#include <memory>
#include <string>

#include "server/sql.h"

namespace server {

// `url` is a libpq connection URI ("postgresql://user@host:port/dbname").
std::unique_ptr<SqlConnection> openPostgres(const std::string& url);

}  // namespace server
