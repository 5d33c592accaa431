// The accept and read stage. See front_stage.h.
#include "server/front_stage.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "server/request_framing.h"

namespace server {

namespace {

using Clock = ClientConnection::Clock;

// How often deadlines are checked: a late client is cut within this much of its deadline.
constexpr auto kSweepInterval = std::chrono::milliseconds(100);
// Size of the stack buffer for one recv; the read loops repeat, so it does not limit a request.
constexpr std::size_t kReadChunk = 4096;

// Turns a socket address into text and a host-order port. For families other than IPv4 and IPv6,
// `ip` becomes empty and `port` keeps its value. The text for a peer is also the key of the
// per-address count.
void describe(const sockaddr_storage& address, std::string& ip, int& port) {
    char host[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, host, sizeof host);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, host, sizeof host);
        port = ntohs(v6.sin6_port);
    }
    ip = host;
}

const char* statusText(int status) {
    switch (status) {
        case 400: return "Bad Request";
        case 408: return "Request Timeout";
        case 411: return "Length Required";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 503: return "Service Unavailable";
        default: return "Error";
    }
}

// Builds a whole answer with a JSON body. The reason goes in unescaped, so it must hold no quotes,
// backslashes or control characters. For "busy" the body is 32 bytes, which is the Content-Length
// sent.
std::string refusalText(int status, const std::string& reason, int retryAfterSeconds) {
    const std::string body = "{\"error\":\"" + reason + "\",\"success\":false}";
    // The line break comes first, so the header can follow Content-Length directly, and an empty
    // string leaves no blank line that would end the headers early.
    const std::string retryAfter =
        retryAfterSeconds > 0 ? "\r\nRetry-After: " + std::to_string(retryAfterSeconds) : std::string();
    return "HTTP/1.1 " + std::to_string(status) + " " + statusText(status) +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + retryAfter +
           "\r\nConnection: close\r\n\r\n" + body;
}

// Sends without blocking, so a slow peer cannot hold up the calling thread, and MSG_NOSIGNAL turns
// a write to a closed peer into an ignored error instead of SIGPIPE. The shutdown marks the end of
// the answer; the descriptor stays open for the caller to close.
void sendRefusal(int fd, int status, const std::string& reason, int retryAfterSeconds) {
    const std::string answer = refusalText(status, reason, retryAfterSeconds);
    [[maybe_unused]] const auto sent = ::send(fd, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
}

}  // namespace

// The eventfd is watched beside the sockets so that other threads can wake the front thread out of
// epoll_wait, as `stop` and `giveBack` do.
FrontStage::FrontStage(FrontStageLimits limits, Serve serve) : limits_(limits), serve_(std::move(serve)) {
    epollFd_ = epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epollFd_ < 0 || wakeFd_ < 0) throw std::runtime_error("cannot create the connection poller");
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = wakeFd_;
    epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &event);
}

// Closes the descriptors the stage still holds: watched connections, and returned ones not yet
// taken back. A connection still with a worker is in neither list, so `run` should have finished
// first; it waits for those.
FrontStage::~FrontStage() {
    for (auto& [fd, connection] : watched_) ::close(fd);
    for (auto& connection : returned_) ::close(connection->fd);
    if (listenFd_ >= 0) ::close(listenFd_);
    ::close(wakeFd_);
    ::close(epollFd_);
}

// Listens on the first resolved address that accepts both bind and listen, and returns the real
// port, or -1 when none works. With port 0 the kernel picks a free port, which getsockname reads
// back. Must come before `run`, which returns false without a listening socket.
int FrontStage::bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
    for (addrinfo* candidate = found; candidate && listenFd_ < 0; candidate = candidate->ai_next) {
        const int fd = ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) continue;
        const int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, candidate->ai_addr, candidate->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0) {
            listenFd_ = fd;
        } else {
            ::close(fd);
        }
    }
    freeaddrinfo(found);
    if (listenFd_ < 0) return -1;
    sockaddr_storage bound{};
    socklen_t size = sizeof bound;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&bound), &size);
    std::string ip;
    int boundPort = 0;
    describe(bound, ip, boundPort);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listenFd_;
    epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &event);
    return boundPort;
}

