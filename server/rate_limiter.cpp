// The per-address budget. See rate_limiter.h.
#include "server/rate_limiter.h"

#include <algorithm>

namespace server {

namespace {
// Decides per address whether a request may pass, refilling a bucket from the time elapsed since
// its last use; at this many buckets, the full ones are dropped first.
constexpr std::size_t kMaxTrackedAddresses = 100000;
}

bool RateLimiter::allow(const std::string& address, Clock::time_point now) {
    if (perSecond_ <= 0) return true;
    std::lock_guard lock(mutex_);
    if (buckets_.size() >= kMaxTrackedAddresses) forgetIdle(now);
    auto [entry, fresh] = buckets_.try_emplace(address, Bucket{burst_, now});
    Bucket& bucket = entry->second;
    if (!fresh) {
        const double elapsed = std::chrono::duration<double>(now - bucket.last).count();
        // With 2 tokens a second and a burst of 10, a bucket at 1 token holds 7 after 3 seconds
        // and stops at 10 after 5.
        bucket.tokens = std::min(burst_, bucket.tokens + elapsed * perSecond_);
        bucket.last = now;
    }
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

void RateLimiter::forgetIdle(Clock::time_point now) {
    // A bucket that has refilled holds nothing worth keeping.
    std::erase_if(buckets_, [&](const auto& entry) {
        const double elapsed = std::chrono::duration<double>(now - entry.second.last).count();
        return entry.second.tokens + elapsed * perSecond_ >= burst_;
    });
}

}  // namespace server
