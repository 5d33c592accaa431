// The elapsed-time counter. See time_counter.h.
#include "game/race/time_counter.h"

#include "engine/core/world.h"

namespace game {

// Adds up frame time while running; the newest counter created becomes the instance, and only that
// one clears it when destroyed.
engine::Handle<TimeCounter> TimeCounter::instance;

void TimeCounter::onCreate() { instance = this; }

void TimeCounter::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void TimeCounter::onUpdate() {
    if (running) elapsed += world().time().deltaTime;
}

}  // namespace game
