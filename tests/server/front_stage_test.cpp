// The front stage against clients that are slow, greedy or odd: each request must arrive whole
// within its deadline, slow clients hold no worker, one address holds a bounded number of
// connections, and the answers a normal client sees stay as they were.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "server/sqlite_connection.h"
#include "tests/server/server_harness.h"

namespace server::testing {
namespace {

using Clock = std::chrono::steady_clock;

// A raw client connection, optionally from another loopback address (127.0.0.X), so a test can
// play many client addresses from one machine.
class RawClient {
public:
    // A `receiveBuffer` above 0 shrinks the client's socket buffer, so unread answers soon
    // fill the server's side and its writes wait.
    RawClient(int port, const std::string& from = "127.0.0.1", int receiveBuffer = 0) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (receiveBuffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return connected_; }
    bool send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Everything the server sends until it closes, or until `limit` passes.
    std::string readUntilClosed(std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
        std::string answer;
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            pollfd watch{fd_, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (::poll(&watch, 1, static_cast<int>(std::max<long long>(left, 1))) <= 0) break;
            char buffer[4096];
            const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
            if (got <= 0) {
                closedByServer_ = true;
                break;
            }
            answer.append(buffer, static_cast<std::size_t>(got));
        }
        return answer;
    }
    bool closedByServer() const { return closedByServer_; }
    // Goes away the rude way: the connection is reset, not closed in order.
    void reset() {
        const linger now{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &now, sizeof now);
        ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
    bool closedByServer_ = false;
};

std::string healthzRequest(const char* connection = "keep-alive") {
    return std::string("GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: ") + connection + "\r\n\r\n";
}

class FrontStageTest : public ServerTest {
protected:
    ServerConfig configure() override {
        auto config = ServerTest::configure();
        config.readTimeoutSeconds = 1;  // the deadline under test, short so the test is quick
        config.connectionsPerAddress = 4;
        return config;
    }
};

TEST_F(FrontStageTest, ASlowHeaderIsCutAtTheWholeRequestDeadline) {
    RawClient slow(server_->port);
    ASSERT_TRUE(slow.connected());
    const auto start = Clock::now();
    // One header line every 300 ms: each arrives well within any per-read timeout, but the
    // request as a whole never completes.
    std::thread trickle([&] {
        slow.send("GET /healthz HTTP/1.1\r\n");
        for (int i = 0; i < 8; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (!slow.send("X-Slow-" + std::to_string(i) + ": 1\r\n")) break;
        }
    });
    const std::string answer = slow.readUntilClosed(std::chrono::milliseconds(4000));
    const auto took = Clock::now() - start;
    trickle.join();
    EXPECT_EQ(answer.rfind("HTTP/1.1 408", 0), 0u) << answer;
    EXPECT_TRUE(slow.closedByServer());
    EXPECT_GE(took, std::chrono::milliseconds(900));
    EXPECT_LT(took, std::chrono::milliseconds(1600)) << "cut within a sweep of the 1 s deadline";
}

TEST_F(FrontStageTest, AnAddressHoldsAtMostItsCapOfConnections) {
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawClient>(server_->port, "127.0.0.7"));
        ASSERT_TRUE(held.back()->connected());
    }
    // Accepted connections are counted on the server's thread: give it a moment to see all four.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    RawClient fifth(server_->port, "127.0.0.7");
    ASSERT_TRUE(fifth.connected());  // the kernel accepts; the server answers and closes
    const std::string refused = fifth.readUntilClosed(std::chrono::milliseconds(2000));
    EXPECT_EQ(refused.rfind("HTTP/1.1 429", 0), 0u) << refused;
    EXPECT_NE(refused.find("too many connections"), std::string::npos) << refused;

    RawClient otherAddress(server_->port, "127.0.0.8");
    ASSERT_TRUE(otherAddress.send(healthzRequest("close")));
    EXPECT_EQ(otherAddress.readUntilClosed().rfind("HTTP/1.1 200", 0), 0u) << "another address is not affected";

