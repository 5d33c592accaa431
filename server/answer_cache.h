// A short-lived copy of a read answer (the rankings lists): the busiest reads of the server
// need not hit the database every time.
//
// This instance drops its copy whenever it writes something the answer depends on, so its
// own clients read their writes at once; other instances on the same database may show an
// answer up to the time limit old (a little more while one thread refreshes it). Thread-safe:
// request threads share one cache.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>

namespace server {

class AnswerCache {
public:
    explicit AnswerCache(std::chrono::milliseconds timeLimit) : timeLimit_(timeLimit) {}

    // The cached answer while it is fresh, else `compute()`'s, kept for later calls.
    std::string get(const std::function<std::string()>& compute);
    void invalidate();

private:
    using Clock = std::chrono::steady_clock;
    const std::chrono::milliseconds timeLimit_;
    std::mutex mutex_;
    std::string answer_;
    Clock::time_point madeAt_{};
    bool valid_ = false;       // false after an invalidation: the next read must query
    bool refreshing_ = false;  // a thread is reading a timed-out answer anew
    unsigned long generation_ = 0;  // bumped by invalidate: a slower compute must not undo it
};

}  // namespace server
