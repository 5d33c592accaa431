// Title start, offline sign-up, the developer code, registration and the logins: against the
// real game server on loopback and against no server at all.
#include <cstdlib>

#include "game/lobby/lobby_alerts.h"
#include "game/lobby/random_credentials.h"
#include "game/profile/offline_profile.h"
#include "game/ui/title_info.h"
#include "tests/game/lobby/lobby_world.h"
#include "tests/game/lobby/scripted_server.h"

namespace game::test {
namespace {

// Takes a player through each way into the lobby and checks what it leaves behind: the stored
// profile keys, the current player record, the open menus and the alert text. A test builds a
// LobbyWorld, usually loads the title, acts through a field, a button or the handler, and then
// steps frames until the answer has been dealt with. Tests that need a server start it before the
// lobby, because the lobby is built with the server's URL. GameServerRig plays the real server,
// while ScriptedServer gives fixed answers. The player record and the button handler are reached
// through statics, not through the lobby object.
std::string label(const engine::World& world, const char* name) { return componentNamed<engine::Text>(world, name).text; }

// Dereferences the static instance, so a scene with a ButtonHandler in it must exist before the
// call.
ButtonHandler& account() { return *ButtonHandler::instance; }

// Leaves the password key unwritten; a title start from these keys opens the lobby without one.
void storeProfile(engine::ProfileStore& store, const std::string& email, int userId, const std::string& name, int score) {
    store.writeText(keys::kEmail, email);
    store.writeInt(keys::kUserId, userId);
    store.writeText(keys::kName, name);
    store.writeInt(keys::kScore, score);
}

TEST(TitleStart, WithoutAProfileTheSignUpPanelStays) {
    LobbyWorld lobby;
    lobby.loadTitle();
    // Runs a full second instead of one frame, so a lobby that opened late would be caught too.
    lobby.runSeconds(1.0);
    EXPECT_TRUE(lobby.logged("Belum ada email exist"));
    EXPECT_EQ(openMenus(), std::vector<std::string>{"signup"});
    EXPECT_FALSE(Launcher::player.has_value());
    EXPECT_FALSE(shown(lobby.world, "loadingWIthInfo"));
}

TEST(TitleStart, AStoredProfileOpensTheLobby) {
    LobbyWorld lobby;
    storeProfile(*lobby.store, "budi@example.com", 42, "Budi", 2500);
    lobby.loadTitle();
    // One frame is enough here because the menu manager is already in the scene; the late-manager
    // test below covers the wait.
    lobby.world.runFrame(LobbyWorld::kFrame);
    EXPECT_EQ(openMenus(), std::vector<std::string>{"title"});
    ASSERT_TRUE(Launcher::player.has_value());
    EXPECT_EQ(Launcher::player->score, 2500);
    EXPECT_EQ(Launcher::player->user_id, 42) << "the stored account's id, not the template's";
    // A record built from the store carries a blank before the name. One that comes from the
    // server does not, as the plain "Rider" in the Play Games tests shows.
    EXPECT_EQ(label(lobby.world, "playerInfo"), " Budi");
    EXPECT_EQ(label(lobby.world, "scoreText"), "2500");
    EXPECT_FALSE(shown(lobby.world, "loadingWIthInfo"));
}

TEST(TitleStart, AnEmailWithoutAUserIdLeavesTheSignUpUsable) {
    LobbyWorld lobby;
    // An email with no other key is a half-written profile. It must neither produce a player nor
    // leave the loading panel lying over the sign-up.
    lobby.store->writeText(keys::kEmail, "half@example.com");
    lobby.loadTitle();
    lobby.runSeconds(1.0);
    EXPECT_EQ(openMenus(), std::vector<std::string>{"signup"});
    EXPECT_FALSE(shown(lobby.world, "loadingWIthInfo"));
    EXPECT_FALSE(Launcher::player.has_value());
}

TEST(TitleStart, WaitsForALateMenuManager) {
    LobbyWorld lobby;
    storeProfile(*lobby.store, "budi", kOfflineUserId, "Budi", 1500);
    // The handler is added by hand instead of through loadTitle, so it starts in a world without a
    // menu manager and has to keep looking for one.
    lobby.world.createObject("Controllers").addComponent<ButtonHandler>();
    lobby.runSeconds(2.0);
    EXPECT_FALSE(Launcher::player.has_value()) << "no menu manager yet";
    {
        engine::World::BuildScope scope(lobby.world);
        engine::GameObject& canvas = lobby.world.createObject("Canvas");
        panel(lobby.world, "title", canvas);
        canvas.addComponent<MenuManager>();
    }
    // Bounds how long the start may take to notice the new manager: just over half a second.
    lobby.runSeconds(0.55);
    ASSERT_TRUE(Launcher::player.has_value());
    EXPECT_EQ(openMenus(), std::vector<std::string>{"title"});
}

TEST(OfflineSignUp, TheNicknameBecomesTheProfile) {
    LobbyWorld lobby;
    lobby.loadTitle();
    lobby.type("inputNickNameField", "Budi");
    // This button signs up offline and needs no server; "ButtonLoginRandom" is the one that
    // registers online.
    click(lobby.world, "ButtonLoginClick");
    EXPECT_EQ(lobby.store->readInt(keys::kUserId), kOfflineUserId);
    EXPECT_EQ(lobby.store->readText(keys::kEmail), "Budi");
    EXPECT_EQ(lobby.store->readInt(keys::kScore), 1500);
    EXPECT_EQ(openMenus(), std::vector<std::string>{"title"});
    EXPECT_EQ(label(lobby.world, "playerInfo"), " Budi");
    EXPECT_EQ(label(lobby.world, "scoreText"), "1500");

    // The last character takes two bytes in UTF-8. The first name is cut inside its 40 x's. The
    // second holds 31 x's and that character, which is 32 characters but 33 bytes, so a cut
    // counted in bytes would keep only half of it; the two y's are what must go.
    account().SignUpOfflineRevamp(std::string(40, 'x') + "\xC3\xA9");
    EXPECT_EQ(lobby.store->readText(keys::kName), std::string(32, 'x')) << "cut to the server's 32 characters";
    account().SignUpOfflineRevamp(std::string(31, 'x') + "\xC3\xA9" + "yy");
    EXPECT_EQ(lobby.store->readText(keys::kName), std::string(31, 'x') + "\xC3\xA9") << "never inside a character";
}

TEST(OfflineSignUp, ABlankNicknameIsRefusedAndStoresNothing) {
    struct Case {
        const char* typed;
        const char* why;
    };
    const Case cases[] = {
        {"", "nothing typed"},
        {"   ", "spaces only"},
        {"\t \t", "tabs and spaces"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A new lobby for each case, since the case ends with a successful sign-up whose keys
        // would spoil the next case's check for an empty store.
        LobbyWorld lobby;
        lobby.loadTitle();
        lobby.type("inputNickNameField", c.typed);
        click(lobby.world, "ButtonLoginClick");
        EXPECT_EQ(alertText(), alerts::kNicknameEmpty);
        EXPECT_EQ(openMenus(), (std::vector<std::string>{"signup", kAlertWithAds})) << "the sign-up panel stays";
        EXPECT_TRUE(lobby.store->entries().empty()) << "no profile key written";
        // The check for an empty store already covers these keys; asking for them one by one names
        // the culprit when it fails.
        for (const std::string_view key : {keys::kUserId, keys::kEmail, keys::kPassword, keys::kName, keys::kScore}) {
            EXPECT_FALSE(lobby.store->has(key)) << key;
        }
        EXPECT_FALSE(Launcher::player.has_value());

        // Closing the alert leaves the panel usable: a real name then signs up.
        click(lobby.world, "CloseAlert");
        lobby.type("inputNickNameField", "Budi");
        click(lobby.world, "ButtonLoginClick");
        EXPECT_EQ(lobby.store->readText(keys::kName), "Budi");
        EXPECT_EQ(openMenus(), std::vector<std::string>{"title"});
    }
}

TEST(OfflineSignUp, BlanksAroundANameAreTrimmed) {
    struct Case {
        std::string typed;
        std::string stored;
        const char* why;
    };
    // In the last case trimming the ends leaves 31 x's, a blank and a y, 33 characters. The cut to
    // 32 drops the y and leaves the blank at the end, so the end has to be trimmed a second time,
    // which gives 31.
    const Case cases[] = {
        {"  Budi\t", "Budi", "blanks at both ends go"},
        {"Budi Santoso", "Budi Santoso", "a blank inside stays"},
        {" " + std::string(31, 'x') + " y", std::string(31, 'x'), "cut to 32 after trimming, then no blank left at the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        LobbyWorld lobby;
        lobby.loadTitle();
        account().SignUpOfflineRevamp(c.typed);
        EXPECT_EQ(lobby.store->readText(keys::kName), c.stored);
        // An offline profile has no address of its own: the cleaned nickname is stored as the
        // email too.
        EXPECT_EQ(lobby.store->readText(keys::kEmail), c.stored);
        EXPECT_EQ(label(lobby.world, "playerInfo"), " " + c.stored);
    }
}

TEST(DeveloperCode, RefillsTheBalanceAtEveryTitleStartOnlyWhenSet) {
    for (const bool set : {false, true}) {
        SCOPED_TRACE(set ? "code set" : "code unset");
        // Set before the lobby exists, so the variable is in place for the sign-up and for both
        // title starts.
        if (set) setenv("GASPOL_DEVELOPER_CODE", "abc123", 1);
        LobbyWorld lobby;
        lobby.loadTitle();
        // The nickname is the same text in both rounds, so the environment variable is the only
        // difference between them.
        lobby.type("inputNickNameField", "abc123");
        click(lobby.world, "ButtonLoginClick");
        // In the unset round this takes 1200 from the 1500 coins of a new offline profile. The 300
        // left must survive the next title start, while the set round must come back to
        // kDeveloperCoins.
        UTCP::Instance->SendMessage(0, 1200, Launcher::player->user_id);
        lobby.loadTitle();
        lobby.world.runFrame(LobbyWorld::kFrame);
        const int expected = set ? ButtonHandler::kDeveloperCoins : 300;
        EXPECT_EQ(lobby.store->readInt(keys::kScore), expected);
        EXPECT_EQ(label(lobby.world, "scoreText"), std::to_string(expected));
        // Reached even when a check above fails, because EXPECT does not return. An ASSERT in this
        // loop could leave the code set for later tests.
        unsetenv("GASPOL_DEVELOPER_CODE");
    }
}

TEST(Registration, AnEmptyOrBlankNicknameSendsNothing) {
    for (const char* typed : {"", "   ", "\t \t"}) {
        SCOPED_TRACE(std::string("typed '") + typed + "'");
        LobbyWorld lobby;
        lobby.loadTitle();
        // The empty case leaves the field as the title loaded it; the other two type their blanks.
        if (*typed != '\0') lobby.type("inputNickNameField", typed);
        click(lobby.world, "ButtonLoginRandom");
        EXPECT_EQ(alertText(), alerts::kNicknameRequired);
        // Looked at right after the click with no frame run in between, so a request could not
        // have been sent and finished unseen.
        EXPECT_EQ(lobby.web.inFlight(), 0u);
        EXPECT_FALSE(lobby.store->has(keys::kEmail));
    }
}

TEST(Registration, RegistersAndLogsInAgainstTheServer) {
    // Declared before the lobby so that it outlives it: locals are destroyed in reverse order, and
    // the lobby's requests go to this server.
    GameServerRig server;
    LobbyWorld lobby(server.url());
    lobby.loadTitle();
    lobby.type("inputNickNameField", "Sari");
    click(lobby.world, "ButtonLoginRandom");
    ASSERT_TRUE(lobby.runUntil([] { return Launcher::player.has_value(); }));
    EXPECT_EQ(alertText(), alerts::kRegisterSuccess) << "shown before the login opened the lobby";
    const int id = lobby.store->readInt(keys::kUserId);
    EXPECT_GT(id, 0);
    // An account with the offline id could not be told from an offline profile.
    EXPECT_NE(id, kOfflineUserId);
    EXPECT_EQ(Launcher::player->user_id, id);
    EXPECT_EQ(Launcher::player->name, "Sari");
    const std::string email = lobby.store->readText(keys::kEmail);
    EXPECT_TRUE(email.ends_with(kGeneratedEmailDomain)) << email;
    // The generated address is eight characters followed by the domain.
    EXPECT_EQ(email.size(), 8 + std::string(kGeneratedEmailDomain).size());
    const std::string password = lobby.store->readText(keys::kPassword);
    EXPECT_EQ(password.size(), 8u);
    EXPECT_EQ(openMenus(), std::vector<std::string>{"title"});
    EXPECT_FALSE(shown(lobby.world, "loadingWIthInfo"));
    // The password is used for both the registration and the login, so every captured line is
    // searched, not just one known message.
    for (const auto& line : engine::Log::instance().captured()) {
        EXPECT_EQ(line.text.find(password), std::string::npos) << line.text;
    }

    // The same address again: the server refuses it.
    account().RegisterUsingGooglePlay(email, "another-pass", "Sari");
    ASSERT_TRUE(lobby.runUntil([] { return alertText() == alerts::kEmailAlreadyRegistered; }));
    // The refused second registration must leave the first account's id in the store.
    EXPECT_EQ(lobby.store->readInt(keys::kUserId), id);
}

TEST(Registration, WithoutAServerTheAlertShowsAndNothingIsLost) {
    LobbyWorld lobby;  // nothing listens on its port
    lobby.loadTitle();
    lobby.type("inputNickNameField", "Budi");
    click(lobby.world, "ButtonLoginRandom");
    ASSERT_TRUE(lobby.runUntil([] { return alertText() == alerts::kLoginNetworkFailed; }));
    EXPECT_FALSE(lobby.store->has(keys::kEmail));
    EXPECT_EQ(openMenus(), (std::vector<std::string>{"signup", kAlertWithoutAds})) << "the sign-up panel stays";

    // With an offline profile the failed registration leaves it as it was.
    click(lobby.world, "ButtonLoginClick");
    // Clears the text of the first failure. Otherwise the wait below would find the old alert at
    // once and pass before the second request had failed.
    MessageAlertHandler::Instance->SetMessage("");
    account().ButtonLoginRandom();  // the nickname field still holds "Budi"
    ASSERT_TRUE(lobby.runUntil([] { return alertText() == alerts::kLoginNetworkFailed; }));
    EXPECT_EQ(lobby.store->readText(keys::kEmail), "Budi");
    EXPECT_EQ(lobby.store->readInt(keys::kUserId), kOfflineUserId);
    EXPECT_EQ(Launcher::player->name, " Budi");
    EXPECT_FALSE(shown(lobby.world, "loadingWIthInfo"));
}

// A login answer whose "item" object is nested `levels` deep.
std::string recordWithNestedItem(int levels) {
    std::string item;
    // Two levels give {"a":{"a":0}}. Each level costs six bytes, five to open and one to close, so
    // 50,000 levels make about 300 KB and 30,000 about 180 KB.
    for (int i = 0; i < levels; ++i) item += R"({"a":)";
    item += "0" + std::string(static_cast<std::size_t>(levels), '}');
    return R"({"user_id":5,"name":"Mallory","score":99999,"item":)" + item + "}";
}

TEST(Registration, ALoginThatDoesNotAnswerARecordChangesNothing) {
    struct Case {
        const char* why;
        ScriptedAnswer login;
        const char* alert;
    };
    // The failures end in two different alerts: an error status gives kLoginFailed, while a 200
    // answer without a usable record gives kEmailAlreadyRegistered.
    const Case cases[] = {
        {"refused: user id 0", {200, R"({"user_id":0})"}, alerts::kEmailAlreadyRegistered},
        {"an error status, whatever its body holds", {500, R"({"user_id":5,"name":"Mallory","score":99999})"},
         alerts::kLoginFailed},
        {"not JSON", {200, "<html>busy</html>"}, alerts::kEmailAlreadyRegistered},
        // 300 KB, under the answer cap: writing the item back out would overflow the stack.
        {"an item nested 50,000 levels deep", {200, recordWithNestedItem(50'000)}, alerts::kEmailAlreadyRegistered},
        // 180 KB of brackets would otherwise be stored as the player's items.
        {"an item nested 30,000 levels deep", {200, recordWithNestedItem(30'000)}, alerts::kEmailAlreadyRegistered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The sign-up succeeds in every case, so the login after it is the only step that can go
        // wrong.
        ScriptedServer server({{"/players/signup", {200, R"({"success":true,"data":[]})"}}, {"/players/login", c.login}});
        LobbyWorld lobby(server.url());
        lobby.loadTitle();
        lobby.type("inputNickNameField", "Sari");
        click(lobby.world, "ButtonLoginRandom");
        ASSERT_TRUE(lobby.runUntil([&] { return alertText() == c.alert; }));
        // Keeps running after the alert, so a key written or a menu opened late would still be
        // seen by the checks.
        lobby.runSeconds(0.5);
        EXPECT_FALSE(lobby.store->has(keys::kUserId));
        EXPECT_FALSE(lobby.store->has(keys::kEmail));
        EXPECT_FALSE(lobby.store->has(keys::kScore));
        EXPECT_FALSE(lobby.store->has(keys::kItem));
        EXPECT_FALSE(Launcher::player.has_value());
        EXPECT_FALSE(shown(lobby.world, "loadingWIthInfo"));
        EXPECT_EQ(openMenus(), (std::vector<std::string>{"signup", kAlertWithoutAds})) << "the sign-up panel stays";
    }
}

// The signed-in player of the scripted game services, proven with the rig's key.
engine::GameServicesPlayer provenPlayer(const GameServerRig& server, const std::string& email, const std::string& name) {
    // The proof is computed from the email alone, so the name can differ from test to test without
    // affecting it.
    return {"g-player-77", name, email, server.gameServicesKey.proof(email)};
}

TEST(PlayGamesLogin, TheAccountHandOver) {
    using Scores = std::vector<engine::LeaderboardScore>;
    using Reported = std::vector<std::pair<std::string, long long>>;
    struct Case {
        const char* why;
        Scores scores;
        // A failed look-up is not an empty board: the empty board leads to the starting score, the
        // failure to no report at all.
        bool lookupSucceeds;
        // Copied to the launcher. With the flag set the title opens after the login; without it
        // the menus stay as they were.
        bool offlineFlag;
        Reported reported;
        std::vector<std::string> menusAfter;
    };
    const Case cases[] = {
        {"the board does not list the player, not connected: the starting score, JoinGame, no menu change",
         {{"someone-else", "Budi", 9000, 1}}, true, false, {{"board-1", kDefaultLeaderboardScore}}, {"signup"}},
        {"an empty board: the starting score", {}, true, false, {{"board-1", kDefaultLeaderboardScore}}, {"signup"}},
        {"the board lists the player, offline flag: no score, the title opens",
         {{"someone-else", "Budi", 9000, 1}, {"g-player-77", "Rider", 5200, 2}}, true, true, {}, {"title"}},
        {"the look-up fails: the player may have a score, so none is posted", {}, false, false, {}, {"signup"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        GameServerRig server;
        LobbyWorld lobby(server.url());
        lobby.services.player = provenPlayer(server, "rider@example.com", "Rider");
        lobby.services.scores = c.scores;
        lobby.services.scoresSucceed = c.lookupSucceeds;
        lobby.launcher().offline = c.offlineFlag;
        lobby.loadTitle();
        click(lobby.world, "ButtonLoginGooglePlay");
        ASSERT_TRUE(lobby.runUntil([] { return Launcher::player.has_value(); }));
        lobby.runSeconds(0.1);  // the look-up's answer and the report's
        // The list has a single entry, so the platform was asked to sign in once and not again
        // during the hand-over.
        EXPECT_EQ(lobby.services.prompts, (std::vector<bool>{true})) << "an interactive sign-in";
        EXPECT_GT(lobby.store->readInt(keys::kUserId), 0);
        EXPECT_EQ(lobby.store->readText(keys::kEmail), "rider@example.com");
        EXPECT_EQ(lobby.store->readText(keys::kPassword), lobby.services.player.proof) << "the proof, not the player id";
        EXPECT_EQ(lobby.store->readText(keys::kLoginWith), "google");
        EXPECT_FALSE(lobby.store->has(keys::kScore)) << "the wallet is not written";
        EXPECT_EQ(Launcher::player->name, "Rider");
        EXPECT_EQ(label(lobby.world, "playerInfo"), "Rider");
        EXPECT_EQ(lobby.services.scoreLookups, 1);
        // Compared as a whole list, so reporting the right score twice fails as well.
        EXPECT_EQ(lobby.services.reportedScores, c.reported);
        EXPECT_EQ(openMenus(), c.menusAfter);
        EXPECT_FALSE(shown(lobby.world, "loadingWIthInfo"));
        EXPECT_FALSE(lobby.logged("g-player-77")) << "the player id is not a password and not logged as one";
        EXPECT_FALSE(lobby.logged(lobby.services.player.proof)) << "the proof is a secret";
    }
}

// A look-up that answers late decides the starting score when it answers, not before: a
// player already on the board keeps the score they have.
TEST(PlayGamesLogin, TheStartingScoreWaitsForTheLookUp) {
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "listed" : "not listed");
        GameServerRig server;
        LobbyWorld lobby(server.url());
        lobby.services.player = provenPlayer(server, "rider@example.com", "Rider");
        // Keeps the board's answer back until answerScores is called, so the login can finish
        // first. That call returns how many look-ups it answered, here one.
        lobby.services.holdScores = true;
        if (listed) lobby.services.scores = {{"g-player-77", "Rider", 8000, 4}};
        lobby.loadTitle();
        click(lobby.world, "ButtonLoginGooglePlay");
        ASSERT_TRUE(lobby.runUntil([] { return Launcher::player.has_value(); }));
        lobby.runSeconds(1.0);
        EXPECT_TRUE(lobby.services.reportedScores.empty()) << "nothing before the look-up has answered";
        EXPECT_EQ(lobby.services.answerScores(), 1);
        lobby.runSeconds(0.1);
        const std::vector<std::pair<std::string, long long>> expected =
            listed ? std::vector<std::pair<std::string, long long>>{}
                   : std::vector<std::pair<std::string, long long>>{{"board-1", kDefaultLeaderboardScore}};
        EXPECT_EQ(lobby.services.reportedScores, expected);
        if (listed) {
            // The 4 is the last value of the listed score above.
            EXPECT_EQ(lobby.playGames.getCurrentUserRank(), 4) << "the rank the answer gave is kept";
        }
    }
}

// The leaderboard button signs in first, logs in at the game server, and opens the screen
// 3 seconds of game time after the press, however long the login takes (frames wait for the
// network only a few milliseconds each, so a slow login can outlast the 3 seconds).
TEST(PlayGamesLogin, TheLeaderboardButtonSignsInThenShowsTheBoard) {
    GameServerRig server;
    LobbyWorld lobby(server.url());
    lobby.services.player = provenPlayer(server, "rider@example.com", "Rider");
    lobby.loadTitle();
    const double pressed = lobby.world.time().time;
    account().ShowLeaderboard();
    double shownAfter = -1.0;  // game seconds from the press to the frame that showed the board
    ASSERT_TRUE(lobby.runUntil([&] {
        // Notes the time only on the first pass that finds the board shown. The wait then goes on
        // until the login is in as well, so the two may finish in either order; -1 means not shown
        // yet.
        if (shownAfter < 0.0 && !lobby.services.leaderboardsShown.empty()) shownAfter = lobby.world.time().time - pressed;
        return Launcher::player.has_value() && shownAfter >= 0.0;
    }));
    EXPECT_GE(shownAfter, kLeaderboardScreenDelay) << "not before 3 seconds";
    // Two frames of slack, since the delay can run out partway through a step and the condition is
    // looked at only between frames.
    EXPECT_LE(shownAfter, kLeaderboardScreenDelay + 2 * LobbyWorld::kFrame);
    // One more second, so that a second opening of the board would show up in the list.
    lobby.runSeconds(1.0);
    EXPECT_EQ(lobby.services.leaderboardsShown, (std::vector<std::string>{"board-1"})) << "once";
    EXPECT_EQ(lobby.services.prompts, (std::vector<bool>{true}));
}

TEST(PlayGamesLogin, ARefusedLoginChangesNothing) {
    GameServerRig server;
    // The address already belongs to an account with an ordinary password, so even a valid proof
    // of the same email must not open it.
    ASSERT_TRUE(server.store->signup("taken@example.com", "the-real-one", "Owner", 0));
    LobbyWorld lobby(server.url());
    lobby.services.player = provenPlayer(server, "taken@example.com", "Other");
    lobby.loadTitle();
    click(lobby.world, "ButtonLoginGooglePlay");
    ASSERT_TRUE(lobby.runUntil([] { return alertText() == alerts::kEmailAlreadyRegistered; }));
    EXPECT_FALSE(lobby.store->has(keys::kEmail));
    EXPECT_FALSE(Launcher::player.has_value());
    EXPECT_FALSE(shown(lobby.world, "loadingWIthInfo"));

    lobby.services.signInStatus = engine::SignInStatus::Canceled;  // not signed in on the platform
    click(lobby.world, "ButtonLoginGooglePlay");
    lobby.runSeconds(0.1);
    // A cancelled platform sign-in stops before the game server is involved.
    EXPECT_EQ(lobby.web.inFlight(), 0u) << "nothing is sent";
    EXPECT_TRUE(lobby.logged("moskara_debug not success Canceled"));
}

// A server that cannot check the sign-in refuses it; the player sees the login failure.
TEST(PlayGamesLogin, AServerWithoutAVerifierRefusesTheSignIn) {
    // The player and proof are the same as in the successful logins; only the server's setting
    // differs.
    GameServerRig server({.gameServicesSignIn = false});
    LobbyWorld lobby(server.url());
    lobby.services.player = provenPlayer(server, "rider@example.com", "Rider");
    lobby.loadTitle();
    click(lobby.world, "ButtonLoginGooglePlay");
    // Not the alert for a taken address: a server unable to check a sign-in shows as a failed
    // login.
    ASSERT_TRUE(lobby.runUntil([] { return alertText() == alerts::kLoginFailed; }));
    EXPECT_FALSE(Launcher::player.has_value());
    EXPECT_FALSE(lobby.store->has(keys::kEmail));
}

TEST(VersionCheck, AnotherVersionAsksForTheUpdateExceptMidDuel) {
    struct Case {
        const char* serverVersion;
        const char* playerState;
        bool alert;
    };
    // Versions are compared as exact text, so "1.2.7" with a blank after it counts as another
    // version. The state "readyrace" holds the alert back even when the versions differ.
    const Case cases[] = {{"1.2.7", "", false}, {"1.2.8", "", true}, {"1.2.8", "readyrace", false}, {"1.2.7 ", "", true}};
    // Gives the update a page to open; the loop expects one opened page with each alert and none
    // without.
    setenv("GASPOL_STORE_URL", "https://example.org/store", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("server says '") + c.serverVersion + "', state '" + c.playerState + "'");
        GameServerRig server({.versionText = c.serverVersion});
        LobbyWorld lobby(server.url());
        lobby.loadTitle();
        // Set after the title start, so that loading cannot change the state the case asks for.
        lobby.launcher().playerState = c.playerState;
        account().CheckVersion();
        // Waits for the request to end and not for the alert, because two of the cases expect
        // none. One more frame follows before the result is read.
        ASSERT_TRUE(lobby.runUntil([&] { return lobby.web.inFlight() == 0; }));
        lobby.world.runFrame(LobbyWorld::kFrame);
        EXPECT_EQ(alertText() == alerts::kUpdateAvailable, c.alert);
        EXPECT_EQ(lobby.browser.opened.size(), c.alert ? 1u : 0u);
    }
    unsetenv("GASPOL_STORE_URL");

    LobbyWorld offline;
    offline.loadTitle();
    account().CheckVersion();
    ASSERT_TRUE(offline.runUntil([] { return alertText() == alerts::kLoginNetworkFailed; }));
}

TEST(TokenCheck, AFailedCheckTakesTheFallbackRecord) {
    LobbyWorld lobby;
    lobby.loadTitle();
    // No server is running, so the check fails. The record is then filled with user id 1 and a
    // score of 0 instead of staying empty.
    account().CheckToken("some-session-token");
    ASSERT_TRUE(lobby.runUntil([] { return Launcher::player.has_value(); }));
    EXPECT_EQ(Launcher::player->user_id, 1);
    EXPECT_EQ(Launcher::player->score, 0);
    EXPECT_TRUE(lobby.logged("Error While Sending: "));
}

}  // namespace
}  // namespace game::test
