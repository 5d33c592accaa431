// Writing an answer: the HTTP layer's pieces leave in one send, a socket that is full is
// waited on until the client makes room, and a client that takes nothing for the whole write
// deadline ends the answer (the caller then closes the connection).
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "server/request_stream.h"

namespace server {
namespace {

// A connected pair of local sockets with a small buffer on the server's side, so a large
// answer fills it at once.
class RequestStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        connection_.fd = pair[0];
        client_ = pair[1];
        const int small = 4096;
        ::setsockopt(connection_.fd, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        ::setsockopt(client_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    }
    void TearDown() override {
        ::close(connection_.fd);
        ::close(client_);
    }
    std::string readAll(std::size_t bytes) {
        std::string got;
        char buffer[8192];
        while (got.size() < bytes) {
            const ssize_t n = ::recv(client_, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

    ClientConnection connection_;
    int client_ = -1;
};

TEST_F(RequestStreamTest, PiecesLeaveTogetherAndAFullSocketIsWaitedOn) {
    RequestStream stream(connection_, 5);
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 400000\r\n\r\n";
    const std::string body(400000, 'x');  // far beyond both sockets' buffers
    ASSERT_EQ(stream.write(head.data(), head.size()), static_cast<ssize_t>(head.size()));
    ASSERT_EQ(stream.write(body.data(), body.size()), static_cast<ssize_t>(body.size()));
    std::string received;
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the socket fills first
        received = readAll(head.size() + body.size());
    });
    EXPECT_TRUE(stream.flush());
    reader.join();
    EXPECT_EQ(received, head + body) << "every byte, in order, once the client reads";
}

TEST_F(RequestStreamTest, AClientThatTakesNothingEndsTheAnswerAtTheDeadline) {
    RequestStream stream(connection_, 1);
    const std::string body(400000, 'x');
    stream.write(body.data(), body.size());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(stream.flush());
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, std::chrono::milliseconds(900)) << "gave up before the deadline";
    EXPECT_LT(waited, std::chrono::milliseconds(3000)) << "held the worker past the deadline";
}

}  // namespace
}  // namespace server
