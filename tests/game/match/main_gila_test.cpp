// The betting duel's controller, waiting panel and start-panel blinker on a bare stage: the
// stakes' agreement, the reports, the leaving, the waiting notice and search-again, and the
// pairing with the real game server.
#include <gtest/gtest.h>

#include "game/match/main_gila.h"
#include "game/match/start_panel_main_gila.h"
#include "game/match/waiting_enemy.h"
#include "tests/game/lobby/lobby_world.h"

namespace game::test {
namespace {

constexpr int kDuelStage = 8;

struct DuelStageOptions {
    bool pair = false;     // MainGila asks the server for a room
    bool waiting = false;  // with the waiting panel
};

// The duel's panels and texts under the stage's controllers, and its components.
void loadDuelStage(LobbyWorld& lobby, DuelStageOptions options) {
    // The builder is kept by the world and may run after this function has returned, so the
    // options are captured by value.
    lobby.world.registerScene(kDuelStage, "duel", [options](engine::World& w) {
        buildTitleStage(w, [&w, options](engine::GameObject& controllers) {
            for (const char* name : {"player1name", "player2name", "player1taruhan", "player2taruhan", "duelInfoText"}) {
                uiObject(w, name, controllers).addComponent<engine::Text>();
            }
            for (const char* name : {"loadingDuel", "taruhanPanel", "StartMainGilaPanel", "infoEnemyNotFound"}) {
                // These panels start hidden, so whatever a test later finds shown was opened by
                // the duel's components.
                uiObject(w, name, controllers).setActive(false);
            }
            engine::GameObject& again = button(w, "buttonReSearch", controllers);
            again.setActive(false);
            button(w, "BackToLobby", controllers);
            // The controller is added after the panels and texts it works with, and pairOnStart is
            // set while the stage is still being built, before the first frame below.
            controllers.addComponent<MainGila>().pairOnStart = options.pair;
            if (options.waiting) controllers.addComponent<WaitingEnemy>();
        });
    });
    lobby.world.loadScene(kDuelStage);
    // One frame lets the new components start before the test touches them.
    lobby.world.runFrame(LobbyWorld::kFrame);
}

// Usable only after loadDuelStage, which creates the controller; the instance is dereferenced
// without a check.
MainGila& duel() { return *MainGila::instance; }
std::string label(const engine::World& world, const char* name) { return componentNamed<engine::Text>(world, name).text; }

// Agreement needs two equal stakes that are not zero. With 3000 and 4000 each label shows its own
// stake, but the stake panel stays open and the agreed stake keeps its starting 1000. With 3000
// and 3000 the start panel replaces the stake panel and the agreed stake becomes 3000.
TEST(MainGila, StakesOpenTheStartPanelOnlyWhenBothAgree) {
    struct Case {
        const char* why;
        int stake1, stake2;
        bool startShown;
    };
    const Case cases[] = {
        {"3000 and 3000: agreed", 3000, 3000, true},
        {"3000 and 4000: not agreed", 3000, 4000, false},
        {"0 and 0: no stake is no agreement", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        LobbyWorld lobby;
        loadDuelStage(lobby, {});
        // With both seats filled the loading panel gives way to the stake panel, before any stake
        // is placed.
        duel().InitPlayer1(10, "Satu", "arena");
        duel().InitPlayer2(20, "Dua", "arena");
        EXPECT_FALSE(shown(lobby.world, "loadingDuel"));
        EXPECT_TRUE(shown(lobby.world, "taruhanPanel"));
        // A stake is matched to its seat by user id: 10 sits in seat 1 and 20 in seat 2.
        duel().setTaruhan(10, c.stake1);
        duel().setTaruhan(20, c.stake2);
        EXPECT_EQ(shown(lobby.world, "StartMainGilaPanel"), c.startShown);
        EXPECT_EQ(shown(lobby.world, "taruhanPanel"), !c.startShown);
        EXPECT_EQ(duel().taruhan(), c.startShown ? c.stake1 : 1000) << "1000 until the stakes agree";
        EXPECT_EQ(label(lobby.world, "player1taruhan"), std::to_string(c.stake1));
        EXPECT_EQ(label(lobby.world, "player2taruhan"), std::to_string(c.stake2));
    }
}

TEST(MainGila, AStakeWithEmptySeatsLandsOnPlayerTwoAndIsReported) {
    LobbyWorld lobby;
    Launcher::player = PlayerInfo(7, "Budi", 9000);
    loadDuelStage(lobby, {});
    EXPECT_TRUE(shown(lobby.world, "loadingDuel")) << "shown from creation";
    // Both seats hold 0, so user 7 matches neither and the stake falls to player 2. Player 1 has
    // no equal stake, so the start panel stays closed.
    duel().PlaceTaruhan(5000);
    EXPECT_EQ(duel().p2taruhan, 5000);
    EXPECT_EQ(label(lobby.world, "player2taruhan"), "5000");
    EXPECT_FALSE(shown(lobby.world, "StartMainGilaPanel"));
    EXPECT_TRUE(lobby.logged("PasangTaruhan user_id 7 taruhan 5000 player1 0 player2 0"));
    // No server listens at the default address, so the report has to fail first. The extra frame
    // afterwards gives anything left for the next frame its turn before the log is read.
    ASSERT_TRUE(lobby.runUntil([&] { return lobby.web.inFlight() == 0; }));
    lobby.world.runFrame(LobbyWorld::kFrame);
    EXPECT_TRUE(lobby.logged("gagal store token")) << "no server: only logged";
    EXPECT_EQ(duel().p2taruhan, 5000) << "the local stake stays";
    // Placing a stake does not move the duel's state by itself, and no answer came that could.
    EXPECT_EQ(duel().stateMainGila, "");
}

TEST(MainGila, LeavingReportsOnlyWithASeatAndAlwaysReturnsToTheLobby) {
    struct Case {
        const char* why;
        std::string room;
        int player1;
        bool report;
    };
    const Case cases[] = {
        {"no room yet: nothing to leave", "", 0, false},
        {"the player's own seat, no opponent: the seat is given back", "arena", 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        LobbyWorld lobby;
        Launcher::player = PlayerInfo(7, "Budi", 9000);
        loadDuelStage(lobby, {.waiting = true});
        // The seat is given to user 7, the same id as the launcher's player, so leaving has a seat
        // to give back. Without a room the step is skipped and both seats stay empty.
        if (!c.room.empty()) duel().InitPlayer1(c.player1, "Budi", c.room);
        click(lobby.world, "BackToLobby");
        // Compared with the expected flag, so the row without a room also proves that no report
        // was logged.
        EXPECT_EQ(lobby.logged("LeaveMainGilaRoom player1 "), c.report);
        // The two runs close in on the return from both sides: 0.1 seconds before the delay ends
        // the duel is still active, and 0.1 seconds after it the lobby is.
        lobby.runSeconds(Launcher::kRestartSeconds - 0.1);
        EXPECT_EQ(lobby.world.activeScene(), kDuelStage);
        lobby.runSeconds(0.2);
        EXPECT_EQ(lobby.world.activeScene(), 0) << "the lobby 2 seconds later";
    }
}

// One wait at a time: after search again, the notice returns 5 seconds after the press, not
// at the next mark of the wait before it.
TEST(WaitingEnemy, TheNoticeComesFiveSecondsAfterSearchAgain) {
    LobbyWorld lobby;
    loadDuelStage(lobby, {.waiting = true});
    EXPECT_TRUE(lobby.logged("Waiting Enemy showPanel"));
    // The notice is absent at 4.9 seconds and present at 5.1. When it comes, the loading panel
    // goes and the search-again button appears.
    lobby.runSeconds(kWaitingEnemySeconds - 0.1);
    EXPECT_FALSE(shown(lobby.world, "infoEnemyNotFound"));
    lobby.runSeconds(0.2);
    EXPECT_TRUE(shown(lobby.world, "infoEnemyNotFound"));
    EXPECT_TRUE(shown(lobby.world, "buttonReSearch"));
    EXPECT_FALSE(shown(lobby.world, "loadingDuel"));

    lobby.runSeconds(2.0);  // the first wait's next mark is 3 seconds away
    click(lobby.world, "buttonReSearch");
    EXPECT_FALSE(shown(lobby.world, "infoEnemyNotFound"));
    EXPECT_TRUE(shown(lobby.world, "loadingDuel"));
    // The press came at about 7.1 seconds, so this run ends near 11.9. That is past the first
    // wait's next mark at 10 but short of the new one at 12.1, so a notice here could only come
    // from a wait that was not cancelled. The 0.4 seconds below then cross 12.1.
    lobby.runSeconds(kWaitingEnemySeconds - 0.2);
    EXPECT_FALSE(shown(lobby.world, "infoEnemyNotFound")) << "the earlier wait was cancelled";
    EXPECT_TRUE(shown(lobby.world, "loadingDuel"));
    lobby.runSeconds(0.4);
    EXPECT_TRUE(shown(lobby.world, "infoEnemyNotFound"));

    duel().InitPlayer2(20, "Dua", "arena");
    click(lobby.world, "buttonReSearch");
    // The opponent was seated before this press, so a full wait passes without a notice and the
    // search-again button stays hidden.
    lobby.runSeconds(kWaitingEnemySeconds + 0.2);
    EXPECT_FALSE(shown(lobby.world, "infoEnemyNotFound")) << "an opponent ends the wait";
    EXPECT_FALSE(shown(lobby.world, "buttonReSearch"));
}

TEST(StartPanelMainGila, BlinksEveryNinetyFramesUntilTheGameStarts) {
    engine::World world;
    engine::GameObject* infoObject = nullptr;
    StartPanelMainGila* made = nullptr;
    {
        // The object, the blinker and its handle are set up in one scope, so Info points at its
        // target before the first frame runs.
        engine::World::BuildScope scope(world);
        infoObject = &world.createObject("infoStartDuel");
        made = &world.createObject("StartPanel").addComponent<StartPanelMainGila>();
        made->Info = engine::ObjectHandle(*infoObject);
    }
    engine::GameObject& info = *infoObject;
    StartPanelMainGila& blinker = *made;
    std::vector<bool> seen;
    // With 90 frames to a phase, the samples fall on frames 1, 91, 181 and 271. Each lies just
    // after a change, which gives shown, hidden, shown, hidden; a full cycle takes 180 frames.
    for (int frame = 0; frame < 4 * kStartPanelBlinkFrames; ++frame) {
        world.runFrame(0.016);
        if (frame % kStartPanelBlinkFrames == 1) seen.push_back(info.activeSelf());
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
    blinker.startGame = true;
    // 270 more frames cover more than a whole cycle, so the object has had time to settle after
    // startGame is set.
    for (int frame = 0; frame < 3 * kStartPanelBlinkFrames; ++frame) world.runFrame(0.016);
    EXPECT_FALSE(info.activeSelf()) << "ends hidden";
}

// Against the real server: the pairing seats the player, the opponent's arrival, stake and
// start come through the poll. The opponent is played by the test through the store.
TEST(MainGila, PairsWithTheServerAndFollowsTheOpponent) {
    GameServerRig server;
    // Budi signs up first and so gets the lower id. The seat checks below depend on this order.
    ASSERT_TRUE(server.store->signup("budi@example.com", "rahasia99", "Budi", 0));
    ASSERT_TRUE(server.store->signup("sari@example.com", "rahasia99", "Sari", 0));
    const auto budi = server.store->login("budi@example.com", "rahasia99");
    const auto sari = server.store->login("sari@example.com", "rahasia99");
    ASSERT_TRUE(budi && sari);
    // Created after the server and so destroyed before it: the client is gone by the time the
    // server shuts down.
    LobbyWorld lobby(server.url());
    Launcher::player = PlayerInfo(static_cast<int>(sari->id), "Sari", 9000);
    loadDuelStage(lobby, {.pair = true, .waiting = true});
    ASSERT_TRUE(lobby.runUntil([] { return !duel().roomid.empty(); }));
    // While she waits alone, Sari holds seat 1 even though her id is the higher one.
    EXPECT_EQ(duel().player1, sari->id);
    EXPECT_EQ(duel().player2, 0);
    EXPECT_TRUE(shown(lobby.world, "loadingDuel"));

    // Budi joins straight through the store, so the game can learn of him only by polling. His
    // lower id then moves Sari from seat 1 to seat 2.
    const auto opponentRoom = server.store->pairRoom(budi->id, 1);
    ASSERT_TRUE(opponentRoom);
    EXPECT_EQ(opponentRoom->room, duel().roomid);
    ASSERT_TRUE(lobby.runUntil([] { return duel().player2 != 0; }));
    EXPECT_EQ(duel().player1, budi->id) << "the lower id is player 1 on both sides";
    EXPECT_EQ(duel().player2, sari->id);
    EXPECT_EQ(label(lobby.world, "player1name"), "Budi");
    EXPECT_EQ(label(lobby.world, "player2name"), "Sari");
    EXPECT_FALSE(shown(lobby.world, "loadingDuel"));

    // Budi's side of the stakes, written straight into the store. The room id is read from the
    // duel at the time of the call, so the pairing must be finished.
    const auto seats = [&](std::int64_t user, std::int64_t stake) {
        return server.store->placeStake(user, stake, duel().roomid, budi->id, sari->id, 2);
    };
    ASSERT_EQ(seats(budi->id, 3000), server::DuelOutcome::Done);
    ASSERT_TRUE(lobby.runUntil([] { return duel().p1taruhan == 3000; }));
    EXPECT_FALSE(shown(lobby.world, "StartMainGilaPanel"));
    // The player's own stake counts at once: it equals the 3000 already polled for Budi, so the
    // start panel opens with no further wait. The state "start" still has to come from the server.
    duel().PlaceTaruhan(3000);
    EXPECT_TRUE(shown(lobby.world, "StartMainGilaPanel"));
    ASSERT_TRUE(lobby.runUntil([] { return duel().stateMainGila == "start"; }));
    duel().StartMainGila();
    // Starting is not immediate: the duel counts as started only some frames later, and the
    // launcher's state and stake are checked after that.
    ASSERT_TRUE(lobby.runUntil([] { return duel().started(); }));
    EXPECT_EQ(lobby.launcher().playerState, "readyrace");
    EXPECT_EQ(lobby.launcher().taruhan, 3000);
    EXPECT_EQ(label(lobby.world, "duelInfoText"), "DUEL DIMULAI!  taruhan 3000");
}

}  // namespace
}  // namespace game::test
