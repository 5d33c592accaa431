// The game server in this process, on a free loopback port, with its own scratch SQLite file:
// for the client's tests against the real thing.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "server/credentials.h"
#include "server/database.h"
#include "server/game_server.h"
#include "server/game_store.h"
#include "tests/support/game_services_key.h"

namespace test_support {

// Starts a real server on its own thread with a new database file, and stops it and deletes the
// file at the end. The pool, the store and the server are built in that order, since each uses the
// one before. When the constructor returns, the port is known and `url()` can be used.
struct GameServerOptions {
    std::string versionText = "1.2.7";
    bool requireToken = false;
    bool gameServicesSignIn = true;  // checks game-services sign-ins with the rig's key
};

class GameServerRig {
public:
    explicit GameServerRig(GameServerOptions options = {}) {
        server::initCredentials();
        // The process id separates test programs and the counter separates rigs within one, so no
        // two running rigs share a database.
        dbPath_ = std::filesystem::temp_directory_path() /
                  ("gaspol_rig_" + std::to_string(::getpid()) + "_" + std::to_string(++counter()) + ".db");
        pool_ = server::openDatabase("sqlite:" + dbPath_.string(), 4);
        store = std::make_unique<server::GameStore>(*pool_, server::PasswordCost::Minimum);
        store->migrate();
        server::ServerConfig config;
        config.port = 0;
        config.threads = 4;
        config.ratePerSecond = 0;
        config.accessLog = "off";
        config.versionText = std::move(options.versionText);
        config.requireToken = options.requireToken;
        config.passwordCost = server::PasswordCost::Minimum;
        if (options.gameServicesSignIn) config.gameServicesKeyFile = gameServicesKey.path;
        http_ = std::make_unique<server::GameServer>(config, *store);
        // Port 0 lets the system choose, and `bind` returns the choice. Binding before the thread
        // starts means `port` is set before a client needs it.
        port = http_->bind();
        thread_ = std::thread([this] { http_->run(); });
    }
    ~GameServerRig() {
        // `run` has to return before the join can finish, and the thread must be gone before the
        // server it uses is destroyed. Store and pool follow in reverse order of building, and the
        // files go last, once the connections are closed.
        http_->stop();
        thread_.join();
        http_.reset();
        store.reset();
        pool_.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dbPath_.string() + suffix);
    }
    GameServerRig(const GameServerRig&) = delete;
    GameServerRig& operator=(const GameServerRig&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }

    GameServicesKey gameServicesKey;  // made before the server that reads it
    int port = 0;
    std::unique_ptr<server::GameStore> store;

private:
    static int& counter() {
        static int value = 0;
        return value;
    }
    std::filesystem::path dbPath_;
    std::unique_ptr<server::SqlPool> pool_;
    std::unique_ptr<server::GameServer> http_;
    std::thread thread_;
};

}  // namespace test_support
