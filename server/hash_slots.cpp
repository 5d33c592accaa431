// Hash memory budget. See hash_slots.h.
#include "server/hash_slots.h"

#include <algorithm>
#include <thread>

#include "server/credentials.h"

namespace server {

HashSlots::HashSlots(std::size_t slots, std::size_t bytesPerSlot) : budget_(std::max<std::size_t>(1, slots) * bytesPerSlot) {}

HashSlots& HashSlots::shared() {
    static HashSlots slots(std::max(1u, std::thread::hardware_concurrency()), passwordMemoryBytes(PasswordCost::Standard));
    return slots;
}

void HashSlots::configure(std::size_t slots, std::size_t bytesPerSlot) {
    std::lock_guard lock(mutex_);
    budget_ = std::max<std::size_t>(1, slots) * bytesPerSlot;
    freed_.notify_all();
}

std::size_t HashSlots::budgetBytes() const {
    std::lock_guard lock(mutex_);
    return budget_;
}

std::size_t HashSlots::peakInFlightBytes() const {
    std::lock_guard lock(mutex_);
    return peak_;
}

std::size_t HashSlots::take(std::size_t bytes) {
    std::unique_lock lock(mutex_);
    bytes = std::min(bytes, budget_);
    freed_.wait(lock, [&] { return inFlight_ + bytes <= budget_; });
    inFlight_ += bytes;
    peak_ = std::max(peak_, inFlight_);
    return bytes;
}

void HashSlots::give(std::size_t bytes) {
    {
        std::lock_guard lock(mutex_);
        inFlight_ -= bytes;
    }
    freed_.notify_all();
}

HashSlots::Held::Held(HashSlots& slots, std::size_t bytes) : slots_(slots), bytes_(slots.take(bytes)) {}

HashSlots::Held::~Held() { slots_.give(bytes_); }

}  // namespace server
