// A per-address request budget: a token bucket for every client address.
//
// Each address may send `perSecond` requests a second on average and bursts of `burst`.
// The buckets are this process's own (another instance keeps its own), so a client behind a
// balancer gets at most the budget of each instance it reaches. A limit of 0 turns it off.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}

    bool allow(const std::string& address, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    void forgetIdle(Clock::time_point now);

    double perSecond_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace server
