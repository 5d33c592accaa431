// Opens the pool of connections named by a --db value ("sqlite:FILE" or "postgresql://...").
#pragma once

#include <memory>
#include <string>

#include "server/sql.h"

namespace server {

std::unique_ptr<SqlPool> openDatabase(const std::string& database, std::size_t connections);

}  // namespace server
