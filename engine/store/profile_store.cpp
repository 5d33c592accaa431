// The profile store on SQLite. See profile_store.h.
//
// The store owns its connection and its prepared statements; every call reuses one of them.
// Credential keys are routed to the CredentialStore before any statement is touched.
#include "engine/store/profile_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/private_files.h"
#include "engine/store/damaged_file.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 1> kCredentialKeys = {"password"};

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS profile ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'text')),"
    " value NOT NULL"
    ") WITHOUT ROWID";

bool isDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A connection that closes itself; used while a database is being checked or set up.
struct Connection {
    sqlite3* db = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        if (db != nullptr) sqlite3_close(db);
    }
    sqlite3* release() { return std::exchange(db, nullptr); }
};

// Why the database at `path` is damaged, or nothing when it reads well (or cannot be judged:
// absent, locked, unreadable; the read-write open reports those). The check uses a read-only
// connection because closing one never checkpoints or deletes side files, so a damaged file
// stays byte for byte as found.
std::optional<std::string> findDamage(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return std::nullopt;
    Connection check;
    int rc = sqlite3_open_v2(path.c_str(), &check.db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(check.db, 1);
        rc = sqlite3_exec(check.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                          nullptr);
    }
    if (rc != SQLITE_OK) {
        if (isDamageCode(rc)) return std::string(sqlite3_errstr(rc));
        return std::nullopt;
    }
    std::string verdict;
    rc = sqlite3_exec(
        check.db, "PRAGMA quick_check(1)",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "";
            return 0;
        },
        &verdict, nullptr);
    if (isDamageCode(rc)) return std::string(sqlite3_errstr(rc));
    if (rc == SQLITE_OK && verdict != "ok") return "integrity check: " + verdict;
    return std::nullopt;
}

// Resets a statement when the call that used it ends, so no read transaction stays open
// (an open one would hold back WAL checkpoints) and no bound text outlives its caller.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

private:
    sqlite3_stmt* statement_;
};

// An empty string_view may have a null data pointer, which SQLite would bind as NULL.
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::length_error("profile store: text too long");
    }
    return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(),
                             static_cast<int>(text.size()), SQLITE_STATIC);
}

struct StoredValue {
    bool isInt = false;
    std::int32_t intValue = 0;
    std::string textValue;
};

// Reads the current row of a statement whose columns `first`, `first + 1` are kind, value.
std::optional<StoredValue> rowValue(sqlite3_stmt* statement, int first) {
    const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(statement, first));
    if (kind == nullptr) return std::nullopt;
    const std::string_view kindName(kind);
    StoredValue stored;
    if (kindName == "int") {
        if (sqlite3_column_type(statement, first + 1) != SQLITE_INTEGER) return std::nullopt;
        const sqlite3_int64 wide = sqlite3_column_int64(statement, first + 1);
        if (wide < std::numeric_limits<std::int32_t>::min() ||
            wide > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        stored.isInt = true;
        stored.intValue = static_cast<std::int32_t>(wide);
        return stored;
    }
    if (kindName == "text") {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, first + 1));
        const int bytes = sqlite3_column_bytes(statement, first + 1);
        if (text != nullptr) stored.textValue.assign(text, static_cast<std::size_t>(bytes));
        return stored;
    }
    return std::nullopt;
}

std::optional<StoredValue> lookup(sqlite3* db, sqlite3_stmt* select, std::string_view key) {
    StatementUse use(select);
    bindText(select, 1, key);
    const int rc = sqlite3_step(select);
    if (rc == SQLITE_ROW) return rowValue(select, 0);
    if (rc != SQLITE_DONE) logError("profile store read of ", key, " failed: ", sqlite3_errmsg(db));
    return std::nullopt;
}

// Runs a write statement whose parameters are already bound; autocommit makes it one
// committed, fully synced transaction (inside a batch, part of the batch's).
void runWrite(sqlite3* db, sqlite3_stmt* statement, std::string_view what, std::string_view key) {
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
        std::string message = "profile store ";
        message += what;
        message += " of ";
        message += key;
        message += " failed: ";
        message += sqlite3_errmsg(db);
        logError(message);
        throw std::runtime_error(message);
    }
}

void registerSecret(const std::optional<std::string>& value) {
    if (value) Log::instance().addSecret(*value);
}

}  // namespace

ProfileStore::ProfileStore(const std::string& folder, std::unique_ptr<CredentialStore> credentials)
    : folder_(folder),
      path_((std::filesystem::path(folder) / "profile.db").string()),
      credentials_(std::move(credentials)) {
    if (!credentials_) throw std::invalid_argument("profile store needs a credential store");
    if (const std::string failure = makePrivateFolders(folder_); !failure.empty()) {
        throw std::runtime_error("cannot create profile folder " + folder_ + ": " + failure);
    }
    openDatabase();
    try {
        prepareStatements();
        migrateCredentials();
    } catch (...) {
        finalizeStatements();
        sqlite3_close(db_);
        throw;
    }
}

