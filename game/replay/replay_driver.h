// Plays a Replay's inputs back into the player's motorcycle, in place of the autopilot.
//
// Create it where the recorder was created; it then meets the recorded sample points in the
// same order and, at each, presses the gears as often as the original did since the previous
// point and sets the controller's state (throttle button, throttle, brake, hand brake,
// steering target) to the recorded one, through the controller's own entry points, so its own
// log lines come again. A sample that does not match (another point, a motorcycle where none
// was) means the race went another way: the driver says so once and lets go. A motorcycle
// that is not where the recording had it at a step is reported once too (the playback goes
// on): "replay parted from the race at step N".
#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/component.h"
#include "game/race/bike_control.h"
#include "game/replay/replay.h"

namespace game {

class ReplayDriver : public engine::Component {
public:
    std::shared_ptr<const Replay> replay;

    bool outOfStep() const { return outOfStep_; }
    // The first fixed step at which the motorcycle was not at the recorded pose, or -1.
    long partedAtStep() const { return partedAt_; }
    std::size_t samplesPlayed() const { return next_; }

    void onFixedUpdate() override { play(SamplePoint::fixedStep); }
    void onUpdate() override { play(SamplePoint::beforeBike); }
    // By the tail, after the motorcycle's frame.
    void playAfterBike() { play(SamplePoint::afterBike); }

private:
    void play(SamplePoint point);
    void lose(const char* why);

    engine::Handle<BikeControl> bike_;
    std::size_t next_ = 0;
    long fixedSteps_ = 0;
    long partedAt_ = -1;
    bool outOfStep_ = false;
};

}  // namespace game
