// Where the profile lives (flag, then environment, then platform default) and the
// process-wide store pointer that game code reaches through profileStore().
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/store/profile_store.h"
#include "tests/support/file_test_support.h"

namespace engine {
namespace {

using Setting = std::optional<std::string>;

// Feeds a table of settings to resolveProfileFolder and, apart from that, takes the process-wide
// store pointer through install and uninstall. In the table nullopt means a setting is absent and
// "" that it is present but empty; the parameterized test applies a row to the environment, calls
// the resolver and compares the folder, or expects a throw when no source is usable.
struct FolderCase {
    const char* name;
    Setting flag;
    Setting gaspolHome;
    Setting xdgDataHome;
    Setting home;
    std::string expected;  // empty: no folder can be found
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const FolderCase& tested, std::ostream* out) { *out << tested.name; }

class ResolveProfileFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ResolveProfileFolder, PicksTheFirstUsableSource) {
    const auto& setting = GetParam();
    // All three variables are set or cleared in every case, so the values of the machine running
    // the test cannot leak in.
    test::ScopedEnvironment gaspolHome("GASPOL_HOME", setting.gaspolHome);
    test::ScopedEnvironment xdgDataHome("XDG_DATA_HOME", setting.xdgDataHome);
    test::ScopedEnvironment home("HOME", setting.home);
    if (setting.expected.empty()) {
        EXPECT_THROW(resolveProfileFolder(setting.flag), std::runtime_error);
    } else {
        EXPECT_EQ(resolveProfileFolder(setting.flag), setting.expected);
    }
}

// GASPOL_HOME is taken as it is, while XDG_DATA_HOME gets /gaspol added: both "/xdg" and "/xdg/"
// give "/xdg/gaspol". A relative XDG path is skipped, so "relative/data" falls through to
// /home/rider/.local/share/gaspol.
INSTANTIATE_TEST_SUITE_P(
    Sources, ResolveProfileFolder,
    ::testing::Values(
        FolderCase{"FlagWinsOverEverything", "/from/flag", "/gaspol/home", "/xdg", "/home/rider",
                   "/from/flag"},
        FolderCase{"GaspolHomeWithoutFlag", std::nullopt, "/gaspol/home", "/xdg", "/home/rider",
                   "/gaspol/home"},
        FolderCase{"EmptyFlagCountsAsUnset", "", "/gaspol/home", "/xdg", "/home/rider",
                   "/gaspol/home"},
        FolderCase{"XdgDataHome", std::nullopt, std::nullopt, "/xdg", "/home/rider",
                   "/xdg/gaspol"},
        FolderCase{"XdgDataHomeWithTrailingSlash", std::nullopt, std::nullopt, "/xdg/",
                   "/home/rider", "/xdg/gaspol"},
        FolderCase{"EmptyGaspolHomeCountsAsUnset", std::nullopt, "", "/xdg", "/home/rider",
                   "/xdg/gaspol"},
        FolderCase{"RelativeXdgDataHomeIsIgnored", std::nullopt, std::nullopt, "relative/data",
                   "/home/rider", "/home/rider/.local/share/gaspol"},
        FolderCase{"HomeLast", std::nullopt, std::nullopt, std::nullopt, "/home/rider",
                   "/home/rider/.local/share/gaspol"},
        FolderCase{"NothingSet", std::nullopt, std::nullopt, std::nullopt, std::nullopt, ""}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(InstalledProfileStore, IsReachableOnlyWhileInstalled) {
    test::TempFolder folder;
    ProfileStore store(folder.path(), std::make_unique<MemoryCredentialStore>());
    ASSERT_FALSE(hasProfileStore());
    EXPECT_THROW(profileStore(), std::logic_error);

    installProfileStore(&store);
    EXPECT_TRUE(hasProfileStore());
    profileStore().writeInt("via.global", 11);
    EXPECT_EQ(store.readInt("via.global"), 11);

    // The installed pointer is process-wide and store is a local, so it has to be cleared before
    // the test ends.
    installProfileStore(nullptr);
    EXPECT_FALSE(hasProfileStore());
    EXPECT_THROW(profileStore(), std::logic_error);
}

}  // namespace
}  // namespace engine
