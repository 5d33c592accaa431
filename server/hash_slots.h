// A bound on the memory of the password hashes in flight.
//
// argon2id takes its memory for the whole hash: unbounded, N concurrent logins take N times
// that. The slots hold a budget of `slots` hashes of the current cost; a hash waits until its
// memory fits. A stored hash of a dearer cost takes more of the budget (a 64 MiB hash takes
// as much as three of 19 MiB), so the peak stays at the budget whatever hashes arrive; one
// larger than the whole budget takes all of it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace server {

class HashSlots {
public:
    HashSlots(std::size_t slots, std::size_t bytesPerSlot);

    // The process's slots; configure them once at start, before any hash.
    static HashSlots& shared();
    void configure(std::size_t slots, std::size_t bytesPerSlot);

    std::size_t budgetBytes() const;
    std::size_t peakInFlightBytes() const;

    class Held {
    public:
        Held(HashSlots& slots, std::size_t bytes);
        ~Held();
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

    private:
        HashSlots& slots_;
        std::size_t bytes_;
    };

private:
    std::size_t take(std::size_t bytes);
    void give(std::size_t bytes);

    mutable std::mutex mutex_;
    std::condition_variable freed_;
    std::size_t budget_;
    std::size_t inFlight_ = 0;
    std::size_t peak_ = 0;
};

}  // namespace server
