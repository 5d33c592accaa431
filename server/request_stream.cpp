// A read request's stream. See request_stream.h.
#include "server/request_stream.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace server {

RequestStream::RequestStream(const ClientConnection& connection, int writeSeconds)
    : connection_(connection), unread_(connection.pending.data(), connection.requestBytes),
      writeMs_(writeSeconds * 1000) {}

bool RequestStream::is_readable() const { return !unread_.empty(); }

bool RequestStream::is_writable() const {
    pollfd watch{connection_.fd, POLLOUT, 0};
    return ::poll(&watch, 1, writeMs_) > 0 && (watch.revents & (POLLERR | POLLHUP)) == 0;
}

ssize_t RequestStream::read(char* ptr, size_t size) {
    const std::size_t count = std::min(size, unread_.size());
    std::memcpy(ptr, unread_.data(), count);
    unread_.remove_prefix(count);
    return static_cast<ssize_t>(count);
}

ssize_t RequestStream::write(const char* ptr, size_t size) {
    for (;;) {
        pollfd watch{connection_.fd, POLLOUT, 0};
        const int ready = ::poll(&watch, 1, writeMs_);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return -1;
        const ssize_t sent = ::send(connection_.fd, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
        return sent;
    }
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
