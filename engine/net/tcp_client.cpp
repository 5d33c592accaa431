// The time-limited TCP connection. See tcp_client.h.
#include "engine/net/tcp_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace engine {

namespace {
// Opens a TCP socket in non-blocking mode and puts a poll in front of sending and receiving, and
// after a connect still in progress, which is how these steps get their time limit. The
// constructor tries the resolved addresses in order until one connects; sendAll and receive then
// work on the stored socket_. Failures surface as TcpError.
std::string systemError(const char* step) { return std::string(step) + ": " + std::strerror(errno); }
}  // namespace

TcpConnection::TcpConnection(const std::string& host, int port, std::chrono::milliseconds limit) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0) {
        throw TcpError(std::string("cannot resolve ") + host + ": " + gai_strerror(rc));
    }
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, freeaddrinfo);
    std::string lastError = "no address";
    // Each address gets the full limit, so two silent ones at 2000 ms can take 4 seconds.
    for (const addrinfo* address = found; address; address = address->ai_next) {
        const int candidate = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (candidate < 0) {
            lastError = systemError("socket");
            continue;
        }
        fcntl(candidate, F_SETFL, fcntl(candidate, F_GETFL) | O_NONBLOCK);
        // Set before connecting because waitFor polls socket_.
        socket_ = candidate;
        try {
            if (::connect(candidate, address->ai_addr, address->ai_addrlen) != 0) {
                if (errno != EINPROGRESS) throw TcpError(systemError("connect"));
                waitFor(POLLOUT, limit, "connect");
                int error = 0;
                socklen_t length = sizeof error;
                // A failed connect also makes the socket writable, so the real outcome is read
                // here.
                getsockopt(candidate, SOL_SOCKET, SO_ERROR, &error, &length);
                if (error != 0) {
                    // systemError takes its text from errno.
                    errno = error;
                    throw TcpError(systemError("connect"));
                }
            }
            return;
        } catch (const TcpError& failure) {
            // A throwing constructor runs no destructor, so the descriptor is closed in this
            // handler.
            lastError = failure.what();
            ::close(candidate);
            socket_ = -1;
        }
    }
    throw TcpError(lastError);
}

TcpConnection::~TcpConnection() {
    if (socket_ >= 0) ::close(socket_);
}

void TcpConnection::waitFor(short events, std::chrono::milliseconds limit, const char* step) {
    pollfd entry{socket_, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, static_cast<int>(limit.count()));
        if (ready > 0) return;
        if (ready == 0) throw TcpError(std::string(step) + ": timed out");
        if (errno != EINTR) throw TcpError(systemError(step));
    }
}

// The limit covers each wait, not the whole send: data that goes out in pieces can take longer in
// total.
void TcpConnection::sendAll(std::string_view data, std::chrono::milliseconds limit) {
    while (!data.empty()) {
        waitFor(POLLOUT, limit, "send");
        // Without MSG_NOSIGNAL, writing to a closed connection raises SIGPIPE, which ends the
        // process by default.
        const ssize_t sent = ::send(socket_, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            throw TcpError(systemError("send"));
        }
        // Keeps the unsent tail: 600 of 1000 bytes taken leaves 400 for the next round.
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
}

std::string TcpConnection::receive(std::size_t capacity, std::chrono::milliseconds limit) {
    std::string buffer(capacity, '\0');
    for (;;) {
        waitFor(POLLIN, limit, "receive");
        const ssize_t received = ::recv(socket_, buffer.data(), buffer.size(), 0);
        if (received < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            throw TcpError(systemError("receive"));
        }
        // A received count of zero makes the string empty.
        buffer.resize(static_cast<std::size_t>(received));
        return buffer;
    }
}

}  // namespace engine