ProfileStore::~ProfileStore() {
    finalizeStatements();
    sqlite3_close(db_);
}

// SQLite creates a database 0644 and gives its -wal and -shm files the database's mode, so the
// database is made (or tightened to) 0600 before SQLite opens it, and the others follow.
void ProfileStore::makeDatabaseFilesPrivate() const {
    std::optional<std::string> warning;
    const int fd = openPrivateFile(path_, O_RDWR, warning);
    if (fd >= 0) ::close(fd);
    if (warning) logWarning(*warning);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (auto tightened = tightenPrivateFile(path_ + suffix)) logWarning(*tightened);
    }
}

void ProfileStore::openDatabase() {
    // Opens read-write and sets the store up; a non-OK code leaves nothing open.
    auto openConfigured = [this](std::string& failure) -> int {
        makeDatabaseFilesPrivate();
        Connection connection;
        int rc = sqlite3_open_v2(path_.c_str(), &connection.db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(connection.db, 1);
            sqlite3_busy_timeout(connection.db, 2000);
            std::string journalMode;
            rc = sqlite3_exec(
                connection.db, "PRAGMA journal_mode=WAL",
                [](void* out, int, char** values, char**) {
                    *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "";
                    return 0;
                },
                &journalMode, nullptr);
            if (rc == SQLITE_OK && journalMode != "wal") {
                // Some file systems cannot share memory for WAL; the rollback journal with
                // full syncs is just as durable, only slower.
                logInfo("profile store journal is ", journalMode, ", not wal");
            }
        }
        if (rc == SQLITE_OK) {
            // secure_delete: a removed value (a migrated password) is zeroed on disk, not
            // left in a free page.
            rc = sqlite3_exec(connection.db, "PRAGMA synchronous=FULL; PRAGMA secure_delete=ON",
                              nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(connection.db, kSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            failure = connection.db != nullptr ? sqlite3_errmsg(connection.db) : sqlite3_errstr(rc);
            return rc;
        }
        db_ = connection.release();
        return SQLITE_OK;
    };

    auto moveAside = [this](const std::string& reason) {
        logWarning("profile store check failed: ", reason);
        recoveredFrom_ = moveDamagedFileAside(path_, std::chrono::system_clock::now());
        logWarning("profile store damaged, moved aside to ", *recoveredFrom_,
                   "; starting a new profile");
    };

    if (auto damage = findDamage(path_)) moveAside(*damage);
    std::string failure;
    int rc = openConfigured(failure);
    if (isDamageCode(rc) && !recoveredFrom_) {
        moveAside(failure);
        rc = openConfigured(failure);
    }
    if (rc != SQLITE_OK) {
        throw std::runtime_error("cannot open profile store " + path_ + ": " + failure);
    }
}

void ProfileStore::prepareStatements() {
    auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) !=
            SQLITE_OK) {
            throw std::runtime_error(std::string("profile store cannot prepare a statement: ") +
                                     sqlite3_errmsg(db_));
        }
    };
    prepare("SELECT kind, value FROM profile WHERE key = ?1", &selectStmt_);
    prepare("INSERT INTO profile (key, kind, value) VALUES (?1, 'int', ?2)"
            " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
            &upsertIntStmt_);
    prepare("INSERT INTO profile (key, kind, value) VALUES (?1, 'text', ?2)"
            " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
            &upsertTextStmt_);
    prepare("DELETE FROM profile WHERE key = ?1", &deleteStmt_);
    prepare("SELECT key, kind, value FROM profile ORDER BY key", &listStmt_);
}

void ProfileStore::finalizeStatements() {
    for (sqlite3_stmt** statement :
         {&selectStmt_, &upsertIntStmt_, &upsertTextStmt_, &deleteStmt_, &listStmt_}) {
        sqlite3_finalize(*statement);  // a no-op on nullptr
        *statement = nullptr;
    }
}

void ProfileStore::migrateCredentials() {
    bool moved = false;
    for (auto key : kCredentialKeys) {
        auto stored = lookup(db_, selectStmt_, key);
        if (!stored) continue;
        std::string value = stored->isInt ? std::to_string(stored->intValue) : stored->textValue;
        Log::instance().addSecret(value);
        try {
            credentials_->set(key, value);
        } catch (const std::exception& error) {
            // Left where it is: dropping it would lose the player's password.
            logWarning(key, " could not be moved to the protected credential store: ",
                       error.what());
            continue;
        }
        StatementUse use(deleteStmt_);
        bindText(deleteStmt_, 1, key);
        runWrite(db_, deleteStmt_, "delete", key);
        logInfo(key, " moved to the protected credential store");
        moved = true;
    }
    if (moved) {
        // An older build may have left copies of the value in free space or in WAL frames;
        // rebuilding the file and emptying the WAL leaves none on disk.
        if (sqlite3_exec(db_, "VACUUM; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr,
                         nullptr) != SQLITE_OK) {
            logWarning("profile store could not be compacted after moving a credential: ",
                       sqlite3_errmsg(db_));
        }
    }
}

