// The game's requests against the real game server on loopback: the records it reads back,
// the token it adds to writes (the server here demands it), and the failure test when the
// server is not there.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/log.h"
#include "game/backend/backend_api.h"
#include "game/backend/env.h"
#include "game/backend/records.h"
#include "game/profile/launcher.h"
#include "game/profile/player_info.h"
#include "tests/support/game_server_rig.h"

namespace game {
namespace {

// Sends the game's backend requests to a server run by the test and parses the replies with the
// game's own record types. A request is started by a `backend::` call and driven by `finish`,
// which polls `web_` until it is done; only then are its status and body read. `Env` holds the
// server address and `Launcher::player` the current player, whose token goes out with writes. Both
// are shared by the whole process, so they are reset before and after each fixture test.
class BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Env::reset();
        ASSERT_TRUE(Env::setBaseUrl(server_.url()));
        Launcher::player.reset();
    }
    void TearDown() override {
        Env::reset();
        Launcher::player.reset();
    }
    void finish(const backend::Request& request) {
        // A steady clock is not moved by changes to the system time, and the 30 second bound turns
        // a hung request into a failed test instead of an endless loop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!request->isDone() && std::chrono::steady_clock::now() < deadline) web_.poll(50);
        // A failed ASSERT leaves only this helper, and the calling test carries on with its next
        // line.
        ASSERT_TRUE(request->isDone());
    }

    // Declared before `web_`, so it is destroyed after it and the client never outlives the server
    // it talks to.
    test_support::GameServerRig server_{{.requireToken = true}};
    engine::WebClient web_;
};

TEST_F(BackendTest, ARiderRegistersLogsInRacesAndSeesTheRankings) {
    auto signup = backend::signup(web_, "Budi@Example.com", "kata sandi 9", "Budi Santoso");
    finish(signup);
    ASSERT_FALSE(signup->failed()) << signup->status() << " " << signup->body();
    EXPECT_TRUE(Response::fromJson(signup->body()).success);

    // The sign-up used capitals in the address and this login does not, so the account must be
    // found regardless of case.
    auto login = backend::login(web_, "budi@example.com", "kata sandi 9");
    finish(login);
    ASSERT_FALSE(login->failed());
    PlayerInfo player = PlayerInfo::fromJson(login->body());
    EXPECT_GT(player.user_id, 0);
    EXPECT_EQ(player.name, "Budi Santoso");
    EXPECT_FALSE(player.token.empty());
    // Has to come before the writes below, which take their token from here and not from the local
    // `player`.
    Launcher::player = player;

    // Writes carry the record's token; this server refuses them otherwise.
    auto race = backend::history(web_, player.user_id, "race", "win");
    auto buy = backend::buyMotor(web_, 2, player.user_id);
    // The win must be stored before the rankings are requested, since they expect exactly one win
    // and first place.
    finish(race);
    finish(buy);
    EXPECT_EQ(race->status(), 200) << race->body();
    EXPECT_TRUE(ResponseBuyMotor::fromJson(buy->body()).success) << buy->body();

    // The three rankings requests of the panel, outstanding together.
    auto riders = backend::rankings(web_);
    auto races = backend::historyRace(web_);
    auto rank = backend::myRank(web_, player.user_id);
    finish(riders);
    finish(races);
    finish(rank);
    EXPECT_EQ(JokiResponse::fromJson(riders->body()).result, "1. Budi Santoso - 1 menang");
    EXPECT_EQ(JokiResponse::fromJson(races->body()).result, "Budi Santoso menang");
    EXPECT_EQ(JokiResponse::fromJson(rank->body()).result, "Peringkat kamu: 1 (1 menang)");

    auto reload = backend::play(web_, player.token);
    finish(reload);
    const PlayerInfo reloaded = PlayerInfo::fromJson(reload->body());
    EXPECT_EQ(reloaded.user_id, player.user_id);
    auto items = PlayerInfo::fromJson(reload->body()).getItems();
    EXPECT_TRUE(items.isMotorOwned(2));

    Launcher::player.reset();  // no token: the write is refused, and that is a failure
    // The local `player` still supplies the id, so the missing token is the only difference from
    // the accepted write above.
    auto anonymous = backend::history(web_, player.user_id, "race", "lost");
    finish(anonymous);
    EXPECT_TRUE(anonymous->failed());
    EXPECT_EQ(anonymous->status(), 401);
}

TEST_F(BackendTest, RefusedLoginIsAnAnswerNotAFailure) {
    auto login = backend::login(web_, "nobody@example.com", "whatever");
    finish(login);
    // A refused login completes as a normal reply. The refusal shows in the record, as a `user_id`
    // of zero or less, so callers must check that and not only `failed()`.
    EXPECT_FALSE(login->failed());
    EXPECT_LE(PlayerInfo::fromJson(login->body()).user_id, 0);
}

