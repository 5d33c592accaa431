// The profile store's values: absence, the two kinds, removal, listing, persistence across
// reopening and durability against a killed process.
#include "engine/store/profile_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <variant>

#include "engine/core/log.h"
#include "tests/support/file_test_support.h"

namespace engine {
namespace {

using Value = std::variant<std::int32_t, std::string>;

// GoogleTest builds a new fixture object for each test, so every test starts with its own folder_
// and no test sees a store left by another.
class ProfileStoreTest : public ::testing::Test {
protected:
    // Each call builds a separate store over the same folder with a new credential store. Calling
    // it twice in one test is how reopening is played out: the second store receives nothing from
    // the first but the folder.
    std::unique_ptr<ProfileStore> open() const {
        return std::make_unique<ProfileStore>(folder_.path(),
                                              std::make_unique<MemoryCredentialStore>());
    }

    // The alternative held by the variant picks the call, so an int32 goes through writeInt and a
    // string through writeText. Tables of cases can then mix both kinds.
    static void write(ProfileStore& store, std::string_view key, const Value& value) {
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            store.writeInt(key, *number);
        } else {
            store.writeText(key, std::get<std::string>(value));
        }
    }

    // The key holds exactly `value`: read as its own kind it gives the value, read as the
    // other kind it behaves as absent, and the listing shows it once with the right kind.
    static void expectHolds(const ProfileStore& store, const std::string& key, const Value& value) {
        EXPECT_TRUE(store.has(key));
        const auto listed = store.entries();
        // The listing must have exactly one entry, so a test may call this helper only while the
        // store holds a single key. The ASSERT also guards listed[0]; when it fails it leaves this
        // helper, not the calling test.
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].key, key);
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            EXPECT_EQ(store.readInt(key), *number);
            EXPECT_EQ(store.readText(key), "");
            EXPECT_TRUE(listed[0].isInt);
            EXPECT_EQ(listed[0].intValue, *number);
        } else {
            EXPECT_EQ(store.readText(key), std::get<std::string>(value));
            // Text is never converted on the way out: even "0042" must read as the integer 0 here,
            // not as 42.
            EXPECT_EQ(store.readInt(key), 0);
            EXPECT_FALSE(listed[0].isInt);
            EXPECT_EQ(listed[0].textValue, std::get<std::string>(value));
        }
    }

    test::TempFolder folder_;
};

TEST_F(ProfileStoreTest, AbsentKeyReadsAsZeroAndEmptyText) {
    auto store = open();
    EXPECT_FALSE(store->has("never.written"));
    // A stored 0 and a missing key give the same result from readInt, as do a stored empty text
    // and a missing key from readText. Only has() and the listing tell them apart.
    EXPECT_EQ(store->readInt("never.written"), 0);
    EXPECT_EQ(store->readText("never.written"), "");
    EXPECT_TRUE(store->entries().empty());
}

// The name becomes the last part of the test's full name, so it must be unique within the table
// and made of letters and digits.
struct RoundTripCase {
    const char* name;
    std::string key;
    Value value;
};

// GoogleTest finds this overload through the type's namespace and uses it to describe the
// parameter, so messages show the short name instead of a dump of the object's bytes.
void PrintTo(const RoundTripCase& tested, std::ostream* out) { *out << tested.name; }

class ProfileStoreRoundTrip : public ProfileStoreTest,
                              public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(ProfileStoreRoundTrip, ReadsBackAsWrittenAndAfterReopening) {
    const auto& [name, key, value] = GetParam();
    {
        // The inner scope destroys this store before the next one opens, so the second check reads
        // what was left in the folder rather than the state of a live object.
        auto store = open();
        write(*store, key, value);
        expectHolds(*store, key, value);
    }
    auto reopened = open();
    expectHolds(*reopened, key, value);
}

