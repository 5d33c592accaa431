// The TCP score message: the bytes on the wire, the reply handling, the failures, and that
// the lines reach the log only from the main loop's frame.
#include "game/backend/score_socket.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "game/backend/env.h"
#include "game/profile/utcp.h"
#include "tests/engine/net/misbehaving_server.h"

namespace game {
namespace {

// A one-shot score server: reads the message until the client stops sending, replies, closes.
class ScoreServer {
public:
    // The address leaves the port at 0, so the system picks a free one, and getsockname reads it
    // back into `port`. Listening begins before the constructor returns, so a client may connect
    // at once, even if the thread has not reached accept yet.
    explicit ScoreServer(std::string reply) : reply_(std::move(reply)) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(socket_, 1);
        socklen_t length = sizeof address;
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            const int peer = ::accept(socket_, nullptr, nullptr);
            // Reached without a peer when the destructor shuts the socket down before a client has
            // come.
            if (peer < 0) return;
            char buffer[64];
            // A single recv takes what has arrived, up to 64 bytes; the messages sent here are
            // about nine bytes long.
            const ssize_t got = ::recv(peer, buffer, sizeof buffer, 0);
            if (got > 0) received.assign(buffer, static_cast<std::size_t>(got));
            ::send(peer, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            ::close(peer);
        });
    }
    ~ScoreServer() {
        ::shutdown(socket_, SHUT_RDWR);
        ::close(socket_);
        // The shutdown above comes first because it wakes a thread still blocked in accept;
        // without it a test that never connects would hang here. The join cannot be left out,
        // since destroying a running std::thread ends the program.
        thread_.join();
    }
    int port = 0;
    // Filled by the server's thread before it sends the reply, so read it once the exchange has
    // ended and not earlier.
    std::string received;

private:
    std::string reply_;
    int socket_ = -1;
    std::thread thread_;
};

// Polls until the worker has finished, for at most 20 s, so a stuck exchange fails the test
// instead of hanging it. A failed ASSERT leaves just this helper: the calling test carries on.
void waitDone(const std::shared_ptr<ScoreExchange>& exchange) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!exchange->isDone() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_TRUE(exchange->isDone());
}

TEST(ScoreSocketTest, MessageIsTheThreeNumbersJoinedByColons) {
    EXPECT_EQ(scoreMessage(12, 1000, 0), "12:1000:0");
    // Two digits, a colon, four digits, a colon and one digit make 9, so neither a newline nor a
    // terminating zero is part of the message.
    EXPECT_EQ(scoreMessage(12, 1000, 0).size(), 9u);
    EXPECT_EQ(scoreMessage(7, 500, 0), "7:500:0");
    EXPECT_EQ(scoreMessage(0, 500, 7), "0:500:7");
}

TEST(ScoreSocketTest, SendsTheMessageLogsTheReplyFromTheFrameAndCloses) {
    ScoreServer server("OK");
    ScoreSocketLimits limits;
    limits.port = server.port;
    ScoreSocket socket(limits);
    // Capture begins before the send, so a line written too early by the worker would be caught by
    // the check below.
    engine::Log::instance().startCapture();
    auto exchange = socket.send("127.0.0.1", scoreMessage(12, 1000, 0));
    waitDone(exchange);
    // Nothing is written by the worker: the lines wait for the main loop.
    EXPECT_FALSE(engine::Log::instance().capturedContains("ConnectToTCP"));
    engine::World world;
    world.addSystem(&socket);
    // One frame is enough to bring the finished exchange's lines to the log, because the socket
    // takes part in the world as a system.
    world.runFrame(1.0f / 40.0f);
    world.removeSystem(&socket);
    engine::Log::instance().stopCapture();
    EXPECT_EQ(server.received, "12:1000:0");
    EXPECT_EQ(exchange->reply(), "OK");
    // The order is part of the check. The message appears twice, once within the sentence and once
    // alone.
    EXPECT_EQ(exchange->lines(), (std::vector<std::string>{
                                     "ConnectToTCP",
                                     "Client sent his message - should be received by server -> 12:1000:0",
                                     "12:1000:0",
                                     "server message received as: OK",
                                     "done send and recv",
                                 }));
    EXPECT_TRUE(engine::Log::instance().capturedContains("server message received as: OK"));
}

