// The TCP score message: "user_win:amount:user_lose" in decimal ASCII to port 9999 of the
// game server's host, with no terminator.
//
// The exchange blocks on the network, so it runs on a worker thread with a time limit on the
// connection and on every read; the main thread never waits for it. Its log lines are kept
// and written from the main loop: the `ScoreSocket` system writes them in its beginFrame
// once the exchange is over (a routine may also await the exchange). The system owns the
// exchanges it started until their lines are written.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "game/profile/score_reporter.h"

namespace game {

std::string scoreMessage(int user_win, int amount, int user_lose);

class ScoreExchange : public engine::AsyncOperation {
public:
    bool isDone() const override { return done_.load(); }
    // The exchange's log lines in order (complete once isDone()).
    std::vector<std::string> lines() const;
    // The first reply of the server, empty when none came.
    std::string reply() const;

private:
    friend class ScoreSocket;
    void note(std::string line);
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::string reply_;
    std::atomic<bool> done_{false};
};

struct ScoreSocketLimits {
    int port = 9999;
    std::chrono::milliseconds connect{5000};
    std::chrono::milliseconds io{5000};  // each write and each read
};

class ScoreSocket : public ScoreReporter {
public:
    explicit ScoreSocket(ScoreSocketLimits limits = {}) : limits_(limits) {}
    ~ScoreSocket() override;

    // Starts the exchange on a worker thread; the host is the base URL's host.
    std::shared_ptr<ScoreExchange> ConnectToTCP(int user_win, int amount, int user_lose);
    std::shared_ptr<ScoreExchange> send(const std::string& host, const std::string& message);

    // UTCP.ConnectToTCP's way in.
    void reportScore(int user_win, int amount, int user_lose) override { ConnectToTCP(user_win, amount, user_lose); }

    // Writes the lines of finished exchanges to the log.
    void beginFrame(engine::World&) override { flushLog(); }
    void flushLog();

    // The host part of an http(s) URL ("http://[::1]:3000/x" gives "::1").
    static std::string hostOf(const std::string& url);

private:
    ScoreSocketLimits limits_;
    std::vector<std::shared_ptr<ScoreExchange>> pending_;
};

}  // namespace game
