// One frame of the world. The order of its work:
//
//   1. clocks: real time by the frame's time; game time by it, clamped and scaled
//   2. systems' beginFrame (input, web-request polls)
//   3. onStart of components that have not started
//   4. 0..n fixed steps of 0.02 s game time, each: onFixedUpdate of every component, then the
//      systems' fixedStep (physics simulate, then contacts and triggers), then the routines
//      waiting for the fixed step
//   5. onStart of components created during the fixed steps, then onUpdate of every component
//   6. routines that are due (next frame, game or real seconds, conditions), then the delayed
//      calls that are due, then destroys whose delay ran out
//   7. onLateUpdate of every component
//   8. systems' render
//   9. routines waiting for the end of the frame
//  10. deferred destroys, dropped routines, and a scene load asked for during the frame
//
// Frame callbacks see components in creation order. A component runs only once it has
// started, while it is enabled and its object is active in the hierarchy; a pass visits only
// the components whose class overrides its hook.
#include <algorithm>

#include "engine/core/world.h"

namespace engine {

void World::callRunning(FrameHook hookBit, const char* hook, void (Component::*callback)()) {
    // Components created by a callback join the list but wait for the next pass.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c != nullptr && (c->frameHooks_ & hookBit) != 0 && c->started_ && c->enabled_ && !c->destroyRequested_ && c->object_->activeInHierarchy_) {
            guard(c, hook, [c, callback] { (c->*callback)(); });
        }
    }
}

void World::runFrame(double unscaledDelta) {
    inFrame_ = true;
    unscaledDelta = std::max(0.0, unscaledDelta);

    // 1. clocks
    ++time_.frameCount;
    time_.unscaledDeltaTime = static_cast<float>(unscaledDelta);
    time_.unscaledDeltaSeconds = unscaledDelta;
    time_.realtimeSinceStartup += unscaledDelta;
    const double scaled = std::min<double>(unscaledDelta, time_.maximumDeltaTime) * time_.timeScale;
    time_.deltaTime = static_cast<float>(scaled);
    time_.time += scaled;

    // 2.
    for (WorldSystem* system : systems_) system->beginFrame(*this);

    // 3.
    runPendingStarts();

    // 4. fixed steps; the slack keeps a float step (0.1f is a hair above 0.1) from being lost to
    // rounding
    fixedAccumulator_ += scaled;
    const double step = time_.fixedDeltaTime;
    while (step > 0.0 && fixedAccumulator_ + Time::kDueSlack >= step) {
        fixedAccumulator_ -= step;
        ++time_.fixedStepCount;
        time_.inFixedStep = true;
        const float frameDelta = time_.deltaTime;
        time_.deltaTime = time_.fixedDeltaTime;
        callRunning(kFixedUpdateHook, "onFixedUpdate", &Component::onFixedUpdate);
        for (WorldSystem* system : systems_) system->fixedStep(*this, time_.fixedDeltaTime);
        scheduler_.resumeFixedStep();
        time_.deltaTime = frameDelta;
        time_.inFixedStep = false;
    }

    // 5.
    runPendingStarts();
    callRunning(kUpdateHook, "onUpdate", &Component::onUpdate);

    // 6.
    scheduler_.resumeFrame();
    processTimedDestroys();

    // 7.
    callRunning(kLateUpdateHook, "onLateUpdate", &Component::onLateUpdate);

    // 8.
    for (WorldSystem* system : systems_) system->render(*this);

    // 9.
    scheduler_.resumeEndOfFrame();

    // 10.
    ++destroyDepth_;
    processDestroys();
    --destroyDepth_;
    scheduler_.sweep();
    compactComponentList();
    inFrame_ = false;
    if (requestedScene_ >= 0) performSceneLoad(requestedScene_);
}

}  // namespace engine
