// Records a race into a Replay as it runs: the length of every frame and, at the three sample
// points of replay.h, the player's controller state and the gear presses since the last one.
//
// Create it where the autopilot is created (right after the race scene loads, before the
// player's motorcycle is spawned), so its fixed step and frame run before the motorcycle's.
// It makes its own tail once it finds the motorcycle, which runs after the motorcycle's
// frame. The Replay is shared, so it outlives the race scene; samples go into storage
// reserved up front, so a race of normal length allocates nothing per step.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "game/race/bike_control.h"
#include "game/replay/replay.h"

namespace game {

class ReplayRecorder : public engine::Component {
public:
    std::shared_ptr<Replay> replay;

    void onStart() override;
    void onFixedUpdate() override;
    void onUpdate() override;
    // By the tail, after the motorcycle's frame.
    void sampleAfterBike();

private:
    BikeControl* bike();
    InputSample sample(SamplePoint point, BikeControl* bike);

    engine::Handle<BikeControl> bike_;
    int upsSeen_ = 0;
    int downsSeen_ = 0;
};

// Runs after the player's motorcycle in every frame, for the recorder or the playback.
class ReplayTail : public engine::Component {
public:
    engine::Handle<engine::Component> owner;
    void onUpdate() override;
};

// The first motorcycle that is not a bot, or nullptr. Allocates while it searches, so callers
// keep what it finds.
BikeControl* findPlayerBike(engine::World& world);

}  // namespace game
