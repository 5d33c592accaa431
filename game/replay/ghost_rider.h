// The ghost of a recorded run: a see-through copy of the player's motorcycle that rides the
// recorded line, placed every fixed step at the pose the run had at the same step after its
// scene loaded.
//
// It rides exactly where the run rode (not offset): in the same lane the player starts in,
// so at the start the two overlap and from then on the ghost shows, ahead or behind, where
// the best run was at this moment of the race. Create it where the recorder is created (right
// after the race scene loads) so its steps count as the recording's did. It has no collider
// and no rigid body, draws nothing from the generator and logs nothing per step, so a race
// runs the same with or without it. When the run is over the ghost stays where it ended.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "game/replay/replay.h"

namespace game {

class GhostRider : public engine::Component {
public:
    std::shared_ptr<const Replay> run;

    void onStart() override;
    void onFixedUpdate() override;

    // The meshes of the look (0 until the player's motorcycle is there to be copied).
    int meshes() const { return meshes_; }
    // The fixed steps ridden so far.
    std::size_t steps() const { return step_; }

private:
    std::vector<std::uint32_t> poses_;  // sample index of each fixed step's pose
    std::size_t step_ = 0;
    bool lookBuilt_ = false;
    int meshes_ = 0;
};

}  // namespace game
