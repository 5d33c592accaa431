// Test peers on loopback for the web client: an HTTP server whose paths misbehave on purpose
// (/status500, /hold answers only when released, /chunked-big streams past the size limit,
// /sized/N answers N bytes, /echo returns the form it got), a port where a listener accepts
// and closes at once, and a port where nothing listens.
//
// Each peer owns its sockets and threads and stops them when it goes.
#pragma once

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/loopback_socket.h"

namespace engine::testing {

class MisbehavingServer {
public:
    MisbehavingServer() {
        http_.Get("/status500", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content(R"({"user_id":5,"success":true})", "application/json");
        });
        http_.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            released_.wait(lock, [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        http_.Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
        });
        http_.Get("/chunked-big", [](const httplib::Request&, httplib::Response& res) {
            // No Content-Length: the client only learns the size while reading.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 2 * 1024 * 1024) {
                    sink.done();
                    return true;
                }
                const std::string chunk(64 * 1024, 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        http_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "\n" + req.body, "text/plain");
        });
        port = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
    }
    ~MisbehavingServer() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        http_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    int port = 0;

private:
    httplib::Server http_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

// A loopback port whose listener accepts every connection and closes it without a word.
class ClosingListener {
public:
    ClosingListener() {
        socket_ = test_support::listenOnLoopback(port);
        thread_ = std::thread([this] {
            for (;;) {
                const int peer = ::accept(socket_, nullptr, nullptr);
                if (peer < 0 || stopping_) {
                    if (peer >= 0) ::close(peer);
                    return;
                }
                char discard[4096];
                (void)::recv(peer, discard, sizeof discard, MSG_DONTWAIT);
                ::close(peer);
            }
        });
    }
    ~ClosingListener() {
        stopping_ = true;
        ::shutdown(socket_, SHUT_RDWR);
        ::close(socket_);
        thread_.join();
    }
    int port = 0;

private:
    int socket_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// A loopback port with nothing listening on it (bound, read and released).
inline int deadPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

}  // namespace engine::testing
