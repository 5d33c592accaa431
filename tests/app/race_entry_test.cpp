// The lobby's mode entry and `gaspol race` go into a race the same way: for every mode the
// command offers, at the balance of every coin threshold and one coin below it, both let the
// player in or both refuse him with the lobby's alert.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/lobby/lobby_alerts.h"
#include "game/profile/race_mode.h"
#include "tests/game/lobby/lobby_world.h"
#include "tests/support/file_test_support.h"
#include "tests/support/process.h"

namespace game::test {
namespace {

using test_support::runProcess;

const std::map<std::string, std::string> kEnvironment{{"GASPOL_CREDENTIALS", "file"}};

// The lobby button of each mode the race command offers.
const std::map<std::string_view, std::string> kButtons{
    {"liar", "FindRoom"}, {"resmi", "FindRoomResmi"}, {"royalrumble", "FindRoom4player"}, {"practice", "FindPractice"}};

struct Entry {
    bool entered = false;
    bool alerted = false;  // refused with "Coin is not enough !! add more coin"
};

// The lobby: an offline player holding `coins` presses the mode's button.
Entry lobbyEntry(const RaceModeInfo& mode, int coins) {
    LobbyWorld lobby;
    lobby.loadTitle();
    lobby.type("inputNickNameField", "Budi");
    click(lobby.world, "ButtonLoginClick");
    lobby.store->writeInt(keys::kScore, coins);
    Launcher::player->score = coins;
    click(lobby.world, kButtons.at(mode.mode));
    return {lobby.launcher().isSearching() && lobby.launcher().RaceMode == mode.mode,
            alertText() == alerts::kCoinNotEnough};
}

// The race command on a stored player holding `coins`.
Entry commandEntry(const RaceModeInfo& mode, int coins) {
    engine::test::TempFolder folder;
    const std::string dir = folder.path();
    EXPECT_EQ(runProcess(GASPOL_EXECUTABLE, {"--profile-dir", dir, "profile", "set", "user_id", "1234567890"}, kEnvironment)
                  .exitCode,
              0);
    EXPECT_EQ(runProcess(GASPOL_EXECUTABLE, {"--profile-dir", dir, "profile", "set", "score", std::to_string(coins)},
                         kEnvironment)
                  .exitCode,
              0);
    const auto run = runProcess(GASPOL_EXECUTABLE,
                                {"race", "--mode", std::string(mode.mode), "--driver", "idle", "--balloon", "skip",
                                 "--profile-dir", dir},
                                kEnvironment);
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.err;
    return {run.exitCode == 0, run.exitCode == 1 && run.err.find(alerts::kCoinNotEnough) != std::string::npos};
}

TEST(RaceEntry, TheLobbyAndTheRaceCommandAgreeAtEveryThreshold) {
    // Every threshold of the table, the one coin below it, and no coins at all and a debt
    // (practice has no threshold).
    std::set<int> balances{0, -1};
    for (const RaceModeInfo& row : kRaceModes) {
        balances.insert(row.minimumCoins);
        balances.insert(row.minimumCoins - 1);
    }
    for (const RaceModeInfo& row : kRaceModes) {
        if (!row.recorded) continue;  // not offered by the command
        for (int coins : balances) {
            SCOPED_TRACE(std::string(row.mode) + " with " + std::to_string(coins) + " coins");
            const Entry lobby = lobbyEntry(row, coins);
            const Entry command = commandEntry(row, coins);
            EXPECT_EQ(lobby.entered, command.entered);
            EXPECT_EQ(lobby.alerted, command.alerted);
            EXPECT_NE(lobby.entered, lobby.alerted) << "entered, or refused with the alert";
            // The edges themselves: the threshold lets in, one coin below does not, and a mode
            // without a threshold lets in a player in debt.
            if (coins == row.minimumCoins) {
                EXPECT_TRUE(lobby.entered);
            }
            if (coins == row.minimumCoins - 1) {
                EXPECT_EQ(lobby.entered, row.minimumCoins <= 0);
            }
        }
    }
}

}  // namespace
}  // namespace game::test
