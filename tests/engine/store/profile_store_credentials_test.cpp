// The password never reaches the profile database: it goes to the credential store, its
// value is registered with the log's redactor, and a password left in the database by an
// older build is moved out (and scrubbed from the file) when the store opens.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/store/profile_store.h"
#include "tests/support/file_test_support.h"

namespace engine {
namespace {

// True when `value` appears anywhere in the database files on disk.
bool onDisk(const test::TempFolder& folder, std::string_view value) {
    // In WAL mode a commit lands in profile.db-wal first and reaches profile.db at a checkpoint,
    // so a value may be in either file.
    return test::fileContains(folder.file("profile.db"), value) ||
           test::fileContains(folder.file("profile.db-wal"), value);
}

// Runs SQL against profile.db the way an older build wrote it: straight into the table.
void runRawSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // Copied before sqlite3_free releases the text. The check on rc waits until the database is
    // closed, because a failing ASSERT returns from the function at once.
    const std::string error = message != nullptr ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << error;
}

int rawPasswordRows(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_stmt* count = nullptr;
    // Stays -1 when opening, preparing or stepping fails, so a failed query cannot pass for zero
    // rows.
    int rows = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM profile WHERE key = 'password'", -1, &count,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW) {
        rows = sqlite3_column_int(count, 0);
    }
    // Finalizing comes first, since sqlite3_close refuses while a statement is open; a null
    // statement is a no-op.
    sqlite3_finalize(count);
    sqlite3_close(db);
    return rows;
}

class CredentialKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registered secrets belong to the one Log of the process, so they are cleared on both
        // sides of a test to keep one test's values from masking another's output.
        Log::instance().clearSecrets();
        Log::instance().startCapture();
    }
    void TearDown() override {
        Log::instance().stopCapture();
        Log::instance().clearSecrets();
    }
    // Each call brings a new, empty MemoryCredentialStore: two opens share the database in the
    // folder but no credentials.
    std::unique_ptr<ProfileStore> open() const {
        return std::make_unique<ProfileStore>(folder_.path(),
                                              std::make_unique<MemoryCredentialStore>());
    }
    test::TempFolder folder_;
};

TEST_F(CredentialKeyTest, PasswordIsKeptInTheCredentialStoreAndNotInTheDatabase) {
    const std::string secret = "kunci-rahasia-8812";
    const std::string ordinary = "ordinary-marker-5531";
    auto store = open();
    store->writeText("password", secret);
    store->writeText("rider", ordinary);

    EXPECT_EQ(store->credentials().get("password"), secret);
    EXPECT_TRUE(store->has("password"));
    EXPECT_EQ(store->readText("password"), secret);
    EXPECT_EQ(store->readInt("password"), 0);
    ASSERT_EQ(store->entries().size(), 1u);
    EXPECT_EQ(store->entries()[0].key, "rider");

    // The ordinary value is found in the raw bytes, so not finding the password means
    // something.
    EXPECT_TRUE(onDisk(folder_, ordinary));
    EXPECT_FALSE(onDisk(folder_, secret));
    // Closing the last connection normally checkpoints the WAL into profile.db, so the files are
    // searched once more afterwards.
    store.reset();
    EXPECT_FALSE(onDisk(folder_, secret));
}

TEST_F(CredentialKeyTest, RemovingThePasswordRemovesItFromTheCredentialStore) {
    auto store = open();
    store->writeText("password", "to-be-forgotten");
    store->remove("password");
    EXPECT_FALSE(store->has("password"));
    EXPECT_EQ(store->readText("password"), "");
    EXPECT_FALSE(store->credentials().get("password").has_value());
}

