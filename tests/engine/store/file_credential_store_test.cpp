// The owner-only credential file: round trips, its mode after every write, refusal of files
// other users can reach or that belong to someone else, and malformed contents.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/store/credential_store.h"
#include "tests/support/file_test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Runs a FileCredentialStore on a path in a temporary folder and checks both what it returns and
// what it logs. Several tests change the file from outside, by mode, owner, link or raw bytes, and
// look at how the next call takes it. The log is captured for the length of each test and warned()
// scans that capture, so a test that loops over cases restarts the capture for each one.
class FileCredentialStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Log::instance().startCapture(); }
    void TearDown() override { Log::instance().stopCapture(); }

    bool warned() const {
        for (const auto& line : Log::instance().captured()) {
            if (line.level == LogLevel::Warning) return true;
        }
        return false;
    }

    // Members are initialized in declaration order: path_ needs the folder, and store_ needs the
    // path.
    test::TempFolder folder_;
    const std::string path_ = folder_.file("credentials.json");
    FileCredentialStore store_{path_};
};

TEST_F(FileCredentialStoreTest, MissingFileIsEmptyWithoutAWarning) {
    EXPECT_FALSE(store_.get("password").has_value());
    EXPECT_FALSE(warned());
}

TEST_F(FileCredentialStoreTest, ValuesPersistAcrossInstancesAndRemoveTouchesOnlyItsKey) {
    store_.set("password", "first");
    store_.set("token", "tok-123 \"quoted\" ü");
    store_.set("password", "second");

    FileCredentialStore again(path_);
    EXPECT_EQ(again.get("password"), "second");
    EXPECT_EQ(again.get("token"), "tok-123 \"quoted\" ü");

    again.remove("password");
    again.remove("never-set");
    // store_ sees the removal made through the other instance, so a get has to reflect the file as
    // it is now and not a copy kept from an earlier write.
    EXPECT_FALSE(store_.get("password").has_value());
    EXPECT_EQ(store_.get("token"), "tok-123 \"quoted\" ü");
}

TEST_F(FileCredentialStoreTest, EveryWriteLeavesAnOwnerOnlyFileAndNoTemporaryFiles) {
    // A permissive umask must not widen the file, and a widened file is narrowed again.
    const mode_t previousUmask = ::umask(0);
    store_.set("password", "one");
    EXPECT_EQ(test::fileMode(path_), 0600u);
    ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
    store_.set("password", "two");
    EXPECT_EQ(test::fileMode(path_), 0600u);
    store_.remove("password");
    EXPECT_EQ(test::fileMode(path_), 0600u);
    ::umask(previousUmask);

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"credentials.json"});
}

TEST_F(FileCredentialStoreTest, FileOthersCanReachIsRefusedWithoutShowingTheValue) {
    // Only the bits for group and others decide: 0700 & 077 is 0 and is accepted, 0640 & 077 is
    // 040 and is refused. One bit is enough, read or write, as 0604 and 0602 show.
    const struct {
        mode_t mode;
        bool accepted;
    } cases[] = {
        {0600, true},  {0400, true},  {0700, true},  {0644, false},
        {0640, false}, {0620, false}, {0604, false}, {0602, false},
    };
    const std::string secret = "value-in-the-file-4242";
    for (const auto& [mode, accepted] : cases) {
        SCOPED_TRACE(testing::Message() << "mode 0" << std::oct << mode);
        // Writing comes before chmod because every write puts the mode back to 0600.
        store_.set("password", secret);
        ASSERT_EQ(::chmod(path_.c_str(), mode), 0);
        Log::instance().startCapture();
        if (accepted) {
            EXPECT_EQ(store_.get("password"), secret);
        } else {
            EXPECT_FALSE(store_.get("password").has_value());
            EXPECT_TRUE(Log::instance().capturedContains(path_));
        }
        EXPECT_EQ(warned(), !accepted);
        EXPECT_FALSE(Log::instance().capturedContains(secret));
        ASSERT_EQ(::chmod(path_.c_str(), 0600), 0);
    }
}

TEST_F(FileCredentialStoreTest, FileOwnedBySomeoneElseIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "handing the file to another user needs root";
    store_.set("password", "not-yours");
    ASSERT_EQ(::chown(path_.c_str(), 65534, 65534), 0);
    // The mode is not changed, and root can normally read the file whoever owns it, so the refusal
    // has to come from the ownership check.
    EXPECT_FALSE(store_.get("password").has_value());
    EXPECT_TRUE(Log::instance().capturedContains("not owned by this user"));
}

TEST_F(FileCredentialStoreTest, LinkInPlaceOfTheFileIsNotFollowed) {
    const std::string target = folder_.file("elsewhere.json");
    test::writeFile(target, R"({"password": "planted"})");
    fs::create_symlink(target, path_);
    EXPECT_FALSE(store_.get("password").has_value());
    EXPECT_TRUE(warned());
}

TEST_F(FileCredentialStoreTest, MalformedFileReadsAsEmptyAndIsReplacedOnTheNextWrite) {
    const struct {
        const char* name;
        std::string contents;
        bool warns;
    } cases[] = {
        {"empty file", "", true},
        {"cut short", R"({"password": "abc)", true},
        {"array", R"(["password", "abc"])", true},
        {"bare string", R"("abc")", true},
        {"invalid UTF-8", "{\"password\": \"\xff\xfe\"}", true},
        // Well-formed, but the entry is not text: absent, nothing to warn about.
        {"number value", R"({"password": 5})", false},
    };
    for (const auto& malformed : cases) {
        SCOPED_TRACE(malformed.name);
        test::writeFile(path_, malformed.contents);
        // The last case expects no warning after five that do, so their lines must not count here.
        Log::instance().startCapture();
        EXPECT_FALSE(store_.get("password").has_value());
        EXPECT_EQ(warned(), malformed.warns);

        // A set on unreadable contents must start afresh instead of failing; accept() then checks
        // that the whole file is valid JSON, not just that the key can be found.
        store_.set("password", "fresh");
        EXPECT_EQ(store_.get("password"), "fresh");
        EXPECT_TRUE(nlohmann::json::accept(test::readFile(path_)));
    }
}

TEST_F(FileCredentialStoreTest, ValueThatIsNotUtf8IsRejectedAndTheFileKept) {
    store_.set("password", "kept");
    // 0xc3 opens a two-byte UTF-8 sequence, but 0x28 is not a continuation byte (0x80 to 0xbf).
    // The value must be refused before the file is replaced, or "kept" would be lost.
    EXPECT_THROW(store_.set("password", "\xc3\x28"), std::invalid_argument);
    EXPECT_EQ(store_.get("password"), "kept");
}

}  // namespace
}  // namespace engine