// The front thread's loop: wait for events, read and dispatch, take back connections from workers,
// then sweep deadlines. Returns true after a completed stop and false when there is no listening
// socket or epoll fails.
bool FrontStage::run() {
    if (listenFd_ < 0) return false;
    std::vector<epoll_event> events(256);
    auto nextSweep = Clock::now() + kSweepInterval;
    for (;;) {
        if (stopping_ && !stopHandled_) dropIdleForStop();
        // A stop is complete only when no connection is watched, with a worker or waiting in
        // `returned_`. Requests already begun are therefore still served, or cut by their
        // deadline.
        if (stopHandled_ && watched_.empty() && inWorkers_ == 0) {
            std::lock_guard lock(returnedMutex_);
            if (returned_.empty()) break;
        }
        // The timeout equals the sweep interval, so deadlines are checked and paused accepting
        // resumes even when no socket has events.
        const int ready = epoll_wait(epollFd_, events.data(), static_cast<int>(events.size()),
                                     static_cast<int>(kSweepInterval.count()));
        if (ready < 0 && errno != EINTR) return false;
        for (int i = 0; i < ready; ++i) {
            const int fd = events[static_cast<std::size_t>(i)].data.fd;
            if (fd == listenFd_) {
                acceptAll();
            } else if (fd == wakeFd_) {
                std::uint64_t count = 0;
                // Reading resets the eventfd's counter to zero; otherwise it would stay readable
                // and the loop would spin. Several wake-ups may collapse into one, which is fine
                // because `takeBackReturned` takes the whole list.
                [[maybe_unused]] const auto drained = ::read(wakeFd_, &count, sizeof count);
            } else {
                readFrom(fd);
            }
        }
        takeBackReturned();
        const auto now = Clock::now();
        if (now >= nextSweep) {
            closeExpired(now);
            // After `stop` the listening descriptor is -1, so a pause that was in force then is
            // not undone.
            if (acceptPaused_ && listenFd_ >= 0) {
                epoll_event event{};
                event.events = EPOLLIN;
                event.data.fd = listenFd_;
                epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &event);
                acceptPaused_ = false;
            }
            nextSweep = now + kSweepInterval;
        }
    }
    return true;
}

void FrontStage::stop() {
    // The flag is set before the wake-up, so the front thread finds it when it returns from
    // epoll_wait.
    stopping_ = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
}

// Called by the thread that holds the connection once it is done with it; ownership passes back
// through the locked list, and the caller must not touch it again.
void FrontStage::giveBack(std::unique_ptr<ClientConnection> connection) {
    {
        std::lock_guard lock(returnedMutex_);
        returned_.push_back(std::move(connection));
    }
    // Comes after the push, so the woken thread finds the connection. Should the write fail,
    // epoll_wait still times out within the sweep interval and the list is emptied then.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
}

// Lets a worker keep a connection for the next request instead of going through the front thread.
// It drops the answered request, then reads for at most `wait` until a whole one is there. On
// false the worker still owns the connection and must give it back; bytes of an unfinished request
// stay in `pending`.
bool FrontStage::takeNextRequest(ClientConnection& connection, std::chrono::milliseconds wait) const {
    if (stopping_ || connection.closeAfterRequest) return false;
    connection.pending.erase(0, connection.requestBytes);
    // Zero means nothing is left to drop: `takeBackReturned` erases `requestBytes` again, and a
    // stale length would cut into the next request.
    connection.requestBytes = 0;
    const auto giveUp = Clock::now() + wait;
    const std::size_t most = limits_.maxHeaderBytes + limits_.maxBodyBytes + 1;
    for (;;) {
        const RequestFrame frame = frameRequest(connection.pending, limits_.maxHeaderBytes, limits_.maxBodyBytes);
        if (frame.kind == RequestFrame::Kind::Complete) {
            connection.requestBytes = frame.length;
            connection.closeAfterRequest = frame.closeAfter;
            return true;
        }
        // A bad request is not answered here: the bytes stay in `pending`, and the front thread
        // frames them again when it takes the connection back.
        if (frame.kind == RequestFrame::Kind::Refused || connection.pending.size() >= most) return false;
        // Rounded up, so 0.4 ms left polls for 1 ms instead of becoming 0 and giving up early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(giveUp - Clock::now()).count();
        if (left <= 0) return false;
        pollfd watch{connection.fd, POLLIN, 0};
        if (::poll(&watch, 1, static_cast<int>(left)) <= 0) return false;
        char chunk[kReadChunk];
        const ssize_t got = ::recv(connection.fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got <= 0) return false;  // closed or failed: the front thread sees it too and closes
        connection.pending.append(chunk, static_cast<std::size_t>(got));
    }
}

