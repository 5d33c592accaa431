// The short-lived answer copy. See answer_cache.h.
#include "server/answer_cache.h"

namespace server {

std::string AnswerCache::get(const std::function<std::string()>& compute) {
    if (timeLimit_.count() <= 0) return compute();
    unsigned long generation;
    {
        std::lock_guard lock(mutex_);
        if (valid_ && Clock::now() - madeAt_ < timeLimit_) return answer_;
        // Timed out (not invalidated) while another thread already reads anew: the answer of
        // a moment ago serves, rather than every request thread querying at once.
        if (valid_ && refreshing_) return answer_;
        refreshing_ = true;
        generation = generation_;
    }
    // Computed outside the lock: a slow database read must not hold every other reader.
    std::string fresh;
    try {
        fresh = compute();
    } catch (...) {
        std::lock_guard lock(mutex_);
        refreshing_ = false;
        throw;
    }
    std::lock_guard lock(mutex_);
    refreshing_ = false;
    if (generation == generation_) {
        answer_ = fresh;
        madeAt_ = Clock::now();
        valid_ = true;
    }
    return fresh;
}

void AnswerCache::invalidate() {
    std::lock_guard lock(mutex_);
    valid_ = false;
    ++generation_;
}

}  // namespace server
