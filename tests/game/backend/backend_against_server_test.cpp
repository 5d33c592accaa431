// The game's requests against the real game server on loopback: the records it reads back,
// the token it adds to writes (the server here demands it), and the failure test when the
// server is not there.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/core/log.h"
#include "game/backend/backend_api.h"
#include "game/backend/env.h"
#include "game/backend/records.h"
#include "game/profile/launcher.h"
#include "game/profile/player_info.h"
#include "server/database.h"
#include "server/game_server.h"
#include "server/game_store.h"

namespace game {
namespace {

class BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        server::initCredentials();
        dbPath_ = std::filesystem::temp_directory_path() / ("gaspol_backend_" + std::to_string(::getpid()) + ".db");
        pool_ = server::openDatabase("sqlite:" + dbPath_.string(), 4);
        store_ = std::make_unique<server::GameStore>(*pool_, server::PasswordCost::Minimum);
        store_->migrate();
        server::ServerConfig config;
        config.port = 0;
        config.threads = 4;
        config.ratePerSecond = 0;
        config.accessLog = "off";
        config.requireToken = true;
        config.passwordCost = server::PasswordCost::Minimum;
        http_ = std::make_unique<server::GameServer>(config, *store_);
        const int port = http_->bind();
        thread_ = std::thread([this] { http_->run(); });
        Env::reset();
        ASSERT_TRUE(Env::setBaseUrl("http://127.0.0.1:" + std::to_string(port)));
        Launcher::player.reset();
    }
    void TearDown() override {
        http_->stop();
        thread_.join();
        http_.reset();
        store_.reset();
        pool_.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dbPath_.string() + suffix);
        Env::reset();
        Launcher::player.reset();
    }
    void finish(const backend::Request& request) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!request->isDone() && std::chrono::steady_clock::now() < deadline) web_.poll(50);
        ASSERT_TRUE(request->isDone());
    }

    engine::WebClient web_;
    std::filesystem::path dbPath_;
    std::unique_ptr<server::SqlPool> pool_;
    std::unique_ptr<server::GameStore> store_;
    std::unique_ptr<server::GameServer> http_;
    std::thread thread_;
};

TEST_F(BackendTest, ARiderRegistersLogsInRacesAndSeesTheRankings) {
    auto signup = backend::signup(web_, "Budi@Example.com", "kata sandi 9", "Budi Santoso");
    finish(signup);
    ASSERT_FALSE(signup->failed()) << signup->status() << " " << signup->body();
    EXPECT_TRUE(Response::fromJson(signup->body()).success);

    auto login = backend::login(web_, "budi@example.com", "kata sandi 9");
    finish(login);
    ASSERT_FALSE(login->failed());
    PlayerInfo player = PlayerInfo::fromJson(login->body());
    EXPECT_GT(player.user_id, 0);
    EXPECT_EQ(player.name, "Budi Santoso");
    EXPECT_FALSE(player.token.empty());
    Launcher::player = player;

    // Writes carry the record's token; this server refuses them otherwise.
    auto race = backend::history(web_, player.user_id, "race", "win");
    auto buy = backend::buyMotor(web_, 2, player.user_id);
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
    auto anonymous = backend::history(web_, player.user_id, "race", "lost");
    finish(anonymous);
    EXPECT_TRUE(anonymous->failed());
    EXPECT_EQ(anonymous->status(), 401);
}

TEST_F(BackendTest, RefusedLoginIsAnAnswerNotAFailure) {
    auto login = backend::login(web_, "nobody@example.com", "whatever");
    finish(login);
    EXPECT_FALSE(login->failed());
    EXPECT_LE(PlayerInfo::fromJson(login->body()).user_id, 0);
}

TEST_F(BackendTest, VersionNewsAndTheDuelRoom) {
    auto version = backend::version(web_);
    finish(version);
    EXPECT_EQ(version->body(), "1.2.7");
    EXPECT_NE(version->body(), "1.2.7 ");

    store_->setDeveloperMessage(2, "Balapan malam ini");
    auto news = backend::info(web_);
    finish(news);
    const auto message = PesanDeveloper::fromJson(news->body());
    EXPECT_TRUE(message.info);
    EXPECT_EQ(message.id, 2);
    EXPECT_EQ(message.text, "Balapan malam ini");

    auto signup = backend::loginGooglePlay(web_, "gp@example.com", "play-id", "Sari");
    finish(signup);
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
    const PlayerInfo player = backend::readPlayer(*login);
    engine::logInfo("Received: ", login->body());
    engine::logInfo("token is ", player.token);  // a careless line: the registered token is blanked
    Launcher::player = player;
    auto race = backend::history(web_, player.user_id, "race", "win");
    finish(race);
    engine::Log::instance().stopCapture();
    engine::Log::instance().setConsoleLevel(engine::LogLevel::Info);
    ASSERT_FALSE(player.token.empty());
    for (const auto& line : engine::Log::instance().captured()) {
        for (const std::string& secret : {std::string("Sangat Rahasia 1"), std::string("Sangat+Rahasia+1"), player.token}) {
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        }
    }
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
    EXPECT_TRUE(request->networkError());
    Env::reset();
}

}  // namespace
}  // namespace game
