// Race result spacing. See race_report_gate.h.
#include "server/race_report_gate.h"

namespace server {

bool RaceReportGate::allow(std::int64_t userId, std::int64_t nowSeconds) {
    // No spacing: every result counts. Requests read the clock before they reach the gate, so
    // one may bring a second older than the last counted one; it must not be refused.
    if (spacing_ <= 0) return true;
    std::lock_guard lock(mutex_);
    if (nowSeconds - lastSweep_ >= 60) {
        lastSweep_ = nowSeconds;
        std::erase_if(lastReport_, [&](const auto& entry) { return nowSeconds - entry.second >= spacing_; });
    }
    const auto found = lastReport_.find(userId);
    if (found != lastReport_.end() && nowSeconds - found->second < spacing_) return false;
    lastReport_[userId] = nowSeconds;
    return true;
}

}  // namespace server