TEST_F(CredentialKeyTest, ValuesWrittenOrReadAreRedactedFromTheLog) {
    // readText and has get their value put straight into the credential store, past writeText, so
    // the read alone has to register it with the redactor.
    const struct {
        const char* name;
        std::function<void(ProfileStore&, const std::string&)> touch;
    } ways[] = {
        {"writeText", [](ProfileStore& store, const std::string& value) {
             store.writeText("password", value);
         }},
        {"readText", [](ProfileStore& store, const std::string& value) {
             store.credentials().set("password", value);
             EXPECT_EQ(store.readText("password"), value);
         }},
        {"has", [](ProfileStore& store, const std::string& value) {
             store.credentials().set("password", value);
             EXPECT_TRUE(store.has("password"));
         }},
    };
    auto store = open();
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        Log::instance().clearSecrets();
        Log::instance().startCapture();
        // A different value for each way, so that one way's registration cannot cover for
        // another's: for has, "echo secret-via-has" must be logged as "echo ***".
        const std::string value = std::string("secret-via-") + way.name;
        way.touch(*store, value);
        logInfo("echo ", value);
        EXPECT_FALSE(Log::instance().capturedContains(value));
        EXPECT_TRUE(Log::instance().capturedContains("echo ***"));
    }
}

TEST_F(CredentialKeyTest, PasswordLeftInTheDatabaseIsMovedOutAndScrubbed) {
    const std::string oldValue = "earlier-password-1111";
    const std::string secret = "latest-password-2222";
    // The temporary store closes at the end of this statement, leaving a database with its table
    // for the raw SQL.
    open()->writeText("rider", "Sari");
    // An older build wrote (and rewrote) the password as an ordinary entry.
    runRawSql(folder_.file("profile.db"),
              "INSERT INTO profile (key, kind, value) VALUES ('password', 'text', '" + oldValue +
                  "');"
                  "UPDATE profile SET value = '" + secret + "' WHERE key = 'password';");
    // Shows that the value is in the files to begin with; without this, not finding it later would
    // prove nothing.
    ASSERT_TRUE(onDisk(folder_, secret));

    auto store = open();
    // This store's credentials started empty, so the password can only have come from the database
    // row.
    EXPECT_EQ(store->credentials().get("password"), secret);
    EXPECT_EQ(store->readText("password"), secret);
    EXPECT_EQ(store->readText("rider"), "Sari");
    EXPECT_EQ(rawPasswordRows(folder_.file("profile.db")), 0);
    // Deleting or updating a row can leave its old bytes in free space of the page where SQL no
    // longer sees them, so the raw files are searched for the current value and for the
    // overwritten one.
    EXPECT_FALSE(onDisk(folder_, secret));
    EXPECT_FALSE(onDisk(folder_, oldValue));
    EXPECT_TRUE(Log::instance().capturedContains("password moved to the protected credential store"));
    EXPECT_FALSE(Log::instance().capturedContains(secret));
}

// A credential store that cannot take a value: the password must then stay where it is.
class RefusingCredentialStore final : public CredentialStore {
public:
    std::optional<std::string> get(std::string_view) const override { return std::nullopt; }
    void set(std::string_view, std::string_view) override {
        throw std::runtime_error("keyring locked");
    }
    void remove(std::string_view) override {}
    const char* kind() const override { return "refusing"; }
};

TEST_F(CredentialKeyTest, PasswordStaysInTheDatabaseWhenTheCredentialStoreRefusesIt) {
    open().reset();
    runRawSql(folder_.file("profile.db"),
              "INSERT INTO profile (key, kind, value) VALUES ('password', 'text', 'keep-me-3333')");

    // The constructor must get through the refusal: it logs the reason and keeps the row, which is
    // then the only copy of the password.
    ProfileStore store(folder_.path(), std::make_unique<RefusingCredentialStore>());
    EXPECT_EQ(rawPasswordRows(folder_.file("profile.db")), 1);
    EXPECT_TRUE(store.entries().empty());  // never listed, even while stranded
    EXPECT_TRUE(Log::instance().capturedContains("keyring locked"));
    EXPECT_FALSE(Log::instance().capturedContains("keep-me-3333"));
}

}  // namespace
}  // namespace engine
