// The requests that hash a password wait for the hashing workers, never for the general ones:
// with every hash slot held by the test (so every login and sign-up waits for one), the other
// routes still answer at once, the queued requests all get their own answers once the slots
// are free, a request beyond the queue's bound is refused 503 with Retry-After, and one whose
// client gave up while it waited is not hashed.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server/credentials.h"
#include "server/hash_slots.h"
#include "server_harness.h"

namespace server::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSlots = 2;

class HashQueueTest : public ServerTest {
protected:
    void SetUp() override {
        HashSlots::shared().configure(kSlots, bytesPerSlot());
        ServerTest::SetUp();
    }
    ServerConfig configure() override {
        ServerConfig config = ServerTest::configure();
        config.hashSlots = kSlots;
        config.hashQueue = hashQueue_;
        return config;
    }
    static std::size_t bytesPerSlot() { return passwordMemoryBytes(PasswordCost::Minimum); }

    // Every slot taken, so each hash waits until releaseSlots().
    void holdAllSlots() {
        for (int i = 0; i < kSlots; ++i) held_.push_back(std::make_unique<HashSlots::Held>(HashSlots::shared(), bytesPerSlot()));
    }
    void releaseSlots() { held_.clear(); }

    // True once `count` hashes wait for a slot (within a generous bound).
    static bool hashesWaiting(std::size_t count) {
        const auto giveUp = Clock::now() + std::chrono::seconds(10);
        while (HashSlots::shared().waitingCount() < count) {
            if (Clock::now() > giveUp) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    int hashQueue_ = 32;
    std::vector<std::unique_ptr<HashSlots::Held>> held_;
};

struct Answer {
    int status = 0;
    std::string body, retryAfter;
};

Answer answerOf(const httplib::Result& result) {
    if (!result) return {};
    return {result->status, result->body, result->get_header_value("Retry-After")};
}

TEST_F(HashQueueTest, OtherRoutesAnswerWhileEveryHashWaitsAndTheQueuedOnesGetTheirOwnAnswers) {
    const auto [budi, budiToken] = registerRider("budi%40example.com", "Budi");
    struct Case {
        const char* path;
        std::string body;
        const char* why;
    };
    // More than the general workers (8 in the harness), so they would all be taken if a
    // hashing request held one while it waits.
    std::vector<Case> cases;
    for (int i = 0; i < 8; ++i) {
        cases.push_back({"/players/login", "email=budi%40example.com&password=rahasia99", "a right password"});
    }
    for (int i = 0; i < 2; ++i) {
        cases.push_back({"/players/login", "email=budi%40example.com&password=salah" + std::to_string(i),
                         "a wrong password hashes too (below the back-off's free failures)"});
    }
    for (int i = 0; i < 4; ++i) {
        cases.push_back({"/players/signup",
                         "email=rider" + std::to_string(i) + "%40example.com&password=rahasia99&name=Rider" +
                             std::to_string(i),
                         "a sign-up hashes the new password"});
    }

    holdAllSlots();
    std::vector<Answer> answers(cases.size());
    std::vector<std::thread> clients;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        clients.emplace_back([&, i] {
            auto client = server_->client();
            // A read first on the same kept-alive connection: its worker must hand the
            // login on to the hashing workers, not answer it itself.
            client.Get("/players/");
            answers[i] = answerOf(client.Post(cases[i].path, cases[i].body, "application/x-www-form-urlencoded"));
        });
    }
    ASSERT_TRUE(hashesWaiting(kSlots)) << "the logins never reached the hash slots";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the rest arrive and queue

    const auto start = Clock::now();
    const auto rankings = answerOf(get("/players/"));
    const auto history = answerOf(post("/players/history", "user_id=" + std::to_string(budi) + "&event=race&data=menang"));
    const auto took = Clock::now() - start;
    releaseSlots();
    for (auto& client : clients) client.join();

    EXPECT_EQ(rankings.status, 200);
    EXPECT_EQ(history.status, 200) << history.body;
    EXPECT_LT(took, std::chrono::seconds(1)) << "a rankings read and a history post waited for the hashes";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].why);
        ASSERT_EQ(answers[i].status, 200) << answers[i].body;
        const auto record = nlohmann::json::parse(answers[i].body);
        if (std::string(cases[i].path) == "/players/signup") {
            EXPECT_EQ(record.at("success"), true);
        } else if (cases[i].body.find("rahasia99") != std::string::npos) {
            EXPECT_EQ(record.at("user_id"), budi);
            EXPECT_FALSE(record.at("token").get<std::string>().empty());
        } else {
            EXPECT_EQ(record, nlohmann::json({{"user_id", 0}}));
        }
    }
    EXPECT_EQ(count("accounts"), 5);
}

