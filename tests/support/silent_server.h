// A loopback server that accepts every connection, reads what comes and never answers: the
// server a client meets when the far end hangs. It holds each connection open until it goes.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/loopback_socket.h"

namespace test_support {

class SilentServer {
public:
    SilentServer() {
        socket_ = listenOnLoopback(port_);
        thread_ = std::thread([this] { serve(); });
    }
    ~SilentServer() {
        stopping_ = true;
        thread_.join();
        for (const int peer : peers_) ::close(peer);
        ::close(socket_);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int accepted() const { return accepted_; }

private:
    void serve() {
        while (!stopping_) {
            pollfd ready{socket_, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0) {
                drainPeers();
                continue;
            }
            const int peer = ::accept(socket_, nullptr, nullptr);
            if (peer >= 0) {
                peers_.push_back(peer);
                ++accepted_;
            }
        }
    }
    // Reads and drops what the peers sent, so they never block on a full buffer.
    void drainPeers() {
        char discard[4096];
        for (const int peer : peers_) {
            while (::recv(peer, discard, sizeof discard, MSG_DONTWAIT) > 0) {
            }
        }
    }

    int socket_ = -1;
    int port_ = 0;
    std::vector<int> peers_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::thread thread_;
};

}  // namespace test_support
