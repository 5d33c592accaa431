// Headless frames paced to real time while the world waits on it. See headless_pacer.h.
#include "engine/core/headless_pacer.h"

#include <thread>

#include "engine/core/world.h"

namespace engine {

void HeadlessPacer::beforeFrame(const World& world) {
    if (previous_ && world.waitingOnRealTime()) {
        const auto due = *previous_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameTime_));
        std::this_thread::sleep_until(due);
        ++pacedFrames_;
    }
    previous_ = Clock::now();
}

}  // namespace engine
