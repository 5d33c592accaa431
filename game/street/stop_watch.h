// The street race's countdown: the player has the street level's time limit to reach the
// finish. It shows the remaining whole seconds, "You Failed" when time runs out, and "Success"
// when the player finishes in time, which also makes the next street race stricter: the stored
// limit ("level_street") goes 120 (never succeeded) -> 110 -> 105 -> 100 ... down to a floor.
// The race's outcome and coins do not depend on it. Only the player's own finish stops it: a
// bot that finishes first leaves the clock running for the player.
//
// The race controller reaches it through `RaceClock` (game/race/race_clock.h); the first
// stopwatch created in a scene is the registered one.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/ui/text.h"
#include "game/race/race_clock.h"

namespace game {

inline constexpr int kStreetLevelFirst = 120;   // seconds, a profile that never succeeded
inline constexpr int kStreetLevelAfterFirst = 110;
inline constexpr int kStreetLevelStep = 5;
// The strictest limit, so the challenge never shrinks to one that fails at once and for ever.
// 90 s is meant to stay within a good ride over the street road; it is not yet checked against
// a measured ride time.
inline constexpr int kStreetLevelFloor = 90;

// The limit after a success, from the stored one (none when the key is absent).
int nextStreetLevel(bool hasLevel, int level);

class StopWatch : public RaceClock {
public:
    static engine::Handle<StopWatch> instance;  // the first created; empty once it is gone

    float timer = 0.0f;  // not read
    engine::Handle<engine::Text> infoTimeElapsed;
    bool start = false;
    float timeRemaining = static_cast<float>(kStreetLevelFirst);
    int limitSeconds = kStreetLevelFirst;  // this race's limit, as the start read it
    std::string shown;   // what the display shows, also without a widget

    void onCreate() override;   // registers as `instance` (and as the race clock) if none is
    void onStart() override;    // takes the stored limit and shows it
    void onUpdate() override;   // counts down while started; "You Failed" at 0
    void onDestroy() override;

    void StartStopWatch() override;  // logs "StartStopWatch"
    void StopStopWatch();            // logs "stopStopWatch"; the player's finish only
    void Done() override;            // the success check; stops the clock

    bool decided = false;    // the success check has run for this race
    int shownSeconds = -1;   // the whole seconds on display, so a frame without change writes nothing

private:
    void showSeconds();
    void show(std::string_view text);
};

}  // namespace game
