// The server's schema and its migrations.
//
// Each migration is a numbered step; `migrate` applies the steps the database has not seen,
// in order, each in its own transaction, and records the version reached. Several server
// processes may start at once on one PostgreSQL database: the first takes an advisory lock and
// the others wait for it.
#pragma once

#include "server/sql.h"

#include <limits>

namespace server {

// Creates or upgrades the schema, up to step `upTo` (an older schema, for testing the steps
// after it); returns the version the database is at.
int migrate(SqlConnection& connection, int upTo = std::numeric_limits<int>::max());

}  // namespace server
