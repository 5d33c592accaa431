// Failed logins from one address slow down as they repeat.
//
// Each address may fail `freeFailures` times within `window`; from then on every further
// attempt must wait 2^(failures - freeFailures) seconds after the last failure (1 s, 2 s,
// 4 s, ... at most `longestWait`). An attempt that comes too early is refused before any hash
// runs, so a guesser costs the server nothing. Failures older than the window are forgotten;
// a successful login does not reset the count (a guesser holding one account could otherwise
// wipe it between guesses). The record is this process's own, like the rate limit.
#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class LoginThrottle {
public:
    using Clock = std::chrono::steady_clock;
    struct Policy {
        int freeFailures = 5;
        std::chrono::seconds window{15 * 60};
        std::chrono::seconds longestWait{15 * 60};
    };

    explicit LoginThrottle(Policy policy) : policy_(policy) {}

    // How long the address must still wait before its next attempt; zero when it may try now.
    std::chrono::seconds waitBeforeAttempt(const std::string& address, Clock::time_point now = Clock::now());
    void recordFailure(const std::string& address, Clock::time_point now = Clock::now());

private:
    void forget(std::deque<Clock::time_point>& failures, Clock::time_point now) const;
    void forgetIdle(Clock::time_point now);

    Policy policy_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<Clock::time_point>> failures_;
    Clock::time_point lastSweep_{};
};

}  // namespace server
