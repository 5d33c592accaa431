// At most one race result per account every `spacing` seconds.
//
// A race of the game takes longer than that from one result to the next, so a faster stream
// of "race" reports is not a player racing: it would only pad the rankings. The record is this
// process's own (instances behind a balancer each keep theirs) and forgets accounts whose
// last report is older than the spacing.
#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace server {

class RaceReportGate {
public:
    explicit RaceReportGate(std::int64_t spacingSeconds) : spacing_(spacingSeconds) {}

    // True, and the report counts, when the account's last counted one is at least the spacing old.
    bool allow(std::int64_t userId, std::int64_t nowSeconds);

private:
    std::int64_t spacing_;
    std::mutex mutex_;
    std::unordered_map<std::int64_t, std::int64_t> lastReport_;
    std::int64_t lastSweep_ = 0;
};

}  // namespace server
