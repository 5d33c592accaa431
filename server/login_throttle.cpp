// Failed-login back-off. See login_throttle.h.
#include "server/login_throttle.h"

#include <algorithm>

namespace server {

namespace {
// Enough failures to reach the longest wait; older ones add nothing.
constexpr std::size_t kMostRemembered = 64;
}  // namespace

// Failures are appended in time order, so the loop can stop at the first one still inside the
// window; one aged exactly `window` goes. The caller holds `mutex_`.
void LoginThrottle::forget(std::deque<Clock::time_point>& failures, Clock::time_point now) const {
    while (!failures.empty() && now - failures.front() >= policy_.window) failures.pop_front();
}

// Walks the whole map at most once a minute, so addresses that never come back do not keep their
// entries.
void LoginThrottle::forgetIdle(Clock::time_point now) {
    if (now - lastSweep_ < std::chrono::seconds(60)) return;
    lastSweep_ = now;
    for (auto it = failures_.begin(); it != failures_.end();) {
        forget(it->second, now);
        it = it->second.empty() ? failures_.erase(it) : std::next(it);
    }
}

std::chrono::seconds LoginThrottle::waitBeforeAttempt(const std::string& address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    const auto found = failures_.find(address);
    if (found == failures_.end()) return std::chrono::seconds(0);
    forget(found->second, now);
    const auto count = static_cast<int>(found->second.size());
    if (count < policy_.freeFailures) return std::chrono::seconds(0);
    // With the default policy, 8 failures give 3 doublings, so 8 s; from 15 on, 1024 s is cut to
    // 900. The cap at 30 keeps the shift in range.
    const int doublings = std::min(count - policy_.freeFailures, 30);
    const auto wait = std::min<std::chrono::seconds>(std::chrono::seconds(std::int64_t{1} << doublings), policy_.longestWait);
    const auto allowedAt = found->second.back() + wait;
    if (now >= allowedAt) return std::chrono::seconds(0);
    // Rounded up: 2.3 s left is reported as 3, never as a zero that would mean go ahead.
    return std::chrono::ceil<std::chrono::seconds>(allowedAt - now);
}

void LoginThrottle::recordFailure(const std::string& address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    // Must precede the lookup below: the sweep may erase this address's entry, which would leave
    // `failures` dangling.
    forgetIdle(now);
    auto& failures = failures_[address];
    forget(failures, now);
    failures.push_back(now);
    if (failures.size() > kMostRemembered) failures.pop_front();
}

}  // namespace server
