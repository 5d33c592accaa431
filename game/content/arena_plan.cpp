// The race strips' ground plans. See arena_plan.h.
//
// The run-offs: a finished motorcycle is held to a standstill within 80 m of the line (22–31 m
// after good shifts, up to 77 m on the fastest bike with half its grip, the bot in 61 m); each
// strip keeps 151 m of asphalt past its finish and then 30 m of gravel before the catch
// barrier, so no bike reaches even the gravel.
#include "game/content/arena_plan.h"

#include <cmath>

#include "game/profile/race_mode.h"

namespace game::arena {

glm::vec3 StripPlan::ahead() const {
    const float turn = glm::radians(yaw);
    return {std::sin(turn), 0.0f, std::cos(turn)};
}

namespace {
glm::vec3 toRightOf(float yaw) {
    const float turn = glm::radians(yaw);
    return {std::cos(turn), 0.0f, -std::sin(turn)};  // a positive yaw turns +x toward -z
}
}  // namespace

glm::vec3 StripPlan::toWorld(float along, float across, float up) const {
    return origin + ahead() * along + toRightOf(yaw) * across + glm::vec3(0.0f, up, 0.0f);
}

float StripPlan::acrossOf(const glm::vec3& world) const { return glm::dot(world - origin, toRightOf(yaw)); }

const StripPlan& dragArenaPlan() {
    // The lines are the drag strip's (race_mode.h); the lanes' middle z = -10.86 (player
    // -8.53, bot -13.19). The riders face +x, so their right is the world's -z: the road's z -30..20 is
    // 19.14 m to their right and 30.86 m to their left.
    static const StripPlan plan = [] {
        constexpr float kStartX = kDragArenaStrip.startLine;
        StripPlan p;
        p.origin = {kStartX, 0.0f, -10.86f};
        p.yaw = 90.0f;
        p.fromAlong = -120.0f - kStartX;
        p.finishAlong = *kDragArenaStrip.finishLine - kStartX;
        p.runOffAlong = 440.0f - kStartX;
        p.catchAlong = 470.0f - kStartX;
        p.left = -30.86f;
        p.right = 19.14f;
        p.finishLeft = p.left;
        p.finishRight = p.right;
        return p;
    }();
    return plan;
}

const StripPlan& officialArenaPlan() {
    // A deck at y = 2.81 (the lanes' spawn height 3.28 less the bikes' ride height), x -40..30;
    // four lanes x = -16.72, -9.95, -3.59, 3.16 around x = -6.78; the lines are the official
    // strip's (race_mode.h).
    static const StripPlan plan = [] {
        constexpr float kStartZ = kOfficialArenaStrip.startLine, kMiddleX = -6.78f;
        StripPlan p;
        p.origin = {kMiddleX, 2.81f, kStartZ};
        p.fromAlong = -30.0f - kStartZ;
        p.finishAlong = *kOfficialArenaStrip.finishLine - kStartZ;
        p.runOffAlong = 362.0f - kStartZ;
        p.catchAlong = 392.0f - kStartZ;
        p.left = -40.0f - kMiddleX;
        p.right = 30.0f - kMiddleX;
        p.finishLeft = -36.0f - kMiddleX;  // x -36..24
        p.finishRight = 24.0f - kMiddleX;
        return p;
    }();
    return plan;
}

const StripPlan& practicePlan() {
    // The spawn at x = 0 faces +z on the road at y = 0.31 (the spawn height 0.782 less the
    // bikes' ride height); the start line is the practice strip's (race_mode.h). No finish:
    // the road runs on to z = 900, long past the time slip's 201 m mark, for the run's 30 s.
    static const StripPlan plan = [] {
        constexpr float kStartZ = kPracticeStrip.startLine;
        StripPlan p;
        p.origin = {0.0f, 0.31f, kStartZ};
        p.fromAlong = -30.0f - kStartZ;
        p.runOffAlong = 870.0f - kStartZ;
        p.catchAlong = 900.0f - kStartZ;
        p.left = -30.0f;
        p.right = 30.0f;
        return p;
    }();
    return plan;
}

}  // namespace game::arena
