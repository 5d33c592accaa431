// A pose the animator produces: the four limb ends (position and rotation, in the animated
// object's local space) and the torso and head angles. Renderers and game code place the
// body's meshes from it; IK goals pull the limb ends toward targets.
#pragma once

#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

enum class IKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
inline constexpr std::size_t kIKGoals = 4;

struct LimbPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct Pose {
    std::array<LimbPose, kIKGoals> limbs{};
    float torsoPitch = 0.0f;  // degrees forward
    float torsoRoll = 0.0f;   // degrees, positive to the right
    float headPitch = 0.0f;   // degrees down, relative to the torso

    LimbPose& limb(IKGoal goal) { return limbs[static_cast<std::size_t>(goal)]; }
    const LimbPose& limb(IKGoal goal) const { return limbs[static_cast<std::size_t>(goal)]; }
};

}  // namespace engine
