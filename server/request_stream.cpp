// A read request's stream. See request_stream.h.
#include "server/request_stream.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace server {

RequestStream::RequestStream(ClientConnection& connection, int writeSeconds)
    : connection_(connection), unread_(connection.pending.data(), connection.requestBytes),
      writeMs_(writeSeconds * 1000) {
    connection_.answer.clear();  // keeps its capacity: no allocation per answer
}

bool RequestStream::is_readable() const { return !unread_.empty(); }

// Writes only fill the buffer; whether the client takes the answer shows in flush().
bool RequestStream::is_writable() const { return true; }

ssize_t RequestStream::read(char* ptr, size_t size) {
    const std::size_t count = std::min(size, unread_.size());
    std::memcpy(ptr, unread_.data(), count);
    unread_.remove_prefix(count);
    return static_cast<ssize_t>(count);
}

ssize_t RequestStream::write(const char* ptr, size_t size) {
    connection_.answer.append(ptr, size);
    return static_cast<ssize_t>(size);
}

bool RequestStream::flush(std::size_t from) {
    std::string_view left = std::string_view(connection_.answer).substr(from);
    while (!left.empty()) {
        const ssize_t sent = ::send(connection_.fd, left.data(), left.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            left.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        // The socket's buffer is full: wait for room, at most the deadline for each piece.
        pollfd watch{connection_.fd, POLLOUT, 0};
        int ready;
        do {
            ready = ::poll(&watch, 1, writeMs_);
        } while (ready < 0 && errno == EINTR);
        if (ready <= 0 || (watch.revents & (POLLERR | POLLHUP)) != 0) return false;
    }
    return true;
}

void RequestStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = connection_.remoteIp;
    port = connection_.remotePort;
}

void RequestStream::get_local_ip_and_port(std::string& ip, int& port) const {
    ip = connection_.localIp;
    port = connection_.localPort;
}

socket_t RequestStream::socket() const { return connection_.fd; }

}  // namespace server
