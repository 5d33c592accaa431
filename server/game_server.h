// The HTTP side of the game server: every endpoint the game calls, on cpp-httplib.
//
// The server owns the front stage (front_stage.h: the listening socket, and every connection
// until a whole request has arrived), the worker threads that answer requests, and the HTTP
// layer (cpp-httplib's parsing, routing and answer writing); the store owns the data.
// Each request is checked in this order: known path and method (404, 405), the per-address
// budget (429), the body size (413, by the library), the form's content type (415), the
// fields (400 with a short reason), the token unless --allow-untokened-writes is set (401), then the
// store. Answers are JSON records, or plain text for /version and /healthz.
// `stop()` may be called from any thread: the server stops accepting, finishes the requests
// it accepted and `run()` returns.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>

#include "server/front_stage.h"
#include "server/game_services_verifier.h"
#include "server/game_store.h"
#include "server/login_throttle.h"
#include "server/parked_answer.h"
#include "server/race_report_gate.h"
#include "server/rate_limiter.h"
#include "server/server_config.h"

namespace httplib {
class TaskQueue;
}

namespace server {

class RequestRouter;

class GameServer {
public:
    // Throws std::runtime_error when the config's game-services key cannot be used.
    GameServer(const ServerConfig& config, GameStore& store);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds the listening socket; returns the port (the chosen one when the config says 0).
    int bind();
    // Serves until stop(); returns false when the socket could not be served.
    bool run();
    void stop();

    static constexpr std::size_t kMaxBodyBytes = 16 * 1024;

    // The Retry-After of the "server busy" refusal.
    static constexpr int kBusyRetryAfterSeconds = 1;

private:
    enum class Lane { General, Hashing };

    void installRoutes();
    void writeAccessLine(const std::string& line);
    // Which workers answer the request at the front of the connection.
    Lane laneOf(const ClientConnection& connection) const;
    // Any thread: queues the connection for the workers of its request's lane.
    void dispatch(std::unique_ptr<ClientConnection> connection);
    // On a worker of `lane`: answers the request at the front of the connection, and the same
    // client's next ones while they belong to this lane, then hands the connection on.
    void answer(std::unique_ptr<ClientConnection> connection, Lane lane);

    ServerConfig config_;
    GameStore& store_;
    RateLimiter limiter_;
    LoginThrottle loginThrottle_{LoginThrottle::Policy{}};
    RaceReportGate raceGate_;
    ParkedRefusals refusals_;  // what a parked history answer becomes when its row is not recorded
    std::unique_ptr<GameServicesVerifier> verifier_;  // nullptr: game-services sign-ins are refused
    std::unique_ptr<RequestRouter> http_;
    std::unique_ptr<httplib::TaskQueue> workers_;
    std::unique_ptr<httplib::TaskQueue> hashWorkers_;
    std::unordered_set<std::string> hashingRequests_;  // "METHOD /path" of the routes that hash a password
    std::size_t hashLaneCapacity_ = 0;                 // hashing requests queued or being answered, at most
    std::atomic<std::size_t> hashLaneHeld_{0};
    std::unique_ptr<FrontStage> front_;
    bool workersStopped_ = false;
    std::mutex logMutex_;
    std::FILE* accessLog_ = nullptr;
    bool ownsAccessLog_ = false;
};

}  // namespace server
