// The developer's news and the rankings panel against the real game server on loopback.
#include <gtest/gtest.h>

#include "game/services/info_dari_dev.h"
#include "game/services/joki_list.h"
#include "tests/game/lobby/lobby_world.h"

namespace game::test {
namespace {

// Drives infoDariDev and jokiList on a title stage, either against a server rig or with nothing
// listening. Data goes into the server's store and the lobby's local store first, then the stage
// is loaded and frames are run by hand. Answers arrive over real requests, so the tests wait until
// none is in flight before they look at texts, menus, log lines and stored keys. Launcher::player
// is static state: a test that needs a player sets it after building the LobbyWorld and before
// loading the stage.
constexpr int kStage = 7;  // a title stage with the component under test

// Builds the stage with the news check under `today`, or the rankings panel's three texts
// and its component; loads it.
void loadNewsStage(LobbyWorld& lobby, std::string today) {
    // The day is captured by value at each level, since the component keeps its `today` function
    // after this helper has returned and the parameter is gone.
    lobby.world.registerScene(kStage, "news", [today](engine::World& w) {
        buildTitleStage(w, [today](engine::GameObject& controllers) {
            controllers.addComponent<infoDariDev>().today = [today] { return today; };
        });
    });
    lobby.world.loadScene(kStage);
}

void loadRankingsStage(LobbyWorld& lobby) {
    lobby.world.registerScene(kStage, "rankings", [](engine::World& w) {
        buildTitleStage(w, [&w](engine::GameObject& controllers) {
            // The texts are created before the component is added, so they are there whenever it
            // looks for them. "before" marks a text that no answer has touched.
            for (const char* name : {"JokiText", "historyText", "rankPlayerText"}) {
                w.createObject(name, &controllers).addComponent<engine::Text>().text = "before";
            }
            controllers.addComponent<jokiList>();
        });
    });
    lobby.world.loadScene(kStage);
}

std::string textOf(engine::World& world, const char* name) {
    // A missing object or a missing Text gives a readable placeholder with the name in it, so a
    // comparison fails with a message instead of dereferencing null.
    engine::GameObject* object = findInScene(world, name);
    const engine::Text* text = object != nullptr ? object->getComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->text : std::string("(no text ") + name + ")";
}

TEST(DeveloperNews, OncePerDayAndOncePerMessage) {
    struct Case {
        const char* why;
        std::optional<std::string> lastCheck;
        std::optional<int> storedId;
        std::optional<int> messageId;  // none: the server has no message
        bool shown;
    };
    // The stored id is the lowest one still to show: message 3 is skipped against a stored 5, but
    // shown against a stored 3 or against none.
    const Case cases[] = {
        {"checked today already: no request", "12/24", std::nullopt, 1, false},
        {"checked yesterday, no message: nothing shown", "12/23", std::nullopt, std::nullopt, false},
        {"message 3, stored 5: already past it", std::nullopt, 5, 3, false},
        {"message 3, stored 3: shown", std::nullopt, 3, 3, true},
        {"message 3, nothing stored: shown", std::nullopt, std::nullopt, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A new server and a new lobby per case keep the day and the id stored by one case out of
        // the next.
        GameServerRig server;
        if (c.messageId) server.store->setDeveloperMessage(*c.messageId, "Balapan malam ini");
        LobbyWorld lobby(server.url());
        if (c.lastCheck) lobby.store->writeText(keys::kLastCheckInfo, *c.lastCheck);
        if (c.storedId) lobby.store->writeInt(keys::kIdPesan, *c.storedId);
        loadNewsStage(lobby, "12/24");
        // Stops 0.2 s short of the delay; the 0.3 s run after it crosses the delay by 0.1 s, so
        // the request has to start between the two.
        lobby.runSeconds(kNewsCheckDelaySeconds - 0.2);
        EXPECT_EQ(lobby.web.inFlight(), 0u) << "nothing before 4 seconds";
        lobby.runSeconds(0.3);
        // Also holds at once in the case that sends no request, so one wait serves the whole
        // table.
        ASSERT_TRUE(lobby.runUntil([&] { return lobby.web.inFlight() == 0; }));
        lobby.runSeconds(0.1);
        // The day is stored whether or not there was a message, and also when the message was
        // already past.
        EXPECT_EQ(lobby.store->readText(keys::kLastCheckInfo), "12/24");
        // An empty optional never equals a filled one, so the log line is expected in the first
        // case only.
        EXPECT_EQ(lobby.logged("infoDariDev start sudah ada"), c.lastCheck == std::optional<std::string>("12/24"));
        const bool open = openMenus() == std::vector<std::string>{"signup", kAlertWithoutAds};
        EXPECT_EQ(open, c.shown);
        if (c.shown) {
            EXPECT_EQ(alertText(), "Balapan malam ini");
            // Showing message 3 stores 4, which is what makes a later check skip 3 and accept 4.
            EXPECT_EQ(lobby.store->readInt(keys::kIdPesan), *c.messageId + 1) << "the next id still to show";
        }
    }
}

// The shown message's id is kept, so the next day's check does not show it again; a newer
// message is shown.
TEST(DeveloperNews, AShownMessageDoesNotComeBackTheNextDay) {
    GameServerRig server;
    server.store->setDeveloperMessage(3, "Balapan malam ini");
    // One lobby serves all three days, so the stored day and id carry over from one load to the
    // next.
    LobbyWorld lobby(server.url());
    const auto dayOf = [&](const std::string& day) {
        loadNewsStage(lobby, day);
        lobby.runSeconds(kNewsCheckDelaySeconds + 0.1);
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a lambda that returns bool.
        EXPECT_TRUE(lobby.runUntil([&] { return lobby.web.inFlight() == 0; }));
        lobby.runSeconds(0.1);
        return openMenus() == std::vector<std::string>{"signup", kAlertWithoutAds};
    };
    EXPECT_TRUE(dayOf("12/24"));
    EXPECT_FALSE(dayOf("12/25")) << "the same message, the next day";
    // The first day left 4 as the next id. Message 3 was below it on the second day; message 4
    // meets it on the third.
    server.store->setDeveloperMessage(4, "Turnamen baru");
    EXPECT_TRUE(dayOf("12/26"));
    EXPECT_EQ(alertText(), "Turnamen baru");
}

TEST(DeveloperNews, AFailedRequestIsSilentAndNotRepeatedThatDay) {
    LobbyWorld lobby;  // nothing listens
    loadNewsStage(lobby, "12/24");
    lobby.runSeconds(kNewsCheckDelaySeconds + 0.1);
    ASSERT_TRUE(lobby.runUntil([&] { return lobby.web.inFlight() == 0; }));
    lobby.runSeconds(0.1);
    EXPECT_EQ(openMenus(), (std::vector<std::string>{"signup"}));
    // The day is stored despite the failure, and a stored day equal to today is what holds back
    // another request.
    EXPECT_EQ(lobby.store->readText(keys::kLastCheckInfo), "12/24");
}

TEST(RankingsPanel, ShowsTheServersTextsAndTheOwnRank) {
    struct Case {
        const char* why;
        std::optional<std::string> storedName;
        const char* rankPrefix;
    };
    // The current player is called Budi in both cases, so "Rank kamu" in the second shows that the
    // prefix comes from the stored name and not from Launcher::player.
    const Case cases[] = {{"a stored name", "Budi", "Rank Budi "}, {"no stored name", std::nullopt, "Rank kamu "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        GameServerRig server;
        ASSERT_TRUE(server.store->signup("budi@example.com", "rahasia99", "Budi", 0));
        const auto budi = server.store->login("budi@example.com", "rahasia99");
        ASSERT_TRUE(budi);
        ASSERT_TRUE(server.store->recordHistory(budi->id, "race", "win", 1));
        LobbyWorld lobby(server.url());
        if (c.storedName) lobby.store->writeText(keys::kName, *c.storedName);
        // Carries the id the server gave at login, because the expected rank below is the server's
        // rank for that same id.
        Launcher::player = PlayerInfo(static_cast<int>(budi->id), "Budi", 1500);
        loadRankingsStage(lobby);
        lobby.world.runFrame(LobbyWorld::kFrame);
        EXPECT_EQ(lobby.web.inFlight(), 3u) << "the three requests go out together";
        ASSERT_TRUE(lobby.runUntil([&] { return lobby.web.inFlight() == 0; }));
        lobby.runSeconds(0.1);
        // The expected text is read from the server's own store, so the check covers the way from
        // store to panel without fixing the format of the list here.
        EXPECT_EQ(textOf(lobby.world, "JokiText"), server.store->topRiders());
        EXPECT_EQ(textOf(lobby.world, "historyText"), "Budi menang");
        EXPECT_EQ(textOf(lobby.world, "rankPlayerText"), c.rankPrefix + server.store->rankOf(budi->id));
        EXPECT_EQ(openMenus(), (std::vector<std::string>{"signup"})) << "no alert";
    }
}

TEST(RankingsPanel, WithoutAServerEachRequestAlertsAndTheTextsStay) {
    LobbyWorld lobby;  // nothing listens
    Launcher::player = PlayerInfo(5, "Budi", 1500);
    loadRankingsStage(lobby);
    // Nothing is in flight before the first frame either; the log line keeps the wait from ending
    // before the requests were sent.
    ASSERT_TRUE(lobby.runUntil([&] { return lobby.logged("init GetRank") && lobby.web.inFlight() == 0; }));
    lobby.runSeconds(0.1);
    for (const char* name : {"JokiText", "historyText", "rankPlayerText"}) EXPECT_EQ(textOf(lobby.world, name), "before");
    const auto menus = openMenus();
    // Searches the list instead of comparing it whole, because several requests fail here and both
    // kinds of alert must be among the open menus.
    EXPECT_NE(std::find(menus.begin(), menus.end(), kAlertWithAds), menus.end()) << "the history's alert has ads";
    EXPECT_NE(std::find(menus.begin(), menus.end(), kAlertWithoutAds), menus.end());
}

TEST(RankingsPanel, WithoutACurrentPlayerTheOwnRankIsNotAsked) {
    GameServerRig server;
    LobbyWorld lobby(server.url());
    loadRankingsStage(lobby);
    lobby.world.runFrame(LobbyWorld::kFrame);
    // No player was set, so the first frame sends two requests where the test with a player sees
    // three.
    EXPECT_EQ(lobby.web.inFlight(), 2u);
    ASSERT_TRUE(lobby.runUntil([&] { return lobby.web.inFlight() == 0; }));
    EXPECT_FALSE(lobby.logged("init GetRank"));
    EXPECT_EQ(textOf(lobby.world, "rankPlayerText"), "before");
}

}  // namespace
}  // namespace game::test
