// The street race's countdown and the street levels. See stop_watch.h.
#include "game/street/stop_watch.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/profile_store.h"
#include "game/profile/profile_keys.h"

namespace game {

namespace {
constexpr std::string_view kLevelKey = keys::kLevelStreet;
}  // namespace

engine::Handle<StopWatch> StopWatch::instance;

int nextStreetLevel(bool hasLevel, int level) {
    if (!hasLevel) return kStreetLevelAfterFirst;
    return std::max(kStreetLevelFloor, level - kStreetLevelStep);
}

void StopWatch::onCreate() {
    if (instance.empty()) instance = this;
    if (RaceClock::instance.empty()) RaceClock::instance = this;
}

void StopWatch::onDestroy() {
    if (instance.get() == this) instance.reset();
    if (RaceClock::instance.get() == this) RaceClock::instance.reset();
}

void StopWatch::onStart() {
    if (engine::hasProfileStore() && engine::profileStore().has(kLevelKey)) {
        // A limit stored below the floor (by an older build) is raised to it, or it would fail
        // at once for ever.
        timeRemaining = static_cast<float>(std::max(kStreetLevelFloor, engine::profileStore().readInt(kLevelKey)));
    }
    limitSeconds = static_cast<int>(timeRemaining);
    showSeconds();
}

void StopWatch::StartStopWatch() {
    engine::logInfo("StartStopWatch");
    start = true;
}

void StopWatch::StopStopWatch() {
    engine::logInfo("stopStopWatch");
    start = false;
}

void StopWatch::onUpdate() {
    if (!start) return;
    timeRemaining -= world().time().deltaTime;
    if (timeRemaining <= 0.0f) {
        start = false;
        show("You Failed");
        return;
    }
    showSeconds();
}

void StopWatch::Done() {
    start = false;
    if (decided || timeRemaining <= 0.0f || !engine::hasProfileStore()) return;
    // Once per race: a second report of the same finish must not lower the level again.
    decided = true;
    auto& store = engine::profileStore();
    const bool hasLevel = store.has(kLevelKey);
    const int next = nextStreetLevel(hasLevel, hasLevel ? store.readInt(kLevelKey) : 0);
    store.writeInt(kLevelKey, next);
    engine::logInfo("street level ", next);
    show("Success");
}

void StopWatch::showSeconds() {
    const int whole = static_cast<int>(timeRemaining);  // cut toward zero
    if (whole == shownSeconds) return;
    shownSeconds = whole;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", whole);
    show(digits);
}

void StopWatch::show(std::string_view text) {
    shown.assign(text);  // short texts: no allocation
    if (engine::Text* widget = infoTimeElapsed.get()) widget->text.assign(text);
}

}  // namespace game
