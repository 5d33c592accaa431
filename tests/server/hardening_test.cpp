// The server's protections and its life as a process: tokens (required by default), the
// per-address budget, the access log, several instances on one database, a clean stop on
// SIGTERM, and the admin command.
#include <gtest/gtest.h>
#include <signal.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "tests/server/server_harness.h"

namespace server::testing {
namespace {

class RequireTokenTest : public ServerTest {
protected:
    ServerConfig configure() override {
        auto config = ServerTest::configure();
        // Read from a fresh ServerConfig instead of written as true, so the test follows the real
        // default: if that default ever changes to off, the 401 cases below fail.
        config.requireToken = ServerConfig{}.requireToken;  // the default: tokens required
        return config;
    }
};

// Two riders are needed because a token must be not just real but issued to the user_id in the
// same body. Sari's token is valid for her, yet a post naming Budi with it must get 401 like a
// post with no token.
TEST_F(RequireTokenTest, WritesNeedTheTokenOfTheUserTheyName) {
    const auto [budi, budiToken] = registerRider("budi%40example.com", "Budi");
    const auto [sari, sariToken] = registerRider("sari%40example.com", "Sari");
    const std::string id = std::to_string(budi);
    struct Case {
        std::string body;
        int status;
        const char* why;
    } cases[] = {
        {"user_id=" + id + "&event=race&data=win", 401, "no token"},
        {"user_id=" + id + "&event=race&data=win&token=" + sariToken, 401, "another rider's token"},
        {"user_id=" + id + "&event=race&data=win&token=" + std::string(64, '0'), 401, "made-up token"},
        {"user_id=" + id + "&event=race&data=win&token=" + budiToken, 200, "own token"},
    };
    // The order matters only for the count after the loop: three refused posts and then one
    // accepted.
    for (const auto& c : cases) {
        auto answer = post("/players/history", c.body);
        ASSERT_TRUE(answer) << c.why;
        EXPECT_EQ(answer->status, c.status) << c.why;
    }
    // Of the four posts only the one with the rider's own token may leave a row, so a refusal that
    // came after the insert would show here as a higher count.
    EXPECT_EQ(count("history"), 1);
    // A second write endpoint without a token, to show the rule is not special to history posts.
    auto buy = post("/players/buymotor", "indexmotor=1&user_id=" + id);
    ASSERT_TRUE(buy);
    EXPECT_EQ(buy->status, 401);
    // Reads stay open.
    auto rankings = get("/players/");
    ASSERT_TRUE(rankings);
    EXPECT_EQ(rankings->status, 200);
}

class RateLimitTest : public ServerTest {
protected:
    ServerConfig configure() override {
        auto config = ServerTest::configure();
        // The burst allows five requests at once, then one more for each second that passes. The
        // eight quick requests of the test therefore split into five or six served and the rest
        // refused.
        config.ratePerSecond = 1;
        config.rateBurst = 5;
        return config;
    }
};

TEST_F(RateLimitTest, AnAddressBeyondItsBurstGets429) {
    int ok = 0, limited = 0;
    for (int i = 0; i < 8; ++i) {
        auto answer = get("/players/");
        ASSERT_TRUE(answer);
        (answer->status == 200 ? ok : limited) += answer->status == 200 || answer->status == 429 ? 1 : 0;
    }
    // One request a second refills at most one slot while these eight run.
    EXPECT_GE(ok, 5);
    EXPECT_LE(ok, 6);
    // A status other than 200 or 429 is added to neither counter, so this sum also catches an
    // unexpected error answer.
    EXPECT_EQ(ok + limited, 8);
}

// Time is passed in, so the test needs no sleeping and the limits are exact. At 2 per second with
// a burst of 2, two calls empty the budget of "a". After 400 ms only 0.8 of a request has come
// back, so it is refused; at 500 ms it is exactly 1 and the call passes, which also shows that
// refused calls cost nothing.
TEST(RateLimiterTest, RefillsAtItsRateAndKeepsAddressesApart) {
    RateLimiter limiter(2, 2);
    const auto start = RateLimiter::Clock::time_point{};
    EXPECT_TRUE(limiter.allow("a", start));
    EXPECT_TRUE(limiter.allow("a", start));
    EXPECT_FALSE(limiter.allow("a", start));
    // "b" is asked while "a" is empty, at the same instant, so a budget shared between addresses
    // would fail here.
    EXPECT_TRUE(limiter.allow("b", start));
    EXPECT_FALSE(limiter.allow("a", start + std::chrono::milliseconds(400)));
    EXPECT_TRUE(limiter.allow("a", start + std::chrono::milliseconds(500)));
    EXPECT_TRUE(RateLimiter(0, 1).allow("a", start));  // 0 = off
}

class AccessLogTest : public ServerTest {
protected:
    ServerConfig configure() override {
        auto config = ServerTest::configure();
        // The process id in the name keeps test processes running side by side out of each other's
        // log. An old file under the same name is removed first, as its lines could satisfy or
        // break the searches in the test.
        logPath_ = std::filesystem::temp_directory_path() / ("gaspol_access_" + std::to_string(::getpid()) + ".log");
        std::filesystem::remove(logPath_);
        config.accessLog = logPath_.string();
        return config;
    }
    void TearDown() override { std::filesystem::remove(logPath_); }
    std::filesystem::path logPath_;
};

TEST_F(AccessLogTest, LinesNameThePathButNoCredential) {
    const auto [userId, token] = registerRider("budi%40example.com", "Budi");
    post("/play", "token=" + token);
    get("/version?mine=1.2.7&password=querysecret");
    // A history post's line is written once its row's outcome is known, with that status.
    post("/players/history", "user_id=" + std::to_string(userId) + "&event=race&data=win");
    post("/players/history", "user_id=4242&event=race&data=win");
    server_.reset();  // flush and close
    std::ifstream file(logPath_);
    std::stringstream text;
    text << file.rdbuf();
    const std::string log = text.str();
    EXPECT_NE(log.find("POST /players/login 200"), std::string::npos) << log;
    EXPECT_NE(log.find("GET /version 200"), std::string::npos) << log;
    // The last number is the length of the answer's body: {"success":true} is 16 bytes, and the
    // 404 body {"error":"unknown user","success":false} is 40. The newline in the search text pins
    // the end of the line, so 160 would not pass for 16.
    EXPECT_NE(log.find("POST /players/history 200 16\n"), std::string::npos) << log;
    EXPECT_NE(log.find("POST /players/history 404 40\n"), std::string::npos) << log;
    // These values reached the server by different ways, in form bodies and in a query string. The
    // /version line must therefore hold the path alone, without what follows the question mark.
    for (const std::string& secret : {std::string("rahasia99"), token, std::string("querysecret"),
                                     std::string("budi@example.com")}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
}

TEST(SharedDatabaseTest, TwoInstancesServeTheSameRidersAndRooms) {
    // Declared before the servers, so it is destroyed after both of them have gone.
    ScratchDatabase database;
    if (!database.skipReason.empty()) GTEST_SKIP() << database.skipReason;
    ServerConfig config;
    // A rate of 0 turns the limiter off; all requests here come from one loopback address and
    // would otherwise share one budget. Tokens are off because the room requests below send none.
    config.ratePerSecond = 0;
    config.requireToken = false;
    RunningServer first(database.url, config);
    RunningServer second(database.url, config);
    auto a = first.client();
    auto b = second.client();
    const char* form = "application/x-www-form-urlencoded";
    ASSERT_EQ(a.Post("/players/signup", "email=s%40x.io&password=rahasia99&name=S", form)->status, 200);
    // Signup went to the first instance and login goes to the second, so this works only if the
    // account is read from the shared database.
    const auto login = nlohmann::json::parse(b.Post("/players/login", "email=s%40x.io&password=rahasia99", form)->body);
    ASSERT_GT(login["user_id"].get<int>(), 0);
    // The session opened on one instance is good on the other.
    EXPECT_EQ(nlohmann::json::parse(a.Post("/play", "token=" + login["token"].get<std::string>(), form)->body)["user_id"],
              login["user_id"]);

    // Ten riders race for the two seats of one room through both instances at once.
    std::vector<std::string> ids;
    for (int i = 0; i < 10; ++i) {
        const std::string email = "d" + std::to_string(i) + "%40x.io";
        a.Post("/players/signup", "email=" + email + "&password=rahasia99&name=D", form);
        ids.push_back(std::to_string(
            nlohmann::json::parse(a.Post("/players/login", "email=" + email + "&password=rahasia99", form)->body)["user_id"]
                .get<int>()));
    }
    std::atomic<int> seated{0}, full{0};
    std::vector<std::thread> riders;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Odd riders go to the first instance and even ones to the second, five each. Capturing i
        // by value matters, since the loop changes it while the threads run.
        riders.emplace_back([&, i] {
            auto client = (i % 2 ? first : second).client();
            auto answer = client.Post("/players/maingila", "user_id=" + ids[i] + "&roomname=race", form);
            if (answer && answer->status == 200) ++seated;
            if (answer && answer->status == 409) ++full;
        });
    }
    for (auto& rider : riders) rider.join();
    // Two seated and eight told the room is full add up to all ten riders, so nobody got another
    // answer. A seat count kept in one instance's memory could let in more than two.
    EXPECT_EQ(seated.load(), 2);
    EXPECT_EQ(full.load(), 8);
}

TEST_F(ServerTest, ConcurrentHistoryReportsAreEachRecordedOnce) {
    // Reports from many connections at once are committed together on SQLite; each must still
    // land exactly once and be answered with its own result.
    const auto [rider, token] = registerRider("budi%40example.com", "Budi");
    std::atomic<int> recorded{0}, unknown{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < 8; ++t) {
        senders.emplace_back([&, t] {
            auto client = server_->client();
            for (int i = 0; i < 25; ++i) {
                // Each thread sends 25 reports with consecutive values of t + i, so exactly 5 of
                // them are multiples of 5 and name the unknown user 777. Over 8 threads that makes
                // 40 unknown and 160 known, mixed so that both kinds can meet in one commit.
                const bool known = (t + i) % 5 != 0;
                const std::string user = known ? std::to_string(rider) : "777";
                auto answer = client.Post("/players/history", "user_id=" + user + "&event=race&data=" + (i % 2 ? "win" : "lost"),
                                          "application/x-www-form-urlencoded");
                if (answer && answer->status == 200) ++recorded;
                if (answer && answer->status == 404) ++unknown;
            }
        });
    }
    for (auto& sender : senders) sender.join();
    EXPECT_EQ(recorded.load() + unknown.load(), 200);
    EXPECT_EQ(unknown.load(), 40);
    // Equal only if each 200 stands for one stored row: a lost row makes the count smaller, a
    // repeated one or a row for user 777 makes it larger.
    EXPECT_EQ(count("history"), recorded.load());
    auto connection = server_->pool().acquire();
    const auto wins = connection->run("SELECT COUNT(*) FROM history WHERE data = 'win'").rows.at(0).at(0);
    // The account's win counter must agree with the rows themselves. Only this rider has rows, so
    // a missed or doubled increment under concurrent posts shows as a difference.
    EXPECT_EQ(*connection->run("SELECT wins FROM accounts WHERE id = $1", {rider}).rows.at(0).at(0), *wins);
}

#ifdef GASPOL_SERVER_BINARY
// The real program: started, asked, stopped by SIGTERM with exit code 0.
class ServerProcess {
public:
    // Forks, runs the program with its stderr on a pipe, and learns the port from the first line.
    // When start-up fails port stays 0, so callers check it before they connect. The arguments are
    // taken by value because execv wants writable char pointers that stay valid until the call.
    explicit ServerProcess(std::vector<std::string> arguments) {
        int errPipe[2];
        if (pipe(errPipe) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(errPipe[1], 2);
            close(errPipe[0]);
            std::vector<char*> argv;
            std::string binary = GASPOL_SERVER_BINARY;
            argv.push_back(binary.data());
            for (auto& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            execv(binary.c_str(), argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and stdio buffers
            // copied from the test process, which would otherwise run or be written twice.
            _exit(127);
        }
        // The parent must drop its own write end: if the child dies before printing, fgets then
        // sees end of file instead of waiting forever.
        close(errPipe[1]);
        stderr_ = fdopen(errPipe[0], "r");
        // The first line says where it listens; reading it is the bounded wait for start-up.
        char line[256] = {};
        if (std::fgets(line, sizeof line, stderr_)) {
            const std::string text = line;
            const auto colon = text.rfind(':', text.find(" (schema"));
            if (text.find("listening on") != std::string::npos) port = std::stoi(text.substr(colon + 1));
            firstLine = text;
        }
    }
    ~ServerProcess() {
        // Covers a test that ended before terminate(): the server is killed and reaped so it does
        // not outlive the test. After terminate() the pid is no longer ours and may belong to
        // another process, hence waited_.
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (stderr_) std::fclose(stderr_);
    }
    // Blocks until the program has exited. The result is its exit code, or -1 when a signal ended
    // it, so a server that simply dies of SIGTERM does not pass for a clean stop.
    int terminate() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int port = 0;
    std::string firstLine;

private:
    pid_t pid_ = -1;
    bool waited_ = false;
    std::FILE* stderr_ = nullptr;
};

// Runs through the shell, so callers quote values that contain spaces themselves. Returns the exit
// code, or -1 if the command did not exit normally.
int runAdmin(const std::string& arguments) {
    const std::string command = std::string(GASPOL_SERVER_BINARY) + " admin info " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ServerProgramTest, AdminSetsTheMessageTheRunningServerShowsAndSigtermStopsCleanly) {
    ScratchDatabase database;
    if (!database.skipReason.empty()) GTEST_SKIP() << database.skipReason;
    // Port 0 lets the system choose a free port, which ServerProcess then reads back from the
    // first line.
    ServerProcess process({"--listen", "127.0.0.1:0", "--db", database.url, "--access-log", "off"});
    ASSERT_GT(process.port, 0) << process.firstLine;
    httplib::Client client("127.0.0.1", process.port);
    EXPECT_EQ(client.Get("/healthz")->body, "ok");

    // The admin command is a separate process that shares only the database with the running
    // server, so the next /info answer must pick up the change without a restart.
    ASSERT_EQ(runAdmin("--db '" + database.url + "' --id 9 --text 'Event akhir pekan'"), 0);
    EXPECT_EQ(nlohmann::json::parse(client.Get("/info")->body),
              (nlohmann::json{{"info", true}, {"id", 9}, {"text", "Event akhir pekan"}}));
    ASSERT_EQ(runAdmin("--db '" + database.url + "' --clear"), 0);
    EXPECT_EQ(nlohmann::json::parse(client.Get("/info")->body)["info"], false);
    EXPECT_EQ(runAdmin("--db '" + database.url + "' --id 9"), 2);  // text missing

    EXPECT_EQ(process.terminate(), 0);
}

// Connects a raw socket to the loopback port.
int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    // Bounds each recv to 10 seconds, so a server that never answers ends the read loop with an
    // error instead of hanging the test.
    timeval limit{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return fd;
}

TEST(ServerProgramTest, SigtermFinishesTheRequestItIsReading) {
    ScratchDatabase database;
    if (!database.skipReason.empty()) GTEST_SKIP() << database.skipReason;
    ServerProcess process({"--listen", "127.0.0.1:0", "--db", database.url, "--access-log", "off"});
    ASSERT_GT(process.port, 0) << process.firstLine;
    const int fd = connectTo(process.port);
    ASSERT_GE(fd, 0);
    // Half a request: the server has accepted it and waits for the rest of the body.
    const std::string body = "user_id=1";
    const std::string head = "POST /players/myrank HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                             "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    ASSERT_EQ(::send(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
    // Make sure a worker holds the connection before the signal: a complete request on a
    // second connection is answered only after the listener accepted both in order.
    httplib::Client probe("127.0.0.1", process.port);
    ASSERT_TRUE(probe.Get("/healthz"));

    // terminate() waits for the exit, and the server should not exit before it has the body sent
    // further down. Called on this thread, it would keep that body from being sent.
    std::thread stopper([&] { EXPECT_EQ(process.terminate(), 0); });
    // Bounded poll until the server stops accepting: the signal has taken effect.
    bool refused = false;
    // A successful connection means the listener is still open; it is closed at once and tried
    // again after 10 ms. The 1000 attempts give the signal about ten seconds to take effect.
    for (int attempt = 0; attempt < 1000 && !refused; ++attempt) {
        const int late = connectTo(process.port);
        refused = late < 0;
        if (late >= 0) {
            ::close(late);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    EXPECT_TRUE(refused);
    // The rest of the body after the signal: the accepted request is still answered.
    ASSERT_EQ(::send(fd, body.data(), body.size(), 0), static_cast<ssize_t>(body.size()));
    std::string answer;
    char buffer[1024];
    // Reads until the server closes the connection, or until the receive timeout makes recv return
    // -1.
    for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    stopper.join();
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    EXPECT_NE(answer.find("Belum terdaftar"), std::string::npos) << answer;
}

TEST(ServerProgramTest, RefusesBadOptions) {
    const std::string binary = GASPOL_SERVER_BINARY;
    for (const char* options : {"--listen nowhere", "--db mysql://x", "--threads 0", "--bogus"}) {
        // system() returns only once the program has ended, so each option must be refused at
        // start-up. Exit code 2 tells a refusal from a crash or from 127, which the shell gives
        // for a program it cannot find.
        const int status = std::system((binary + " " + options + " >/dev/null 2>&1").c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << options;
    }
}
#endif

}  // namespace
}  // namespace server::testing
