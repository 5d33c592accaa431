// A game server for one test: in this process, on loopback, on an ephemeral port, over a
// database of its own (a temporary SQLite file, or a fresh database in the throwaway
// PostgreSQL cluster when GASPOL_TEST_PG_DIR names the cluster's folder).
//
// The harness owns the database, the store, the server and its thread; `client()` gives a
// cpp-httplib client to talk to it, and `count(table)` reads the database directly so a test
// can prove that a refused request changed nothing.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "server/database.h"
#include "server/game_server.h"
#include "server/game_store.h"
#include "server/postgres_connection.h"

namespace server::testing {

// Which database the suite runs on, and where the PostgreSQL cluster is.
struct TestDatabase {
    static bool postgres() { return std::getenv("GASPOL_TEST_PG_DIR") != nullptr; }
    // The admin URL of the cluster, or empty with `why` set when there is none.
    static std::string clusterUrl(std::string& why) {
        const char* dir = std::getenv("GASPOL_TEST_PG_DIR");
        if (!dir) {
            why = "GASPOL_TEST_PG_DIR is not set";
            return {};
        }
        std::ifstream file(std::filesystem::path(dir) / "url");
        std::string url;
        std::getline(file, url);
        if (url.empty()) {
            why = "no PostgreSQL cluster in " + std::string(dir) + " (ctest starts one with pg_cluster.sh)";
            return {};
        }
        if (url == "missing") {
            why = "PostgreSQL binaries are not installed (install postgresql to run these tests)";
            return {};
        }
        return url;
    }
};

// A database that lives as long as the object.
class ScratchDatabase {
public:
    ScratchDatabase() {
        static int counter = 0;
        const std::string name = "gaspol_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
        if (TestDatabase::postgres()) {
            std::string why;
            admin_ = TestDatabase::clusterUrl(why);
            if (admin_.empty()) {
                skipReason = why;
                return;
            }
            openPostgres(admin_)->runScript("CREATE DATABASE " + name);
            url = admin_.substr(0, admin_.rfind('/') + 1) + name;
            name_ = name;
        } else {
            path_ = std::filesystem::temp_directory_path() / (name + ".db");
            url = "sqlite:" + path_.string();
        }
    }
    ~ScratchDatabase() {
        if (!name_.empty()) {
            try {
                openPostgres(admin_)->runScript("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
            } catch (...) {
            }
        }
        if (!path_.empty()) {
            for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_.string() + suffix);
        }
    }
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    std::string url;
    std::string skipReason;

private:
    std::string admin_, name_;
    std::filesystem::path path_;
};

// One running server over a database.
class RunningServer {
public:
    RunningServer(const std::string& database, ServerConfig config) {
        config.host = "127.0.0.1";
        config.port = 0;
        config.accessLog = config.accessLog == "-" ? "off" : config.accessLog;
        config.passwordCost = PasswordCost::Minimum;
        config.threads = 8;
        pool_ = openDatabase(database, 8);
        store_ = std::make_unique<GameStore>(*pool_, config.passwordCost);
        store_->migrate();
        http_ = std::make_unique<GameServer>(config, *store_);
        port = http_->bind();
        thread_ = std::thread([this] { http_->run(); });
    }
    ~RunningServer() {
        http_->stop();
        thread_.join();
    }
    RunningServer(const RunningServer&) = delete;
    RunningServer& operator=(const RunningServer&) = delete;

    httplib::Client client() const {
        httplib::Client c("127.0.0.1", port);
        c.set_connection_timeout(5);
        c.set_read_timeout(15);
        return c;
    }
    GameStore& store() { return *store_; }
    SqlPool& pool() { return *pool_; }

    int port = 0;

private:
    std::unique_ptr<SqlPool> pool_;
    std::unique_ptr<GameStore> store_;
    std::unique_ptr<GameServer> http_;
    std::thread thread_;
};

// The fixture of the endpoint suites: a scratch database and a server with default settings.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        database_ = std::make_unique<ScratchDatabase>();
        if (!database_->skipReason.empty()) GTEST_SKIP() << database_->skipReason;
        server_ = std::make_unique<RunningServer>(database_->url, configure());
    }
    virtual ServerConfig configure() {
        ServerConfig config;
        config.ratePerSecond = 0;
        // The endpoint suites name riders by id alone and report races back to back; tokens
        // and the race-result spacing are each tested on their own, with the defaults.
        config.requireToken = false;
        config.raceResultSpacingSeconds = 0;
        return config;
    }

    httplib::Result post(const std::string& path, const std::string& body) {
        auto c = server_->client();
        return c.Post(path.c_str(), body, "application/x-www-form-urlencoded");
    }
    httplib::Result get(const std::string& path) {
        auto c = server_->client();
        return c.Get(path.c_str());
    }
    std::int64_t count(const std::string& table) {
        auto connection = server_->pool().acquire();
        return std::stoll(*connection->run("SELECT COUNT(*) FROM " + table).rows.at(0).at(0));
    }
    // Registers and logs in; returns the login answer's user id and token.
    std::pair<std::int64_t, std::string> registerRider(const std::string& email, const std::string& name) {
        auto signup = post("/players/signup", "email=" + email + "&password=rahasia99&name=" + name);
        EXPECT_TRUE(signup && signup->status == 200) << (signup ? signup->body : "no answer");
        auto login = post("/players/login", "email=" + email + "&password=rahasia99");
        EXPECT_TRUE(login && login->status == 200);
        const auto record = nlohmann::json::parse(login->body);
        return {record.at("user_id").get<std::int64_t>(), record.at("token").get<std::string>()};
    }

    std::unique_ptr<ScratchDatabase> database_;
    std::unique_ptr<RunningServer> server_;
};

}  // namespace server::testing
