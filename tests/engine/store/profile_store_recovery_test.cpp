// A profile database that SQLite cannot read is moved aside byte for byte, a new store is
// started, and the move is logged; errors that are not damage leave the file alone.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/store/damaged_file.h"
#include "engine/store/profile_store.h"
#include "tests/support/file_test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// "profile.db.damaged-yyyymmddThhmmssZ", optionally followed by "-<counter>".
bool isDamagedName(std::string_view name) {
    constexpr std::string_view prefix = "profile.db.damaged-";
    constexpr std::string_view shape = "ddddddddTddddddZ";  // d: a digit
    if (name.substr(0, prefix.size()) != prefix) return false;
    name.remove_prefix(prefix.size());
    if (name.size() < shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        if (shape[i] == 'd' ? !digit : name[i] != shape[i]) return false;
    }
    name.remove_prefix(shape.size());
    if (name.empty()) return true;
    if (name.size() < 2 || name[0] != '-') return false;
    return name.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

// The moved-aside databases in `folder` (their moved side files are not counted).
std::vector<std::string> damagedFilesIn(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (isDamagedName(name)) found.push_back(name);
    }
    return found;
}

// Fills a store with enough rows to span several pages, closes it cleanly and returns it.
void writeHealthyStore(const std::string& folder) {
    ProfileStore store(folder, std::make_unique<MemoryCredentialStore>());
    for (int i = 0; i < 300; ++i) {
        store.writeText("key." + std::to_string(i), std::string(40, static_cast<char>('a' + i % 26)));
    }
}

struct DamageCase {
    const char* name;
    // Leaves a damaged profile.db in the folder.
    std::function<void(const std::string& folder)> damage;
};

void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.name; }

class DamagedProfileStore : public ::testing::TestWithParam<DamageCase> {
protected:
    void SetUp() override { Log::instance().startCapture(); }
    void TearDown() override { Log::instance().stopCapture(); }
    test::TempFolder folder_;
};

TEST_P(DamagedProfileStore, IsMovedAsideIntactAndReplacedByAnEmptyStore) {
    GetParam().damage(folder_.path());
    const std::string dbPath = folder_.file("profile.db");
    const std::string damagedBytes = test::readFile(dbPath);

    {
        ProfileStore store(folder_.path(), std::make_unique<MemoryCredentialStore>());
        ASSERT_TRUE(store.recoveredFrom().has_value());
        const std::string moved = *store.recoveredFrom();
        EXPECT_TRUE(isDamagedName(fs::path(moved).filename().string())) << moved;
        EXPECT_EQ(fs::path(moved).parent_path(), fs::path(folder_.path()));
        EXPECT_EQ(test::readFile(moved), damagedBytes);
        EXPECT_TRUE(Log::instance().capturedContains("profile store damaged, moved aside to " +
                                                     moved + "; starting a new profile"));

        EXPECT_TRUE(store.entries().empty());
        store.writeInt("after.recovery", 5);
    }

    ProfileStore reopened(folder_.path(), std::make_unique<MemoryCredentialStore>());
    EXPECT_FALSE(reopened.recoveredFrom().has_value());
    EXPECT_EQ(reopened.readInt("after.recovery"), 5);
    EXPECT_EQ(damagedFilesIn(folder_.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedProfileStore,
    ::testing::Values(
        DamageCase{"NotADatabase",
                   [](const std::string& folder) {
                       test::writeFile(folder + "/profile.db", std::string(4096, 'x'));
                   }},
        DamageCase{"GarbageAfterTheHeader",
                   [](const std::string& folder) {
                       test::writeFile(folder + "/profile.db",
                                       std::string("SQLite format 3\0", 16) + std::string(8176, '\xff'));
                   }},
        // The header reads well; only the integrity check finds the overwritten page.
        DamageCase{"OverwrittenTablePage",
                   [](const std::string& folder) {
                       writeHealthyStore(folder);
                       std::string bytes = test::readFile(folder + "/profile.db");
                       ASSERT_GT(bytes.size(), 3u * 4096u);
                       bytes.replace(4096, 4096, std::string(4096, 'x'));
                       test::writeFile(folder + "/profile.db", bytes);
                   }},
        DamageCase{"TruncatedMidPage",
                   [](const std::string& folder) {
                       writeHealthyStore(folder);
                       std::string bytes = test::readFile(folder + "/profile.db");
                       bytes.resize(bytes.size() / 2 + 100);
                       test::writeFile(folder + "/profile.db", bytes);
                   }}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The WAL beside a damaged file belongs to it: it moves along instead of being replayed into
// the new store.
TEST(DamagedProfileStoreSideFiles, WalMovesWithTheDamagedFile) {
    test::TempFolder folder;
    const std::string walBytes(2000, 'w');
    test::writeFile(folder.file("profile.db"), std::string(4096, 'x'));
    test::writeFile(folder.file("profile.db-wal"), walBytes);

    ProfileStore store(folder.path(), std::make_unique<MemoryCredentialStore>());
    ASSERT_TRUE(store.recoveredFrom().has_value());
    EXPECT_EQ(test::readFile(*store.recoveredFrom() + "-wal"), walBytes);
    EXPECT_FALSE(test::fileContains(folder.file("profile.db-wal"), walBytes));
}

// A profile.db that cannot be opened for another reason is not damage: nothing is moved.
TEST(DamagedProfileStoreSideFiles, UnopenableFileIsLeftWhereItIs) {
    test::TempFolder folder;
    fs::create_directory(folder.file("profile.db"));
    EXPECT_THROW(ProfileStore(folder.path(), std::make_unique<MemoryCredentialStore>()),
                 std::runtime_error);
    EXPECT_TRUE(fs::is_directory(folder.file("profile.db")));
    EXPECT_TRUE(damagedFilesIn(folder.path()).empty());
}

TEST(MoveDamagedFileAside, NamesByUtcTimeAndCountsUpWhenTheNameIsTaken) {
    test::TempFolder folder;
    const std::string path = folder.file("profile.db");
    using namespace std::chrono;
    const auto when = sys_days{year{2024} / March / 1} + hours{10} + minutes{15} + seconds{9};

    test::writeFile(path, "first");
    test::writeFile(path + "-wal", "first wal");
    const std::string first = moveDamagedFileAside(path, when);
    EXPECT_EQ(first, path + ".damaged-20240301T101509Z");

    test::writeFile(path, "second");
    const std::string second = moveDamagedFileAside(path, when);
    EXPECT_EQ(second, path + ".damaged-20240301T101509Z-1");

    // A name held only by a side file is taken as well.
    test::writeFile(path + ".damaged-20240301T101509Z-2-shm", "stray");
    test::writeFile(path, "third");
    EXPECT_EQ(moveDamagedFileAside(path, when), path + ".damaged-20240301T101509Z-3");

    EXPECT_EQ(test::readFile(first), "first");
    EXPECT_EQ(test::readFile(first + "-wal"), "first wal");
    EXPECT_EQ(test::readFile(second), "second");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path + "-wal"));
}

}  // namespace
}  // namespace engine
