// A mutex that hands itself over in the order it was asked for.
//
// A thread that unlocks and at once locks a std::mutex again usually wins it back, so a writer
// that never pauses can keep another thread waiting indefinitely. Tickets make waiters take
// turns: each waits for its number, and unlocking serves the next one.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace server {

class FairMutex {
public:
    void lock() {
        std::unique_lock guard(mutex_);
        const std::uint64_t ticket = nextTicket_++;
        served_.wait(guard, [&] { return serving_ == ticket; });
    }
    void unlock() {
        {
            std::lock_guard guard(mutex_);
            ++serving_;
        }
        served_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable served_;
    std::uint64_t nextTicket_ = 0;
    std::uint64_t serving_ = 0;
};

}  // namespace server