TEST(ScoreSocketTest, UtcpConnectToTcpGoesThroughTheWorldsScoreSocket) {
    ScoreServer server("OK");
    ScoreSocketLimits limits;
    limits.port = server.port;
    ScoreSocket socket(limits);
    Env::reset();
    // Just the host of this URL matters for the score message: the message arrives at server.port,
    // taken from the limits, and not at 3000.
    ASSERT_TRUE(Env::setBaseUrl("http://127.0.0.1:3000"));
    engine::Log::instance().startCapture();
    {
        engine::World world;
        UTCP& utcp = world.createObject("UTCP").addComponent<UTCP>();
        // With no ScoreSocket among the world's systems the call logs that and returns. The same
        // call after addSystem finds the socket, so it is looked up per call.
        utcp.ConnectToTCP(7, 500, 0);
        EXPECT_TRUE(engine::Log::instance().capturedContains("ConnectToTCP: no score socket"));
        world.addSystem(&socket);
        utcp.ConnectToTCP(7, 500, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The exchange is not at hand here, so the log is watched instead. Frames have to run
        // inside the loop, since they are what writes the lines.
        while (!engine::Log::instance().capturedContains("done send and recv") &&
               std::chrono::steady_clock::now() < deadline) {
            world.runFrame(1.0f / 40.0f);
            std::this_thread::yield();
        }
        world.removeSystem(&socket);
    }
    engine::Log::instance().stopCapture();
    Env::reset();
    EXPECT_TRUE(engine::Log::instance().capturedContains("server message received as: OK"));
    EXPECT_TRUE(engine::Log::instance().capturedContains("should be received by server -> 7:500:0"));
}

TEST(ScoreSocketTest, FailuresAreLoggedAsSocketExceptionsOrReadErrors) {
    ScoreSocketLimits refused;
    // A port with no listener, so the connection is refused and the failure comes from connecting.
    refused.port = engine::testing::deadPort();
    ScoreSocket nowhere(refused);
    auto noServer = nowhere.send("127.0.0.1", "1:2:3");
    waitDone(noServer);
    ASSERT_EQ(noServer->lines().size(), 2u);
    // rfind with position 0 tests for a prefix; what follows it is the system's own wording and
    // may differ.
    EXPECT_EQ(noServer->lines()[1].rfind("Socket exception: ", 0), 0u) << noServer->lines()[1];

    // A peer that takes the message and never answers: the read gives up after its limit.
    engine::testing::MisbehavingServer silent;
    ScoreSocketLimits quiet;
    quiet.port = silent.port;
    // Shortens the wait for the reply to 200 ms, far below the 20 s that waitDone allows.
    quiet.io = std::chrono::milliseconds(200);
    ScoreSocket patient(quiet);
    auto noReply = patient.send("127.0.0.1", "1:2:3");
    waitDone(noReply);
    // Connecting and sending succeeded here, so their lines come first and the read error is the
    // last one.
    EXPECT_EQ(noReply->lines().back().rfind("Error reading data from", 0), 0u) << noReply->lines().back();
}

TEST(ScoreSocketTest, HostComesFromTheBaseUrl) {
    EXPECT_EQ(ScoreSocket::hostOf("http://game.example.org:3000"), "game.example.org");
    EXPECT_EQ(ScoreSocket::hostOf("https://10.0.0.5"), "10.0.0.5");
    EXPECT_EQ(ScoreSocket::hostOf("http://[::1]:3000/x"), "::1");
    EXPECT_EQ(ScoreSocket::hostOf("http://user@host:3000"), "host");
}

}  // namespace
}  // namespace game
