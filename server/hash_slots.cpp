// Hash slots and their memory. See hash_slots.h.
#include "server/hash_slots.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <thread>
#include <utility>

#include "server/credentials.h"

namespace server {

namespace {
// Huge pages cut the TLB misses of argon2's scattered reads across a slot; they need the region
// aligned to their size.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}  // namespace

HashSlots::Region::Region(std::size_t bytes) {
    const std::size_t wanted = (std::max<std::size_t>(bytes, 1) + kHugePage - 1) / kHugePage * kHugePage;
    // Reserved only: a page becomes resident when a hash first touches it, and stays.
    void* mapped = mmap(nullptr, wanted + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                        -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    auto* start = static_cast<std::uint8_t*>(mapped);
    auto* aligned = reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) /
                                                    kHugePage * kHugePage);
    if (aligned != start) munmap(start, static_cast<std::size_t>(aligned - start));
    const std::size_t tail = kHugePage - static_cast<std::size_t>(aligned - start);
    if (tail > 0) munmap(aligned + wanted, tail);
    data_ = aligned;
    mapped_ = wanted;
    // Advice only: without huge pages hashes are slower, not wrong. Password state stays out of
    // core dumps.
    madvise(data_, mapped_, MADV_HUGEPAGE);
    madvise(data_, mapped_, MADV_DONTDUMP);
}

HashSlots::Region::~Region() {
    if (data_ != nullptr) munmap(data_, mapped_);
}

HashSlots::Region::Region(Region&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), mapped_(std::exchange(other.mapped_, 0)) {}

HashSlots::Region& HashSlots::Region::operator=(Region&& other) noexcept {
    if (this != &other) {
        if (data_ != nullptr) munmap(data_, mapped_);
        data_ = std::exchange(other.data_, nullptr);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

HashSlots::HashSlots(std::size_t slots, std::size_t bytesPerSlot)
    : bytesPerSlot_(bytesPerSlot),
      taken_(std::max<std::size_t>(1, slots), false),
      region_(taken_.size() * bytesPerSlot) {}

HashSlots::~HashSlots() = default;

HashSlots& HashSlots::shared() {
    static HashSlots slots(std::max(1u, std::thread::hardware_concurrency()), passwordMemoryBytes(PasswordCost::Standard));
    return slots;
}

void HashSlots::configure(std::size_t slots, std::size_t bytesPerSlot) {
    std::lock_guard lock(mutex_);
    if (takenCount_ > 0 || !waiting_.empty()) throw std::logic_error("hash slots configured while hashes run");
    region_ = Region(std::max<std::size_t>(1, slots) * bytesPerSlot);
    bytesPerSlot_ = bytesPerSlot;
    taken_.assign(std::max<std::size_t>(1, slots), false);
    peakCount_ = 0;
}

std::size_t HashSlots::budgetBytes() const {
    std::lock_guard lock(mutex_);
    return taken_.size() * bytesPerSlot_;
}

std::size_t HashSlots::peakInFlightBytes() const {
    std::lock_guard lock(mutex_);
    return peakCount_ * bytesPerSlot_;
}

std::size_t HashSlots::waitingCount() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

std::optional<HashSlots::Run> HashSlots::lowestFree(std::size_t count) const {
    // The lowest run first, so a light load keeps touching the same few slots' memory.
    std::size_t runStart = 0;
    for (std::size_t slot = 0; slot < taken_.size(); ++slot) {
        if (taken_[slot]) {
            runStart = slot + 1;
        } else if (slot + 1 - runStart == count) {
            return Run{runStart, count};
        }
    }
    return std::nullopt;
}

void HashSlots::mark(Run run, bool taken) {
    std::fill_n(taken_.begin() + static_cast<std::ptrdiff_t>(run.first), run.count, taken);
    takenCount_ = taken ? takenCount_ + run.count : takenCount_ - run.count;
    peakCount_ = std::max(peakCount_, takenCount_);
}

void HashSlots::serveWaiting() {
    // Strictly in arrival order: a dearer hash at the front is not overtaken for ever by
    // cheaper ones that would each fit.
    while (!waiting_.empty()) {
        Waiter& next = *waiting_.front();
        const auto run = lowestFree(next.count);
        if (!run) return;
        mark(*run, true);
        next.granted = run;
        next.ready.notify_one();  // under the lock: the waiter's record lives only until it wakes
        waiting_.pop_front();
    }
}

HashSlots::Grant HashSlots::take(std::size_t bytes) {
    std::unique_lock lock(mutex_);
    const std::size_t perSlot = std::max<std::size_t>(bytesPerSlot_, 1);
    const std::size_t count = std::clamp<std::size_t>((bytes + perSlot - 1) / perSlot, 1, taken_.size());
    std::optional<Run> run = waiting_.empty() ? lowestFree(count) : std::nullopt;
    if (run) {
        mark(*run, true);
    } else {
        Waiter waiter{count, std::nullopt, {}};
        waiting_.push_back(&waiter);
        waiter.ready.wait(lock, [&] { return waiter.granted.has_value(); });
        run = waiter.granted;
    }
    if (bytes > run->count * bytesPerSlot_) return {*run, {}};
    return {*run, {region_.data() + run->first * bytesPerSlot_, bytes}};
}

void HashSlots::give(Run run) {
    std::lock_guard lock(mutex_);
    mark(run, false);
    serveWaiting();
}

HashSlots::Held::Held(HashSlots& slots, std::size_t bytes) : slots_(slots), grant_(slots.take(bytes)) {}

HashSlots::Held::~Held() { slots_.give(grant_.run); }

}  // namespace server
