// The profile store: the game's persistent key-value preferences.
//
// Values are 32-bit signed integers or texts, kept in an SQLite database ("profile.db") in
// the profile folder. Every write is one committed transaction with a full sync, so a write
// is durable when it returns: a process killed right after finds the value on its next start.
//
// A game operation that writes several keys (a sign-up, a payout with its win flag) opens a
// `ProfileStore::Batch` around them: while one is open the writes (and removals) are one
// transaction, read back at once on this store but durable, all together, only when the
// outermost batch ends (one commit with the full sync). A process killed inside a batch
// keeps none of its writes. Batches nest: an inner one joins the outer. When a batch ends by
// an exception, its own writes are undone (what committed before it stays) and the store
// goes on working. Credential keys are not part of a batch: they are written at once.
// Reads of an absent key give 0 or the empty text; a key holds one kind at a time, and a read
// of the other kind behaves as absent.
//
// Keys named as credentials ("password") never touch the database: they live in the
// protected credential store handed in at open, and their values are registered with the log's
// redactor. A credential still found in the database (written by an older build) is moved to
// the credential store when the store opens.
//
// A database file that SQLite cannot read, or that fails its integrity check, is moved aside
// (renamed to "profile.db.damaged-<UTC time>", never deleted) and a new store is started;
// `recoveredFrom()` then names the moved file so the game can tell the player.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/credential_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class ProfileStore {
public:
    // Opens (creating if needed) "profile.db" in `folder`, which is created when missing.
    // Throws std::runtime_error when neither the file nor a fresh replacement can be opened.
    ProfileStore(const std::string& folder, std::unique_ptr<CredentialStore> credentials);
    ~ProfileStore();
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    bool has(std::string_view key) const;
    std::int32_t readInt(std::string_view key) const;    // 0 when absent
    std::string readText(std::string_view key) const;    // empty when absent
    void writeInt(std::string_view key, std::int32_t value);
    void writeText(std::string_view key, std::string_view value);
    void remove(std::string_view key);

    // Every entry of the database part, for the `profile dump` command; credentials are not
    // listed (use `has` for them).
    struct Entry {
        std::string key;
        bool isInt;
        std::int32_t intValue;
        std::string textValue;
    };
    std::vector<Entry> entries() const;

    static bool isCredentialKey(std::string_view key);

    // A scope whose writes commit together (see above). Not copyable; it must end before
    // its store does.
    class Batch {
    public:
        explicit Batch(ProfileStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        ProfileStore& store_;
        int exceptionsAtStart_;  // more at its end: the batch ends by an exception
    };
    bool inBatch() const { return batchDepth_ > 0; }

    const std::string& path() const { return path_; }
    // The path the damaged database was moved to, when this open had to start afresh.
    const std::optional<std::string>& recoveredFrom() const { return recoveredFrom_; }
    CredentialStore& credentials() { return *credentials_; }

private:
    void openDatabase();
    void makeDatabaseFilesPrivate() const;
    void prepareStatements();
    void finalizeStatements();
    void migrateCredentials();
    void beginBatch();
    void endBatch(bool keep);

    std::string folder_;
    std::string path_;
    std::optional<std::string> recoveredFrom_;
    std::unique_ptr<CredentialStore> credentials_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* selectStmt_ = nullptr;
    sqlite3_stmt* upsertIntStmt_ = nullptr;
    sqlite3_stmt* upsertTextStmt_ = nullptr;
    sqlite3_stmt* deleteStmt_ = nullptr;
    sqlite3_stmt* listStmt_ = nullptr;
    int batchDepth_ = 0;  // open batches; their writes are one transaction
};

// The store the running game uses. The app (or a test fixture) installs it; game code that
// is not handed a store reaches it here. Throws std::logic_error when none is installed.
ProfileStore& profileStore();
void installProfileStore(ProfileStore* store);  // nullptr uninstalls
bool hasProfileStore();

// The profile folder from the command line, the environment and the platform:
// `flagValue` (from --profile-dir) when set, else $GASPOL_HOME, else
// $XDG_DATA_HOME/gaspol, else $HOME/.local/share/gaspol.
std::string resolveProfileFolder(const std::optional<std::string>& flagValue);

}  // namespace engine
