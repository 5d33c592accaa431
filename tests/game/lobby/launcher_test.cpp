// The launcher's server calls and its small scene flows: the player reload, the activity
// report, the delayed lobby reload, the offline lobby join and the versus display.
#include "game/lobby/show_versus.h"
#include "game/profile/offline_profile.h"
#include "tests/game/lobby/lobby_world.h"

namespace game::test {
namespace {

// A registered server account whose credentials are in the store, and a current record
// that differs from what the server holds.
struct AccountOnServer {
    // Sets up three sides that disagree on purpose: the server holds "Adi" with a new account's
    // coins, the store holds 2500, and the record has a local id. The password argument goes only
    // into the store, so anything but the registered one makes the login fail. No user id or name
    // key is written.
    explicit AccountOnServer(LobbyWorld& lobby, GameServerRig& server, const std::string& password) {
        EXPECT_TRUE(server.store->signup("adi@example.com", "kata-sandi-1", "Adi", 0));
        lobby.store->writeText(keys::kEmail, "adi@example.com");
        lobby.store->writeText(keys::kPassword, password);
        lobby.store->writeInt(keys::kScore, 2500);
        Launcher::player = PlayerInfo(kLocalId, " Adi", 2500);
    }
    // The tests wait for the record's id to change from this value, or back to it, so it must not
    // be an id the server hands out.
    static constexpr int kLocalId = 1234567890;
};

TEST(ReloadPlayer, AnAcceptedAnswerBecomesTheRecordAndTheStoreKeepsItsBalance) {
    GameServerRig server;
    LobbyWorld lobby(server.url());
    AccountOnServer account(lobby, server, "kata-sandi-1");
    lobby.launcher().ReloadPlayer();
    ASSERT_TRUE(lobby.runUntil([] { return Launcher::player->user_id != AccountOnServer::kLocalId; }));
    EXPECT_GT(Launcher::player->user_id, 0);
    EXPECT_EQ(Launcher::player->name, "Adi");
    EXPECT_EQ(Launcher::player->score, server::GameStore::kNewAccountCoins) << "the server's balance";
    EXPECT_EQ(lobby.store->readInt(keys::kScore), 2500) << "the store is not touched";
    for (const auto& line : engine::Log::instance().captured()) {
        EXPECT_EQ(line.text.find("kata-sandi-1"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(Launcher::player->token), std::string::npos) << line.text;
    }

    // The next title start builds the record from the store again: its balance comes back.
    lobby.store->writeInt(keys::kUserId, AccountOnServer::kLocalId);
    lobby.store->writeText(keys::kName, "Adi");
    lobby.loadTitle();
    ASSERT_TRUE(lobby.runUntil([] { return Launcher::player->user_id == AccountOnServer::kLocalId; }));
    EXPECT_EQ(Launcher::player->score, 2500);
}

TEST(ReloadPlayer, ARefusalOrNoServerLeavesTheRecord) {
    for (const bool serverUp : {true, false}) {
        SCOPED_TRACE(serverUp ? "wrong password" : "no server");
        GameServerRig server;
        // In the second round the rig still runs, because the account setup signs up on it, but
        // the lobby is pointed at a port where no server is expected.
        LobbyWorld lobby(serverUp ? server.url() : "http://127.0.0.1:9");
        AccountOnServer account(lobby, server, "wrong-password");
        lobby.launcher().ReloadPlayer();
        // The record must not change, so it cannot tell when the answer has come; the log line
        // does.
        ASSERT_TRUE(lobby.runUntil([&] { return lobby.logged(serverUp ? "user_id 0" : "failed reload player login"); }));
        EXPECT_EQ(Launcher::player->user_id, AccountOnServer::kLocalId);
        EXPECT_EQ(Launcher::player->score, 2500);
    }
}

TEST(PostActivity, KeptAlwaysAndSentForAConnectedPlayer) {
    GameServerRig server;
    LobbyWorld lobby(server.url());
    // Two accounts: the server hands out ids from 2 (the game counts ids above 1 as connected).
    ASSERT_TRUE(server.store->signup("first@example.com", "kata-sandi-1", "First", 0));
    ASSERT_TRUE(server.store->signup("win@example.com", "kata-sandi-2", "Wina", 0));
    const auto account = server.store->login("win@example.com", "kata-sandi-2");
    ASSERT_TRUE(account.has_value());
    const int id = static_cast<int>(account->id);

    Launcher::player.reset();  // not connected: kept, not sent
    lobby.launcher().PostActivity(id, "race", "win");
    EXPECT_EQ(lobby.web.inFlight(), 0u);

    Launcher::player = PlayerInfo(id, "Wina", 0);
    lobby.launcher().PostActivity(id, "race", "win");
    lobby.launcher().PostActivity(id, "item", "beli motor");
    // Two and not three: the report made without a player is not sent later, once there is one.
    EXPECT_EQ(lobby.web.inFlight(), 2u);
    ASSERT_TRUE(lobby.runUntil([&] { return lobby.web.inFlight() == 0; }));
    // All three reports are kept, including the unsent one, which is why the item report is at
    // index 2.
    ASSERT_EQ(lobby.launcher().activityReports.size(), 3u);
    EXPECT_EQ(lobby.launcher().activityReports[2].data, "beli motor");
    // Wina won twice on the launcher's list, but only the second win was sent. The item report
    // does not count as a win.
    EXPECT_EQ(server.store->topRiders(), "1. Wina - 1 menang\n2. First - 0 menang") << "one win reached the server";
}

TEST(LauncherFlows, DelayedReloadOfflineJoinAndVersus) {
    LobbyWorld lobby;
    lobby.loadTitle();
    // Leaves scene 0 first, so that finding it active again proves the reload happened.
    lobby.world.loadScene(1);
    lobby.launcher().RestartGame();
    // The reload must not have come after 1.9 s and must be done by 2.05 s, which pins the delay
    // at about two seconds.
    lobby.runSeconds(1.9);
    EXPECT_EQ(lobby.world.activeScene(), 1);
    lobby.runSeconds(0.15);
    EXPECT_EQ(lobby.world.activeScene(), 0);

    Launcher::player = PlayerInfo(kOfflineUserId, " Budi", 700);
    // The launcher works through its own references to the two panels, so they are handed over
    // here. The join hides the first and destroys the second.
    lobby.launcher().loading = objectNamed(lobby.world, "loading");
    lobby.launcher().loadingWIthInfo = objectNamed(lobby.world, "loadingWIthInfo");
    objectNamed(lobby.world, "loading").setActive(true);
    objectNamed(lobby.world, "loadingWIthInfo").setActive(true);
    lobby.launcher().JoinLobbyOffline();
    lobby.world.runFrame(LobbyWorld::kFrame);
    EXPECT_EQ(lobby.launcher().playerState, "joinedlobby");
    EXPECT_EQ(openMenus(), std::vector<std::string>{"title"});
    EXPECT_EQ(componentNamed<engine::Text>(lobby.world, "scoreText").text, "700");
    EXPECT_FALSE(shown(lobby.world, "loading"));
    EXPECT_EQ(findInScene(lobby.world, "loadingWIthInfo"), nullptr) << "destroyed";

    std::vector<engine::GameObject*> players, bots;
    showVersus& versus = lobby.world.createObject("versus").addComponent<showVersus>();
    for (int i = 0; i < 3; ++i) {
        players.push_back(&lobby.world.createObject("player" + std::to_string(i)));
        bots.push_back(&lobby.world.createObject("bot" + std::to_string(i)));
        // The handles go to the component, while the plain pointers stay with the test to read
        // each object's state afterwards.
        versus.playerUse.emplace_back(players.back());
        versus.botUse.emplace_back(bots.back());
    }
    // The two indexes differ, so mixing up the player and bot lists would fail. Player 1 and bot 0
    // stay active and the other four objects are switched off.
    versus.showOff(1, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(players[static_cast<std::size_t>(i)]->activeSelf(), i == 1) << i;
        EXPECT_EQ(bots[static_cast<std::size_t>(i)]->activeSelf(), i == 0) << i;
    }
}

}  // namespace
}  // namespace game::test
