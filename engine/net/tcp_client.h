// A blocking TCP connection with a time limit on every step, for worker threads.
//
// Connecting, writing and reading each wait at most their limit and then fail with TcpError,
// so a silent peer cannot hold the thread for long. Never use it on the main thread: the
// game's loop must not block. The connection closes when the object goes.
#pragma once

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class TcpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TcpConnection {
public:
    // Resolves `host` and connects to the first address that answers within `limit`.
    TcpConnection(const std::string& host, int port, std::chrono::milliseconds limit);
    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    // Writes all of `data`.
    void sendAll(std::string_view data, std::chrono::milliseconds limit);
    // Reads what is there, up to `capacity` bytes; an empty answer means the peer closed.
    std::string receive(std::size_t capacity, std::chrono::milliseconds limit);

private:
    void waitFor(short events, std::chrono::milliseconds limit, const char* step);
    int socket_ = -1;
};

}  // namespace engine