    held.pop_back();  // one closes: a new one from that address is served again
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    RawClient again(server_->port, "127.0.0.7");
    ASSERT_TRUE(again.send(healthzRequest("close")));
    EXPECT_EQ(again.readUntilClosed().rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(FrontStageTest, RequestsSentTogetherAreAnsweredInOrderOnOneConnection) {
    RawClient client(server_->port);
    const std::string body = "user_id=4242";
    const std::string post = "POST /players/myrank HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                             "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    ASSERT_TRUE(client.send(post + healthzRequest() + "GET /version HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
    const std::string answers = client.readUntilClosed();
    const auto rank = answers.find("Belum terdaftar");
    const auto ok = answers.find("\r\n\r\nok");
    const auto version = answers.find("1.2.7");
    EXPECT_NE(rank, std::string::npos) << answers;
    EXPECT_NE(ok, std::string::npos) << answers;
    EXPECT_NE(version, std::string::npos) << answers;
    EXPECT_TRUE(rank < ok && ok < version) << answers;
}

TEST_F(FrontStageTest, FramingItCannotTrustIsRefusedBeforeAnyWorker) {
    struct Case {
        std::string request;
        const char* status;
        const char* why;
    } cases[] = {
        {"POST /players/myrank HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\nuser_id=1", "400",
         "two different lengths: a proxy and this server could split the bytes differently"},
        {"POST /players/myrank HTTP/1.1\r\nHost: x\r\nContent-Length: -1\r\n\r\n", "400", "negative length"},
        {"POST /players/myrank HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n9\r\nuser_id=1\r\n0\r\n\r\n",
         "411", "a chunked body (the game never sends one)"},
        {"GET /healthz HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(17 * 1024, 'h') + "\r\n\r\n", "431",
         "a header block above 16 KiB"},
    };
    for (const auto& c : cases) {
        RawClient client(server_->port);
        ASSERT_TRUE(client.send(c.request)) << c.why;
        const std::string answer = client.readUntilClosed();
        EXPECT_EQ(answer.rfind(std::string("HTTP/1.1 ") + c.status, 0), 0u) << c.why << ": " << answer;
        EXPECT_TRUE(client.closedByServer()) << c.why;
    }
}

TEST_F(FrontStageTest, AKeptAliveConnectionServesManyRequestsAndClosesWhenIdle) {
    auto client = server_->client();
    client.set_keep_alive(true);
    for (int i = 0; i < 20; ++i) {
        auto answer = client.Get("/healthz");
        ASSERT_TRUE(answer) << i;
        EXPECT_EQ(answer->body, "ok");
    }
    RawClient idle(server_->port);
    ASSERT_TRUE(idle.send(healthzRequest()));
    const auto start = Clock::now();
    const std::string answer = idle.readUntilClosed(std::chrono::milliseconds(5000));
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_TRUE(idle.closedByServer());
    // Closed after the 2 s idle limit, silently: no 408 for a request that never began.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1800));
    EXPECT_EQ(answer.find("408"), std::string::npos) << answer;
}

// 500 slow clients from 50 addresses (10 each, inside the default cap) hold their
// connections open with a trickle of header bytes; /healthz must still answer at once.
class SlowClientsTest : public ServerTest {
protected:
    ServerConfig configure() override {
        auto config = ServerTest::configure();
        config.readTimeoutSeconds = 20;  // the slow clients stay for the whole measurement
        return config;
    }
};

TEST_F(SlowClientsTest, HealthzAnswersWithin100msWhile500SlowClientsAreConnected) {
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 500; ++i) {
        slow.push_back(std::make_unique<RawClient>(server_->port, "127.0.1." + std::to_string(1 + i / 10)));
        ASSERT_TRUE(slow.back()->connected()) << i;
        ASSERT_TRUE(slow.back()->send("POST /players/history HTTP/1.1\r\nHost: x\r\n")) << i;
    }
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        for (int round = 0; !done; ++round) {
            for (auto& client : slow) client->send("X-Slow-" + std::to_string(round) + ": 1\r\n");
            for (int i = 0; i < 10 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    auto probe = server_->client();
    probe.set_keep_alive(false);
    std::vector<double> millis;
    for (int i = 0; i < 50; ++i) {
        const auto start = Clock::now();
        auto answer = probe.Get("/healthz");
        millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        ASSERT_TRUE(answer) << i;
        EXPECT_EQ(answer->body, "ok");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    done = true;
    trickle.join();
    std::sort(millis.begin(), millis.end());
    std::cout << "healthz with 500 slow clients: median " << millis[millis.size() / 2] << " ms, max " << millis.back()
              << " ms\n";
    EXPECT_LT(millis.back(), 100.0);
}

// `clients` riders at once, each posting `report` `each` times on its own connection: how many
// posts were answered 200, and how long they all took.
template <class Running>
std::pair<int, std::chrono::milliseconds> postFromRidersAtOnce(Running& server, const std::string& report, int clients,
                                                               int each) {
    const auto started = Clock::now();
    std::atomic<int> answered{0};
    std::vector<std::thread> riders;
    for (int c = 0; c < clients; ++c) {
        riders.emplace_back([&] {
            auto client = server.client();
            for (int i = 0; i < each; ++i) {
                auto answer = client.Post("/players/history", report, "application/x-www-form-urlencoded");
                if (answer && answer->status == 200) ++answered;
            }
        });
    }
    for (auto& rider : riders) rider.join();
    return {answered.load(), std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started)};
}

// Reads what a client that did not read was sent, until `expected` answers of 200 have come or
// the connection stays quiet for a second: the number of them.
int readSuccessesOf(RawClient& slow, int expected) {
    std::string answers;
    int successes = 0;
    while (successes < expected) {
        const std::string more = slow.readUntilClosed(std::chrono::milliseconds(1000));
        if (more.empty()) break;
        answers += more;
        successes = 0;
        for (auto at = answers.find("HTTP/1.1 200"); at != std::string::npos; at = answers.find("HTTP/1.1 200", at + 1)) {
            ++successes;
        }
    }
    return successes;
}

// A client that sends requests back to back and does not read the answers for a while: the
// other riders' history reports are committed and answered as usual meanwhile, and its own
// answers all arrive, in order, once it reads.
TEST_F(ServerTest, AClientThatDoesNotReadItsAnswersDoesNotStallOtherRiders) {
    const auto rider = registerRider("cepat%40example.com", "Cepat").first;
    const std::string lost = "user_id=" + std::to_string(rider) + "&event=race&data=lost";
    for (int i = 0; i < 20; ++i) ASSERT_EQ(post("/players/history", lost)->status, 200);

    // 999 answers of some 380 bytes wait unread (the 1000th answer would close the connection).
    constexpr int kUnread = 999;
    RawClient slow(server_->port, "127.0.0.1", 1024);
    ASSERT_TRUE(slow.connected());
    std::string backToBack;
    for (int i = 0; i < kUnread; ++i) backToBack += "GET /players/gethistoryrace HTTP/1.1\r\nHost: x\r\n\r\n";
    ASSERT_TRUE(slow.send(backToBack));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    constexpr int kFastClients = 4, kReportsEach = 25;
    const auto [answered, fastTook] = postFromRidersAtOnce(*server_, lost, kFastClients, kReportsEach);
    EXPECT_EQ(answered, kFastClients * kReportsEach);
    // The slow client's answers may wait up to the 5 s write deadline; the others must not.
    EXPECT_LT(fastTook.count(), 2000) << "the other riders waited behind the unread answers";

    const int successes = readSuccessesOf(slow, kUnread);
    EXPECT_EQ(successes, kUnread) << "every back-to-back request is answered once it is read";
    EXPECT_EQ(count("history"), 20 + kFastClients * kReportsEach);
}

std::string historyRequest(std::int64_t userId, const std::string& data) {
    const std::string body = "user_id=" + std::to_string(userId) + "&event=race&data=" + data;
    return "POST /players/history HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// History posts sent back to back on one connection whose client does not read: on SQLite
// their answers are sent by whichever thread commits the rows, which must not wait for this
// client's full socket; the other riders' posts are answered meanwhile, and this client's
// answers all arrive, in order, once it reads.
TEST_F(ServerTest, HistoryPostsOfAClientThatDoesNotReadDoNotStallTheOthersCommits) {
    const auto rider = registerRider("lambat%40example.com", "Lambat").first;
    constexpr int kUnread = 999;
    RawClient slow(server_->port, "127.0.0.1", 1024);
    ASSERT_TRUE(slow.connected());
    std::string backToBack;
    for (int i = 0; i < kUnread; ++i) backToBack += historyRequest(rider, "lost");
    std::thread sender([&] { slow.send(backToBack); });  // blocks while the server reads it bit by bit
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const std::string lost = "user_id=" + std::to_string(rider) + "&event=race&data=lost";
    constexpr int kFastClients = 4, kReportsEach = 25;
    const auto [answered, fastTook] = postFromRidersAtOnce(*server_, lost, kFastClients, kReportsEach);
    EXPECT_EQ(answered, kFastClients * kReportsEach);
    EXPECT_LT(fastTook.count(), 2000) << "the other riders waited behind the unread answers";

    const int successes = readSuccessesOf(slow, kUnread);
    sender.join();
    EXPECT_EQ(successes, kUnread) << "every back-to-back post is answered once it is read";
    EXPECT_EQ(count("history"), kUnread + kFastClients * kReportsEach);
}

// A client that resets its connection while its post waits for the commit: the row is still
// committed (it was accepted whole), the answer that has nowhere to go is dropped, and the
// server goes on answering others.
TEST_F(ServerTest, AClientThatGoesAwayWhileItsPostWaitsForTheCommitCostsNothingElse) {
    const auto rider = registerRider("pergi%40example.com", "Pergi").first;
    {
        // Holding the write turn keeps the post's commit waiting (on SQLite; elsewhere the post
        // commits on its own and the client goes away after).
        std::unique_lock turn(sqliteWriteTurn());
        RawClient gone(server_->port);
        ASSERT_TRUE(gone.connected());
        ASSERT_TRUE(gone.send(historyRequest(rider, "win")));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        gone.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    auto next = post("/players/history", "user_id=" + std::to_string(rider) + "&event=race&data=lost");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 200);
    EXPECT_EQ(count("history"), 2) << "the gone client's row was committed, and the next one";
    EXPECT_EQ(get("/healthz")->status, 200);
}

// A batch of posts whose rows fail in its middle: each post is answered with its own outcome,
// status and body as a post answered on its own gets them.
TEST_F(ServerTest, EachPostOfABatchThatFailsMidwayGetsItsOwnAnswer) {
    if (TestDatabase::postgres()) GTEST_SKIP() << "posts are batched on SQLite only";
    const auto rider = registerRider("campur%40example.com", "Campur").first;
    server_->pool().acquire()->runScript(
        "CREATE TRIGGER refuse_boom BEFORE INSERT ON history WHEN NEW.data = 'boom' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    struct Case {
        std::int64_t userId;
        const char* data;
        int status;
        const char* body;
        const char* why;
    };
    const std::vector<Case> cases = {
        {rider, "win", 200, R"({"success":true})", "before the failing row"},
        {rider, "boom", 500, R"({"error":"server error","success":false})", "the failing row"},
        {rider, "lost", 200, R"({"success":true})", "after it: not rolled back with it"},
        {4242, "win", 404, R"({"error":"unknown user","success":false})", "an unknown rider in the same batch"},
    };
    std::vector<std::thread> clients;
    std::vector<std::pair<int, std::string>> answers(cases.size());
    {
        // The posts queue behind the held write turn, so they reach the database as one batch.
        std::unique_lock turn(sqliteWriteTurn());
        for (std::size_t i = 0; i < cases.size(); ++i) {
            clients.emplace_back([&, i] {
                auto answer = post("/players/history", "user_id=" + std::to_string(cases[i].userId) +
                                                           "&event=race&data=" + cases[i].data);
                if (answer) answers[i] = {answer->status, answer->body};
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    for (auto& client : clients) client.join();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(answers[i].first, cases[i].status) << cases[i].why;
        EXPECT_EQ(answers[i].second, cases[i].body) << cases[i].why;
    }
    EXPECT_EQ(count("history"), 2);
}

// Behind a proxy the client's address comes from X-Forwarded-For, but only when the server is
// told to trust it: otherwise any client could pick its own rate-limit bucket.
class ForwardedForTest : public ServerTest {
protected:
    ServerConfig configure() override {
        auto config = ServerTest::configure();
        config.ratePerSecond = 0.01;
        config.rateBurst = 2;
        config.trustForwardedFor = trust_;
        return config;
    }
    void SetUp() override {}
    void start(bool trust) {
        trust_ = trust;
        ServerTest::SetUp();
    }
    // Statuses of three requests from one forwarded address each.
    std::vector<int> threeFromDifferentForwardedAddresses() {
        std::vector<int> statuses;
        for (const char* forwarded : {"203.0.113.1", "203.0.113.2", "10.0.0.9, 203.0.113.3"}) {
            auto client = server_->client();
            auto answer = client.Get("/healthz", {{"X-Forwarded-For", forwarded}});
            statuses.push_back(answer ? answer->status : -1);
        }
        return statuses;
    }
    bool trust_ = false;
};

TEST_F(ForwardedForTest, TrustedHeaderGivesEachClientItsOwnBudget) {
    start(true);
    if (IsSkipped()) return;
    EXPECT_EQ(threeFromDifferentForwardedAddresses(), (std::vector<int>{200, 200, 200}));
    auto client = server_->client();
    auto first = client.Get("/healthz", {{"X-Forwarded-For", "203.0.113.9"}});
    auto second = client.Get("/healthz", {{"X-Forwarded-For", "203.0.113.9"}});
    auto third = client.Get("/healthz", {{"X-Forwarded-For", "203.0.113.9"}});
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(third->status, 429) << "one forwarded address still has one budget";
}

TEST_F(ForwardedForTest, UntrustedHeaderIsIgnored) {
    start(false);
    if (IsSkipped()) return;
    EXPECT_EQ(threeFromDifferentForwardedAddresses(), (std::vector<int>{200, 200, 429}));
}

}  // namespace
}  // namespace server::testing
