// Opening the database. See database.h.
#include "server/database.h"

#include "server/database_files.h"
#include "server/postgres_connection.h"
#include "server/sqlite_checkpointer.h"
#include "server/sqlite_connection.h"

namespace server {

std::unique_ptr<SqlPool> openDatabase(const std::string& database, std::size_t connections) {
    if (database.rfind("sqlite:", 0) == 0) {
        std::string path = database.substr(7);
        prepareSqliteFiles(path);
        // Opened before the first connection: it creates the file when there is none.
        auto checkpointer = std::make_shared<SqliteCheckpointer>(path);
        return std::make_unique<SqlPool>([path, checkpointer] { return openSqlite(path, checkpointer); }, connections);
    }
    return std::make_unique<SqlPool>([database] { return openPostgres(database); }, connections);
}

}  // namespace server
