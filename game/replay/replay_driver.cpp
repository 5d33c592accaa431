// The replay's driver. See replay_driver.h.
#include "game/replay/replay_driver.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/replay/replay_recorder.h"
#include "game/settings/pause_panel.h"

namespace game {

void ReplayDriver::lose(const char* why) {
    outOfStep_ = true;
    engine::logWarning("replay out of step at sample ", next_, ": ", why);
}

void ReplayDriver::play(SamplePoint point) {
    if (!replay || outOfStep_ || next_ >= replay->samples.size()) return;
    const InputSample& sample = replay->samples[next_];
    if (sample.point != point) return lose("another point of the frame");
    ++next_;
    if (point == SamplePoint::fixedStep) ++fixedSteps_;
    if (!sample.hasBike) return;
    if (!bike_) {
        BikeControl* found = findPlayerBike(world());
        if (found == nullptr) return lose("no motorcycle where the race had one");
        bike_ = engine::Handle<BikeControl>(*found);
        // Whoever watches a replay in a window does not drive it: the recorded inputs do.
        found->keysIgnored = true;
        if (engine::GameObject* panel = world().find("controlPlayer").get()) panel->setActive(false);
        // Nor pauses it: the recorded frames play on, and a stopped clock would part from them.
        if (engine::GameObject* pause = world().find("Pause").get()) pause->setActive(false);
        if (PausePanel* pause = world().findComponent<PausePanel>()) pause->setEnabled(false);
        auto& tail = world().createObject("replay driver tail").addComponent<ReplayTail>();
        tail.owner = engine::Handle<engine::Component>(*this);
    }
    BikeControl* bike = bike_.get();
    if (bike == nullptr) return lose("the motorcycle is gone");
    // Presses first: the recorded state is the one after them.
    for (int i = 0; i < sample.shiftUps; ++i) bike->ShiftUp();
    for (int i = 0; i < sample.shiftDowns; ++i) bike->ShiftDown();
    if (point == SamplePoint::fixedStep) {
        const long step = fixedSteps_ - 1;  // counted from the scene load
        if (partedAt_ < 0 && (bike->transform().position() != sample.pose.position ||
                              bike->transform().rotation() != sample.pose.rotation)) {
            partedAt_ = step;
            engine::logWarning("replay parted from the race at step ", step);
        }
        bike->accelFwd = sample.accelFwd;
        bike->accelBack = sample.accelBack;
        bike->Steer(sample.steerAmount);
        bike->brake = sample.brake;
    } else if (point == SamplePoint::beforeBike) {
        if (sample.gasPressed) {
            bike->GasMotor();
        } else {
            bike->UnGasMotor();
        }
    }
}

}  // namespace game