class FullHashQueueTest : public HashQueueTest {
protected:
    FullHashQueueTest() { hashQueue_ = 2; }
};

TEST_F(FullHashQueueTest, ALoginBeyondTheQueueIsAnsweredServerBusyWithRetryAfter) {
    const auto [budi, budiToken] = registerRider("budi%40example.com", "Budi");
    // Every hashing worker waits for a slot and the queue is full: one more is refused.
    const std::size_t admitted = hashWorkerCount(configure()) + static_cast<std::size_t>(hashQueue_);
    holdAllSlots();
    std::vector<Answer> answers(admitted + 1);
    std::atomic<int> finished{0};
    std::vector<std::thread> clients;
    for (auto& answer : answers) {
        clients.emplace_back([&] {
            answer = answerOf(post("/players/login", "email=budi%40example.com&password=rahasia99"));
            ++finished;
        });
    }
    // The refusal comes back while the others still wait for the slots.
    const auto giveUp = Clock::now() + std::chrono::seconds(10);
    while (finished.load() == 0 && Clock::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(finished.load(), 1);
    releaseSlots();
    for (auto& client : clients) client.join();

    int busy = 0;
    for (const auto& answer : answers) {
        if (answer.status == 503) {
            ++busy;
            EXPECT_EQ(nlohmann::json::parse(answer.body), nlohmann::json({{"success", false}, {"error", "server busy"}}));
            EXPECT_EQ(answer.retryAfter, std::to_string(GameServer::kBusyRetryAfterSeconds));
            continue;
        }
        ASSERT_EQ(answer.status, 200) << answer.body;
        EXPECT_EQ(nlohmann::json::parse(answer.body).at("user_id"), budi);
    }
    EXPECT_EQ(busy, 1);
}

// A login that waited while its client gave up is dropped, not hashed: six such wrong-password
// logins would have used up the back-off's five free failures, so a right login right after
// them would be told to wait.
TEST_F(HashQueueTest, AQueuedLoginWhoseClientHasGoneIsNotHashed) {
    const auto [budi, budiToken] = registerRider("budi%40example.com", "Budi");
    holdAllSlots();
    // Right logins take every hashing worker, so the next ones wait in the queue.
    const std::size_t workers = hashWorkerCount(configure());
    std::vector<Answer> answers(workers);
    std::vector<std::thread> clients;
    for (auto& answer : answers) {
        clients.emplace_back([&] { answer = answerOf(post("/players/login", "email=budi%40example.com&password=rahasia99")); });
    }
    ASSERT_TRUE(hashesWaiting(workers));
    std::vector<int> gone;
    const std::string wrong = "email=budi%40example.com&password=salah";
    const std::string request = "POST /players/login HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                std::to_string(wrong.size()) + "\r\n\r\n" + wrong;
    for (int i = 0; i < 6; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(server_->port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::send(fd, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
        gone.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // read whole and queued
    for (const int fd : gone) ::close(fd);                          // the clients give up
    releaseSlots();
    for (auto& client : clients) client.join();
    for (const auto& answer : answers) EXPECT_EQ(answer.status, 200) << answer.body;

    const auto after = answerOf(post("/players/login", "email=budi%40example.com&password=rahasia99"));
    ASSERT_EQ(after.status, 200) << "the abandoned logins were hashed and counted as failures: " << after.body;
    EXPECT_EQ(nlohmann::json::parse(after.body).at("user_id"), budi);
}

}  // namespace
}  // namespace server::testing