bool ProfileStore::isCredentialKey(std::string_view key) {
    for (auto credential : kCredentialKeys) {
        if (key == credential) return true;
    }
    return false;
}

bool ProfileStore::has(std::string_view key) const {
    if (isCredentialKey(key)) {
        auto value = credentials_->get(key);
        registerSecret(value);
        return value.has_value();
    }
    return lookup(db_, selectStmt_, key).has_value();
}

std::int32_t ProfileStore::readInt(std::string_view key) const {
    if (isCredentialKey(key)) return 0;
    auto stored = lookup(db_, selectStmt_, key);
    return stored && stored->isInt ? stored->intValue : 0;
}

std::string ProfileStore::readText(std::string_view key) const {
    if (isCredentialKey(key)) {
        auto value = credentials_->get(key);
        registerSecret(value);
        return value.value_or(std::string());
    }
    auto stored = lookup(db_, selectStmt_, key);
    return stored && !stored->isInt ? std::move(stored->textValue) : std::string();
}

void ProfileStore::writeInt(std::string_view key, std::int32_t value) {
    if (isCredentialKey(key)) {
        const std::string text = std::to_string(value);
        Log::instance().addSecret(text);
        credentials_->set(key, text);
        return;
    }
    StatementUse use(upsertIntStmt_);
    bindText(upsertIntStmt_, 1, key);
    sqlite3_bind_int(upsertIntStmt_, 2, value);
    runWrite(db_, upsertIntStmt_, "write", key);
}

void ProfileStore::writeText(std::string_view key, std::string_view value) {
    if (isCredentialKey(key)) {
        // Registered first, so nothing logged while storing it can show it.
        Log::instance().addSecret(value);
        credentials_->set(key, value);
        return;
    }
    StatementUse use(upsertTextStmt_);
    bindText(upsertTextStmt_, 1, key);
    bindText(upsertTextStmt_, 2, value);
    runWrite(db_, upsertTextStmt_, "write", key);
}

void ProfileStore::remove(std::string_view key) {
    if (isCredentialKey(key)) {
        credentials_->remove(key);
        return;
    }
    StatementUse use(deleteStmt_);
    bindText(deleteStmt_, 1, key);
    runWrite(db_, deleteStmt_, "delete", key);
}

// A batch is an SQLite savepoint: the outermost one opens the transaction and its release
// commits it (synchronous=FULL syncs the log then); an inner one released merges into it.
ProfileStore::Batch::Batch(ProfileStore& store)
    : store_(store), exceptionsAtStart_(std::uncaught_exceptions()) {
    store_.beginBatch();
}

ProfileStore::Batch::~Batch() { store_.endBatch(std::uncaught_exceptions() <= exceptionsAtStart_); }

void ProfileStore::beginBatch() {
    if (sqlite3_exec(db_, "SAVEPOINT batch", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::string message = std::string("profile store cannot begin a batch: ") + sqlite3_errmsg(db_);
        logError(message);
        throw std::runtime_error(message);
    }
    ++batchDepth_;
}

void ProfileStore::endBatch(bool keep) {
    --batchDepth_;
    // A failed write may have made SQLite give up the whole transaction already: then there
    // is no savepoint left to end, and nothing of it to keep.
    if (sqlite3_get_autocommit(db_) != 0) {
        batchDepth_ = 0;
        if (keep) logError("profile store batch lost: its transaction was rolled back");
        return;
    }
    if (keep && sqlite3_exec(db_, "RELEASE batch", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    if (keep) logError("profile store batch commit failed: ", sqlite3_errmsg(db_), "; its writes are undone");
    // Undone, then ended; an outermost one leaves no transaction open, so the store goes on.
    sqlite3_exec(db_, "ROLLBACK TO batch; RELEASE batch", nullptr, nullptr, nullptr);
    if (batchDepth_ == 0 && sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::vector<ProfileStore::Entry> ProfileStore::entries() const {
    std::vector<Entry> result;
    StatementUse use(listStmt_);
    int rc;
    while ((rc = sqlite3_step(listStmt_)) == SQLITE_ROW) {
        auto stored = rowValue(listStmt_, 1);
        if (!stored) continue;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(listStmt_, 0));
        const int keyBytes = sqlite3_column_bytes(listStmt_, 0);
        Entry entry{std::string(key, static_cast<std::size_t>(keyBytes)), stored->isInt,
                    stored->intValue, std::move(stored->textValue)};
        if (isCredentialKey(entry.key)) continue;  // only a failed migration leaves one here
        result.push_back(std::move(entry));
    }
    if (rc != SQLITE_DONE) logError("profile store listing failed: ", sqlite3_errmsg(db_));
    return result;
}

}  // namespace engine
