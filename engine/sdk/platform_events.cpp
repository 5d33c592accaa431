// The platform services' event queue. See platform_events.h.
#include "engine/sdk/platform_events.h"

namespace engine {

// Collects callbacks under a mutex and runs them later in posting order, as one batch per deliver
// call.
void PlatformEvents::post(Event event) {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_.push_back(std::move(event));
}

void PlatformEvents::deliver() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queued_.empty()) return;
        delivering_.swap(queued_);
    }
    // Runs with the mutex released, so an event can post again without deadlock; its new event
    // lands in queued_.
    for (Event& event : delivering_) {
        if (event) event();
    }
    delivering_.clear();
}

std::size_t PlatformEvents::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queued_.size();
}

PlatformEvents* PlatformEvents::of(const World& world) { return world.findSystem<PlatformEvents>(); }

}  // namespace engine
