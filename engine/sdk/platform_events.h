// The platform services' way back into the game (sharing, rewarded videos, banners, game
// services): whatever thread or callback a platform answers on, its events are posted here and
// reach the game at the start of the next frame, on the main loop, in the order they were
// posted. An event posted while the queue is being delivered waits for the next frame, so a
// handler that posts again cannot starve the frame.
//
// A world system: add one to the world (the platform implementations find it with `of`).
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/world.h"

namespace engine {

class PlatformEvents : public WorldSystem {
public:
    using Event = std::function<void()>;

    // Thread-safe: any thread may post.
    void post(Event event);
    // Runs the events posted so far, in order (the world calls it at the frame's start).
    void deliver();
    std::size_t pending() const;

    void beginFrame(World&) override { deliver(); }

    // The world's queue, or nullptr when it has none.
    static PlatformEvents* of(const World& world);

private:
    mutable std::mutex mutex_;
    std::vector<Event> queued_;
    std::vector<Event> delivering_;  // kept between frames, so steady delivery does not allocate
};

}  // namespace engine