// The text with a NUL byte passes its length, 6 + 1 + 5 = 12, because a string built from the bare
// literal would stop at the NUL and hold only "before".
INSTANTIATE_TEST_SUITE_P(
    Values, ProfileStoreRoundTrip,
    ::testing::Values(
        RoundTripCase{"IntZero", "volume", std::int32_t{0}},
        RoundTripCase{"IntNegative", "offset", std::int32_t{-1}},
        RoundTripCase{"IntMinimum", "low", std::numeric_limits<std::int32_t>::min()},
        RoundTripCase{"IntMaximum", "high", std::numeric_limits<std::int32_t>::max()},
        RoundTripCase{"TextEmpty", "nickname", std::string()},
        RoundTripCase{"TextUtf8", "rider", std::string("Jalan Raya – 速度 🏍 ü")},
        // Bound as a parameter, so quotes and SQL are only characters.
        RoundTripCase{"TextSqlCharacters", "note", std::string("it's'); DROP TABLE profile; --")},
        RoundTripCase{"TextWithNulByte", "blob", std::string("before\0after", 12)},
        // Must stay text: a column with numeric affinity would turn it into an integer.
        RoundTripCase{"TextThatLooksNumeric", "plate", std::string("0042")},
        RoundTripCase{"TextLongerThanAPage", "replay", std::string(100000, 'r')},
        RoundTripCase{"Utf8Key", "garasi.motor.ü", std::int32_t{7}},
        RoundTripCase{"EmptyKey", "", std::string("empty key")}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(ProfileStoreTest, WritingTheOtherKindReplacesTheValue) {
    const struct {
        const char* name;
        Value first;
        Value second;
    } cases[] = {
        {"int then text", std::int32_t{7}, std::string("seven")},
        {"text then int", std::string("seven"), std::int32_t{7}},
    };
    for (const auto& replacement : cases) {
        SCOPED_TRACE(replacement.name);
        // Each case needs a folder of its own, since expectHolds accepts just one entry and a
        // shared folder would carry the previous case's value over. It is declared before the
        // store, so the store is destroyed first.
        test::TempFolder own;
        ProfileStore store(own.path(), std::make_unique<MemoryCredentialStore>());
        write(store, "gear", replacement.first);
        write(store, "gear", replacement.second);
        expectHolds(store, "gear", replacement.second);
    }
}

TEST_F(ProfileStoreTest, RemovedKeyStaysAbsentAfterReopening) {
    {
        auto store = open();
        store->writeInt("best.time", 9120);
        store->writeText("rider", "Budi");
        store->remove("best.time");
        store->remove("never.written");  // removing an absent key is not an error
        EXPECT_FALSE(store->has("best.time"));
        EXPECT_EQ(store->readInt("best.time"), 0);
    }
    auto reopened = open();
    EXPECT_FALSE(reopened->has("best.time"));
    // Since expectHolds demands a single entry, this also shows that "best.time" has gone from the
    // listing and that its removal left the other key alone.
    expectHolds(*reopened, "rider", std::string("Budi"));
}

TEST_F(ProfileStoreTest, EntriesAreSortedByKeyWithTheirKinds) {
    auto store = open();
    // The keys are written out of order, so neither insertion order nor its reverse could pass the
    // checks below.
    store->writeInt("zeta", 26);
    store->writeText("alpha", "a");
    store->writeInt("Mid", -5);
    store->writeText("beta", "b");
    const auto listed = store->entries();
    ASSERT_EQ(listed.size(), 4u);
    // Byte order: capitals sort before lower case.
    EXPECT_EQ(listed[0].key, "Mid");
    EXPECT_TRUE(listed[0].isInt);
    EXPECT_EQ(listed[0].intValue, -5);
    EXPECT_EQ(listed[1].key, "alpha");
    EXPECT_FALSE(listed[1].isInt);
    EXPECT_EQ(listed[1].textValue, "a");
    EXPECT_EQ(listed[2].key, "beta");
    EXPECT_EQ(listed[3].key, "zeta");
    EXPECT_EQ(listed[3].intValue, 26);
}

TEST_F(ProfileStoreTest, MissingFolderIsCreatedWithItsParents) {
    const std::string nested = folder_.file("one/two/three");
    ProfileStore store(nested, std::make_unique<MemoryCredentialStore>());
    store.writeInt("laps", 3);
    EXPECT_EQ(store.path(), nested + "/profile.db");
    EXPECT_TRUE(std::filesystem::is_regular_file(store.path()));
}

TEST_F(ProfileStoreTest, TheDatabaseAndItsJournalFilesAreOwnerOnly) {
    // The umask belongs to the whole process, so the old value is kept and put back at the end for
    // the tests that follow.
    const mode_t previousMask = ::umask(022);  // SQLite alone would make them 0644
    const std::string nested = folder_.file("fresh/profile");
    {
        ProfileStore store(nested, std::make_unique<MemoryCredentialStore>());
        store.writeInt("score", 1500);
        EXPECT_EQ(test::fileMode(folder_.file("fresh")), 0700u);
        EXPECT_EQ(test::fileMode(nested), 0700u);
        // The side files are looked at while the store is still open, because SQLite normally
        // deletes them when the last connection closes.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const std::string path = store.path() + suffix;
            if (!std::filesystem::exists(path)) continue;  // no WAL where the file system cannot share memory
            EXPECT_EQ(test::fileMode(path), 0600u) << path;
        }
    }
    // Left readable by another program: tightened at the next open, the value kept.
    ::chmod((nested + "/profile.db").c_str(), 0644);
    // Capture has to start before the store is constructed, as the message about the mode is
    // expected from the opening itself.
    Log::instance().startCapture();
    ProfileStore again(nested, std::make_unique<MemoryCredentialStore>());
    EXPECT_EQ(test::fileMode(again.path()), 0600u);
    EXPECT_EQ(again.readInt("score"), 1500);
    EXPECT_TRUE(Log::instance().capturedContains(again.path() + " could be read by other users (mode 0644)"));
    Log::instance().stopCapture();
    ::umask(previousMask);
}

// A write has returned, then the process dies without any chance to flush or close: the
// value must already be committed in the files.
TEST_F(ProfileStoreTest, WriteSurvivesAProcessKilledRightAfterItReturns) {
    // The child opens its own store after the fork, so no SQLite connection is carried from one
    // process into the other.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        try {
            ProfileStore store(folder_.path(), std::make_unique<MemoryCredentialStore>());
            store.writeInt("durable.int", 1234567);
            store.writeText("durable.text", "still here");
            ::raise(SIGKILL);
        } catch (...) {
        }
        ::_exit(3);  // only reached when the store failed
    }
    int status = 0;
    // Waiting for the child's death comes before the parent opens the store, so the two never use
    // the database at once.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An exit with code 3 is not a death by signal, so a store that threw in the child stops the
    // test here instead of showing up as missing values.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child did not reach the kill after its writes (status " << status << ")";

    auto store = open();
    EXPECT_EQ(store->readInt("durable.int"), 1234567);
    EXPECT_EQ(store->readText("durable.text"), "still here");
}

}  // namespace
}  // namespace engine
