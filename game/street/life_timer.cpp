// The application-time display. See life_timer.h.
#include "game/street/life_timer.h"

#include <cstdio>

#include "engine/core/world.h"

namespace game {

// Formats the time every frame into a bounded buffer; shown is filled even when info resolves to
// no widget.
void LifeTimer::onUpdate() {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", world().time().realtimeSinceStartup);
    shown.assign(seconds);
    if (engine::Text* widget = info.get()) widget->text.assign(seconds);
}

}  // namespace game
