// The ghost rider. See ghost_rider.h.
#include "game/replay/ghost_rider.h"

#include "engine/core/world.h"
#include "game/content/ghost_look.h"
#include "game/replay/replay_recorder.h"

namespace game {

void GhostRider::onStart() {
    if (!run) return;
    poses_.reserve(run->samples.size() / 2);
    for (std::size_t i = 0; i < run->samples.size(); ++i) {
        if (run->samples[i].point == SamplePoint::fixedStep) poses_.push_back(static_cast<std::uint32_t>(i));
    }
}

void GhostRider::onFixedUpdate() {
    if (!run) return;
    if (!lookBuilt_) {
        // The copy is of the player's own motorcycle: the ghost is of the same model.
        if (const BikeControl* bike = findPlayerBike(world())) {
            meshes_ = addGhostLook(world(), gameObject(), bike->gameObject());
            lookBuilt_ = true;
        }
    }
    // The sample taken before the recorded step k + 1 holds where step k left the motorcycle.
    const std::size_t next = step_ + 1;
    ++step_;
    if (next >= poses_.size()) return;
    const InputSample& sample = run->samples[poses_[next]];
    if (!sample.hasBike) return;
    transform().setPositionAndRotation(sample.pose.position, sample.pose.rotation);
}

}  // namespace game
