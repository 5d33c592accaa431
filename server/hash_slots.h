// The password hashes in flight: a bound on their memory, and that memory itself.
//
// argon2id works in its memory for the whole hash: unbounded, N concurrent logins take N times
// that. The slots are `slots` regions of `bytesPerSlot` (one hash of the standard cost each),
// mapped once and reused for every hash, so no hash maps or unmaps memory of its own (which
// would take the process's address-space lock, where many hashes at once queue). A hash waits
// for a free slot; one of a dearer cost takes as many neighbouring slots as its memory needs
// (a 64 MiB hash four of 19 MiB), so the peak stays at the slots' memory whatever hashes
// arrive. One larger than all the slots together holds them all and brings its own memory.
// Waiting hashes are served in the order they came, each woken alone when its slots are free.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace server {

class HashSlots {
public:
    HashSlots(std::size_t slots, std::size_t bytesPerSlot);
    ~HashSlots();
    HashSlots(const HashSlots&) = delete;
    HashSlots& operator=(const HashSlots&) = delete;

    // The process's slots; configure them once at start, before any hash (it throws
    // std::logic_error while a slot is held).
    static HashSlots& shared();
    void configure(std::size_t slots, std::size_t bytesPerSlot);

    std::size_t budgetBytes() const;
    std::size_t peakInFlightBytes() const;
    // Hashes waiting for their slots now.
    std::size_t waitingCount() const;

    struct Run {
        std::size_t first = 0;
        std::size_t count = 0;
    };
    struct Grant {
        Run run;
        std::span<std::uint8_t> memory;
    };

    class Held {
    public:
        Held(HashSlots& slots, std::size_t bytes);
        ~Held();
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

        // `bytes` of the slots' memory for this hash alone; empty when the hash is larger than
        // all the slots together.
        std::span<std::uint8_t> memory() const { return grant_.memory; }

    private:
        HashSlots& slots_;
        Grant grant_;
    };

private:
    // Memory mapped once for all the slots, released with them.
    class Region {
    public:
        explicit Region(std::size_t bytes);
        ~Region();
        Region(Region&& other) noexcept;
        Region& operator=(Region&& other) noexcept;
        std::uint8_t* data() const { return data_; }

    private:
        std::uint8_t* data_ = nullptr;
        std::size_t mapped_ = 0;
    };

    struct Waiter {
        std::size_t count;
        std::optional<Run> granted;
        std::condition_variable ready;
    };

    Grant take(std::size_t bytes);
    void give(Run run);
    std::optional<Run> lowestFree(std::size_t count) const;
    void mark(Run run, bool taken);
    void serveWaiting();

    mutable std::mutex mutex_;
    std::size_t bytesPerSlot_;
    std::vector<bool> taken_;
    std::size_t takenCount_ = 0;
    std::size_t peakCount_ = 0;
    std::deque<Waiter*> waiting_;
    Region region_;
};

}  // namespace server
