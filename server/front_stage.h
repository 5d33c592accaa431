// The accept and read stage in front of the workers.
//
// One thread accepts connections and reads their requests on non-blocking sockets (epoll);
// a worker gets a connection only once a whole request has arrived, and hands it back after
// answering. A slow or silent client therefore holds a few bytes of memory, never a worker:
// each request must arrive whole within `requestSeconds` of the connection's start (or of
// its first byte on a kept-alive connection), an idle kept-alive connection is closed after
// `keepAliveSeconds`, and one address may hold at most `connectionsPerAddress` connections
// (0 = no cap). What this stage refuses it answers itself with a short JSON refusal and
// closes: 408 at the deadline, 429 above the cap, and the framing refusals of
// request_framing.h. The server behind it may refuse a whole request the same way
// (`refuseAndGiveBack`, e.g. 503 when the queue its route waits in is full).
//
// A worker that has just answered waits a moment (5 ms) for the same client's next request and
// answers it too, so a busy kept-alive client does not pass through the front thread between
// requests; a worker still never spends more than that moment on bytes that do not make a
// request.
//
// `stop()` (any thread) stops accepting and drops idle connections; a request already being
// read still gets its deadline and its answer, then `run()` returns.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace server {

// One client connection and the bytes it sent that are not answered yet.
struct ClientConnection {
    using Clock = std::chrono::steady_clock;
    int fd = -1;
    std::string remoteIp, localIp;
    int remotePort = 0, localPort = 0;
    std::string pending;          // received, not yet served
    std::size_t requestBytes = 0; // the complete request at the front of `pending`
    bool closeAfterRequest = false;
    bool requestStarted = false;  // the current request's first byte arrived
    Clock::time_point deadline;
    std::size_t served = 0;       // requests answered on this connection
    bool keepOpen = false;        // set by the worker: the answer kept the connection alive
    std::string answer;           // the answer being written (request_stream.h), reused
};

struct FrontStageLimits {
    int requestSeconds = 5;
    int keepAliveSeconds = 2;
    int connectionsPerAddress = 64;
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxBodyBytes = 16 * 1024;
};

class FrontStage {
public:
    // `serve` runs on the front thread and must hand the connection to a worker quickly; the
    // worker answers the request at the front of `pending` and calls giveBack().
    using Serve = std::function<void(std::unique_ptr<ClientConnection>)>;

    FrontStage(FrontStageLimits limits, Serve serve);
    ~FrontStage();
    FrontStage(const FrontStage&) = delete;
    FrontStage& operator=(const FrontStage&) = delete;

    // Returns the bound port (the chosen one for port 0), or -1.
    int bind(const std::string& host, int port);
    // Serves until stop() and every connection in a worker's hands came back.
    bool run();
    void stop();
    void giveBack(std::unique_ptr<ClientConnection> connection);

    // On a worker, after an answer that kept the connection open: waits at most `wait` for the
    // next request to arrive whole, so a busy client's next request needs no trip through the
    // front thread. True when one is at the front of `pending`; false hands it back.
    bool takeNextRequest(ClientConnection& connection, std::chrono::milliseconds wait) const;

    // Any thread: answers the request with a short JSON refusal (and Retry-After when
    // `retryAfterSeconds` > 0), closes the connection and hands it back. Best effort, never
    // blocking: the refusal is small enough for the socket's buffer.
    void refuseAndGiveBack(std::unique_ptr<ClientConnection> connection, int status, const std::string& reason,
                           int retryAfterSeconds);

    // True when a request that waited in a queue has no client left to answer: the peer
    // reset the connection, or closed it after the request arrived whole (a client that gave
    // up waiting). A peer that half-closed right behind its request is still answered.
    static bool clientHasGone(const ClientConnection& connection);

private:
    void acceptAll();
    void readFrom(int fd);
    void dispatchIfComplete(std::unique_ptr<ClientConnection>& connection, bool peerClosed);
    void takeBackReturned();
    void closeExpired(ClientConnection::Clock::time_point now);
    void refuse(int fd, int status, const std::string& reason);
    void watch(std::unique_ptr<ClientConnection> connection);
    void closeConnection(std::unique_ptr<ClientConnection> connection);
    void dropIdleForStop();

    FrontStageLimits limits_;
    Serve serve_;
    int listenFd_ = -1;
    int epollFd_ = -1;
    int wakeFd_ = -1;
    std::atomic<bool> stopping_{false};
    bool stopHandled_ = false;
    bool acceptPaused_ = false;  // out of descriptors: the listening socket is not watched until the next sweep
    std::unordered_map<int, std::unique_ptr<ClientConnection>> watched_;
    std::unordered_map<std::string, int> perAddress_;
    std::size_t inWorkers_ = 0;
    std::mutex returnedMutex_;
    std::vector<std::unique_ptr<ClientConnection>> returned_;
};

}  // namespace server
