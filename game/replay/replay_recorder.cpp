// The race recorder. See replay_recorder.h.
#include "game/replay/replay_recorder.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/replay/replay_driver.h"

namespace game {

namespace {
// Room for a two-minute race in a window at a high frame rate; a longer one grows the storage.
constexpr std::size_t kReservedSamples = 1 << 15;
constexpr std::size_t kReservedFrameRuns = 1 << 13;

std::uint8_t pressesSince(int now, int& seen) {
    const int count = std::clamp(now - seen, 0, 255);
    seen = now;
    return static_cast<std::uint8_t>(count);
}
}  // namespace

BikeControl* findPlayerBike(engine::World& world) {
    for (BikeControl* candidate : world.findComponents<BikeControl>()) {
        if (!candidate->thisIsBot) return candidate;
    }
    return nullptr;
}

void ReplayRecorder::onStart() {
    if (replay) {
        replay->samples.reserve(kReservedSamples);
        replay->frames.reserve(kReservedFrameRuns);
    }
}

BikeControl* ReplayRecorder::bike() {
    if (bike_) return bike_.get();
    BikeControl* found = findPlayerBike(world());
    if (found == nullptr) return nullptr;
    bike_ = engine::Handle<BikeControl>(*found);
    auto& tail = world().createObject("replay recorder tail").addComponent<ReplayTail>();
    tail.owner = engine::Handle<engine::Component>(*this);
    return found;
}

InputSample ReplayRecorder::sample(SamplePoint point, BikeControl* found) {
    InputSample taken;
    taken.point = point;
    if (found == nullptr) return taken;
    taken.hasBike = true;
    taken.shiftUps = pressesSince(found->shiftUpPresses, upsSeen_);
    taken.shiftDowns = pressesSince(found->shiftDownPresses, downsSeen_);
    return taken;
}

void ReplayRecorder::onFixedUpdate() {
    if (!replay) return;
    BikeControl* found = bike();
    InputSample taken = sample(SamplePoint::fixedStep, found);
    if (found != nullptr) {
        taken.accelFwd = found->accelFwd;
        taken.accelBack = found->accelBack;
        taken.steerAmount = found->steerAmount;
        taken.brake = found->brake;
        taken.pose.position = found->transform().position();
        taken.pose.rotation = found->transform().rotation();
    }
    replay->samples.push_back(taken);
}

void ReplayRecorder::onUpdate() {
    if (!replay) return;
    // A frame under a time scale (a pause: 0) is kept as the game time it moved, so played
    // back at full speed it moves the same; a frame at full speed keeps its exact length.
    const engine::Time& time = world().time();
    replay->addFrame(time.timeScale == 1.0f
                         ? time.unscaledDeltaSeconds
                         : std::min<double>(time.unscaledDeltaSeconds, time.maximumDeltaTime) * time.timeScale);
    BikeControl* found = bike();
    InputSample taken = sample(SamplePoint::beforeBike, found);
    if (found != nullptr) taken.gasPressed = found->ButtonGasPressed;
    replay->samples.push_back(taken);
}

void ReplayRecorder::sampleAfterBike() {
    if (!replay) return;
    replay->samples.push_back(sample(SamplePoint::afterBike, bike_.get()));
}

void ReplayTail::onUpdate() {
    engine::Component* target = owner.get();
    if (auto* recorder = dynamic_cast<ReplayRecorder*>(target)) recorder->sampleAfterBike();
    if (auto* driver = dynamic_cast<ReplayDriver*>(target)) driver->playAfterBike();
}

}  // namespace game