TEST_F(BackendTest, VersionNewsAndTheDuelRoom) {
    auto version = backend::version(web_);
    finish(version);
    EXPECT_EQ(version->body(), "1.2.7");
    EXPECT_NE(version->body(), "1.2.7 ");

    server_.store->setDeveloperMessage(2, "Balapan malam ini");
    auto news = backend::info(web_);
    finish(news);
    const auto message = PesanDeveloper::fromJson(news->body());
    EXPECT_TRUE(message.info);
    EXPECT_EQ(message.id, 2);
    EXPECT_EQ(message.text, "Balapan malam ini");

    auto signup = backend::loginGooglePlay(web_, "gp@example.com", server_.gameServicesKey.proof("gp@example.com"), "Sari");
    finish(signup);
    // The duel requests below are made as this player, so the record and its token must be in
    // place first.
    Launcher::player = PlayerInfo::fromJson(signup->body());
    const int me = Launcher::player->user_id;
    ASSERT_GT(me, 0);
    auto join = backend::mainGila(web_, me, "arena");
    finish(join);
    EXPECT_EQ(join->status(), 200) << join->body();
    auto stake = backend::pasangTaruhan(web_, me, 5000, "arena", 0, 0);
    finish(stake);
    EXPECT_FALSE(stake->failed()) << stake->body();
    auto search = backend::mainGilaCariLawan(web_, me, "arena");
    finish(search);
    const auto opponent = Carilawanresponse::fromJson(search->body());
    // Zero means that no opponent was found, while the room is still filled in. The start request
    // further down fails for the same reason.
    EXPECT_EQ(opponent.user_id, 0);
    EXPECT_EQ(opponent.room, "arena");
    auto start = backend::startMainGila(web_, me, 5000, "arena", 0, 0);
    finish(start);
    EXPECT_TRUE(start->failed());  // no second rider: the duel cannot start
    auto leave = backend::leaveMainGila(web_, me, 5000, "arena", me, 0);
    finish(leave);
    EXPECT_FALSE(leave->failed()) << leave->body();
}

TEST_F(BackendTest, PasswordsAndTokensNeverReachTheLog) {
    engine::Log::instance().setConsoleLevel(engine::LogLevel::Debug);
    engine::Log::instance().startCapture();
    auto signup = backend::signup(web_, "log@example.com", "Sangat Rahasia 1", "Log");
    finish(signup);
    auto login = backend::login(web_, "log@example.com", "Sangat Rahasia 1");
    finish(login);
    // Read through `readPlayer`, unlike the other tests, which use `PlayerInfo::fromJson`: the log
    // line below relies on the token having been registered.
    const PlayerInfo player = backend::readPlayer(*login);
    engine::logInfo("Received: ", login->body());
    engine::logInfo("token is ", player.token);  // a careless line: the registered token is blanked
    Launcher::player = player;
    auto race = backend::history(web_, player.user_id, "race", "win");
    finish(race);
    engine::Log::instance().stopCapture();
    // The log is one shared instance, so the level is lowered again for the tests that follow.
    engine::Log::instance().setConsoleLevel(engine::LogLevel::Info);
    // An empty token would be found at position 0 of every line, and the loop below would then
    // fail for the wrong reason.
    ASSERT_FALSE(player.token.empty());
    for (const auto& line : engine::Log::instance().captured()) {
        // The password is looked for both as typed and in its form-encoded shape, where spaces
        // become plus signs.
        for (const std::string& secret : {std::string("Sangat Rahasia 1"), std::string("Sangat+Rahasia+1"), player.token}) {
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        }
    }
    // Shows that the capture did record lines; with an empty log the loop above would pass without
    // checking anything.
    EXPECT_TRUE(engine::Log::instance().capturedContains("Received: "));
}

TEST(BackendFailureTest, ADeadServerFailsEveryRequestWithinTheLimits) {
    Env::reset();
    // Port 9 on loopback: nothing listens there.
    ASSERT_TRUE(Env::setBaseUrl("http://127.0.0.1:9"));
    engine::WebClient web;
    auto request = backend::info(web);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!request->isDone() && std::chrono::steady_clock::now() < deadline) web.poll(50);
    ASSERT_TRUE(request->isDone());
    EXPECT_TRUE(request->failed());
    // Tells an unreachable server apart from one that answers with an error status such as 401,
    // which also counts as failed.
    EXPECT_TRUE(request->networkError());
    Env::reset();
}

}  // namespace
}  // namespace game