// Takes every waiting connection until accept4 reports none left, which works because the
// listening socket is non-blocking. Accepted sockets do not inherit that flag, hence MSG_DONTWAIT
// on each recv here.
void FrontStage::acceptAll() {
    for (;;) {
        sockaddr_storage peer{};
        socklen_t size = sizeof peer;
        const int fd = accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_CLOEXEC);
        if (fd < 0 && (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)) {
            // Out of descriptors: the socket stays readable, so watching it would spin. Pause
            // accepting until the next sweep; waiting clients queue in the backlog meanwhile.
            epoll_ctl(epollFd_, EPOLL_CTL_DEL, listenFd_, nullptr);
            acceptPaused_ = true;
            return;
        }
        if (fd < 0) return;  // EAGAIN: all taken; anything else: the next wake-up retries
        auto connection = std::make_unique<ClientConnection>();
        connection->fd = fd;
        describe(peer, connection->remoteIp, connection->remotePort);
        sockaddr_storage local{};
        size = sizeof local;
        getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
        describe(local, connection->localIp, connection->localPort);
        // Counts the open connections of this address, including those with workers, until
        // `closeConnection` lowers it. With a limit of 10 the tenth raises the count to 10 and the
        // eleventh gets 429. A limit of 0 turns the check off, but counting goes on.
        int& held = perAddress_[connection->remoteIp];
        if (limits_.connectionsPerAddress > 0 && held >= limits_.connectionsPerAddress) {
            if (held == 0) perAddress_.erase(connection->remoteIp);
            refuse(fd, 429, "too many connections");
            continue;
        }
        ++held;
        // Small answers must not wait for the peer's delayed acknowledgement.
        const int yes = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        // The first request's time runs from the accept, not the first byte, so a client that
        // connects and stays silent is cut too.
        connection->deadline = Clock::now() + std::chrono::seconds(limits_.requestSeconds);
        watch(std::move(connection));
    }
}

// Takes ownership and starts polling. epoll is level-triggered here, so bytes that arrived while a
// worker had the connection are reported at once. If it cannot be watched, it is closed, which
// also lowers the address count.
void FrontStage::watch(std::unique_ptr<ClientConnection> connection) {
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.fd = connection->fd;
    if (epoll_ctl(epollFd_, EPOLL_CTL_ADD, connection->fd, &event) != 0) {
        closeConnection(std::move(connection));
        return;
    }
    watched_[connection->fd] = std::move(connection);
}

// Reads what has arrived, up to the limit, then tries to frame it. The loop ends when the socket
// is drained, the peer has closed or `pending` is full.
void FrontStage::readFrom(int fd) {
    const auto found = watched_.find(fd);
    if (found == watched_.end()) return;
    auto& connection = found->second;
    // Enough to frame any request the limits allow; more is not read until it is answered.
    const std::size_t most = limits_.maxHeaderBytes + limits_.maxBodyBytes + 1;
    bool peerClosed = false;
    while (connection->pending.size() < most) {
        char chunk[kReadChunk];
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got > 0) {
            // Set by the first byte of a request: from then on a timeout is answered with 408 and
            // `stop` lets the request finish. Later bytes do not move the deadline, so sending
            // slowly gains no time.
            if (!connection->requestStarted) {
                connection->requestStarted = true;
                // A kept-alive connection's next request gets the whole deadline from its first byte.
                if (connection->served > 0) {
                    connection->deadline = Clock::now() + std::chrono::seconds(limits_.requestSeconds);
                }
            }
            connection->pending.append(chunk, static_cast<std::size_t>(got));
            continue;
        }
        if (got == 0) peerClosed = true;
        if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) peerClosed = true;
        if (got < 0 && errno == EINTR) continue;
        break;
    }
    // Runs even after the peer closed, because a client may send a whole request, shut down its
    // sending side and still wait for the answer.
    dispatchIfComplete(connection, peerClosed);
    // An empty pointer means the connection was dispatched or closed. The map entry must go now:
    // the descriptor number can return, through a worker or a new client.
    if (!connection) watched_.erase(found);
}

// Hands a whole request to a worker, refuses a bad one, or leaves the connection watched.
void FrontStage::dispatchIfComplete(std::unique_ptr<ClientConnection>& connection, bool peerClosed) {
    // The connection need not be watched: `takeBackReturned` also calls this, and then
    // EPOLL_CTL_DEL fails without effect. When the pointer is left non-null, the request is
    // incomplete and the caller keeps the connection.
    const RequestFrame frame = frameRequest(connection->pending, limits_.maxHeaderBytes, limits_.maxBodyBytes);
    if (frame.kind == RequestFrame::Kind::Refused) {
        epoll_ctl(epollFd_, EPOLL_CTL_DEL, connection->fd, nullptr);
        refuse(connection->fd, frame.status, frame.reason);
        // `refuse` has closed the descriptor; -1 keeps `closeConnection` from closing that number
        // again, while it still lowers the address count.
        connection->fd = -1;
        closeConnection(std::move(connection));
        return;
    }
    if (frame.kind == RequestFrame::Kind::Incomplete) {
        if (!peerClosed) return;
        epoll_ctl(epollFd_, EPOLL_CTL_DEL, connection->fd, nullptr);
        closeConnection(std::move(connection));
        return;
    }
    // Unwatched before the handover, so only the worker reads from the socket while it has the
    // connection.
    epoll_ctl(epollFd_, EPOLL_CTL_DEL, connection->fd, nullptr);
    connection->requestBytes = frame.length;
    // No further request can follow once the peer has stopped sending, and none is wanted during a
    // stop, so the connection ends after this answer.
    connection->closeAfterRequest = frame.closeAfter || peerClosed || stopping_;
    // Lowered only when the connection is taken back, which keeps `run` from ending while a worker
    // still has one.
    ++inWorkers_;
    serve_(std::move(connection));
}

void FrontStage::takeBackReturned() {
    std::vector<std::unique_ptr<ClientConnection>> back;
    {
        std::lock_guard lock(returnedMutex_);
        // Swapping keeps the lock short: workers can give back more while this batch is framed,
        // dispatched or closed.
        back.swap(returned_);
    }
    for (auto& connection : back) {
        --inWorkers_;
        if (!connection->keepOpen || stopping_) {
            closeConnection(std::move(connection));
            continue;
        }
        // Drops the answered request and keeps what follows: with 300 bytes pending and a request
        // of 200, the last 100 begin the next one.
        connection->pending.erase(0, connection->requestBytes);
        connection->requestBytes = 0;
        connection->requestStarted = !connection->pending.empty();
        // Leftover bytes mean a request has begun and gets the request time; otherwise the
        // connection is idle and gets the keep-alive time.
        connection->deadline = Clock::now() + std::chrono::seconds(connection->requestStarted ? limits_.requestSeconds
                                                                                               : limits_.keepAliveSeconds);
        // A request sent right behind the last one may already be whole.
        const RequestFrame frame = frameRequest(connection->pending, limits_.maxHeaderBytes, limits_.maxBodyBytes);
        if (frame.kind == RequestFrame::Kind::Incomplete) {
            watch(std::move(connection));
            continue;
        }
        // Must be framed now, because bytes already in `pending` cause no epoll event. This serves
        // or refuses the request.
        dispatchIfComplete(connection, false);
    }
}

// Runs in each sweep. A client that began a request is told 408; a silent one is closed without an
// answer, since it asked for nothing.
void FrontStage::closeExpired(Clock::time_point now) {
    for (auto it = watched_.begin(); it != watched_.end();) {
        if (it->second->deadline > now) {
            ++it;
            continue;
        }
        epoll_ctl(epollFd_, EPOLL_CTL_DEL, it->first, nullptr);
        if (it->second->requestStarted) {
            refuse(it->first, 408, "request not received in time");
            it->second->fd = -1;
        }
        closeConnection(std::move(it->second));
        it = watched_.erase(it);
    }
}

// Runs once, on the front thread, after `stop`. It closes the listening socket and the connections
// with no request begun; the others stay watched until served or expired.
void FrontStage::dropIdleForStop() {
    stopHandled_ = true;
    epoll_ctl(epollFd_, EPOLL_CTL_DEL, listenFd_, nullptr);
    ::close(listenFd_);
    listenFd_ = -1;
    for (auto it = watched_.begin(); it != watched_.end();) {
        if (it->second->requestStarted) {
            ++it;
            continue;
        }
        epoll_ctl(epollFd_, EPOLL_CTL_DEL, it->first, nullptr);
        closeConnection(std::move(it->second));
        it = watched_.erase(it);
    }
}

// Best effort: the refusal is small enough for the socket's buffer; a peer that does not
// read it loses nothing it was owed.
void FrontStage::refuse(int fd, int status, const std::string& reason) {
    sendRefusal(fd, status, reason, 0);
    ::close(fd);
}

// The front thread closes the connection when it takes it back, so the per-address count
// stays its own.
void FrontStage::refuseAndGiveBack(std::unique_ptr<ClientConnection> connection, int status,
                                   const std::string& reason, int retryAfterSeconds) {
    sendRefusal(connection->fd, status, reason, retryAfterSeconds);
    connection->keepOpen = false;
    giveBack(std::move(connection));
}

// Asks without waiting whether the answer still has a reader. A hang-up or error always means
// gone. A peer that only stopped sending counts as gone unless `closeAfterRequest` is set, because
// such a client may still be reading its last answer.
bool FrontStage::clientHasGone(const ClientConnection& connection) {
    pollfd peer{connection.fd, POLLRDHUP, 0};
    if (::poll(&peer, 1, 0) <= 0) return false;
    if ((peer.revents & (POLLHUP | POLLERR)) != 0) return true;
    return (peer.revents & POLLRDHUP) != 0 && !connection.closeAfterRequest;
}

// The one place that lowers the per-address count, so every counted connection must end here, even
// when its descriptor is already closed and set to -1.
void FrontStage::closeConnection(std::unique_ptr<ClientConnection> connection) {
    if (connection->fd >= 0) ::close(connection->fd);
    const auto held = perAddress_.find(connection->remoteIp);
    // Erasing the entry at zero keeps the map to addresses with open connections instead of
    // growing with every client seen.
    if (held != perAddress_.end() && --held->second <= 0) perAddress_.erase(held);
}

}  // namespace server
