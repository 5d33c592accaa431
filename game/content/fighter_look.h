// The brawl fighters' figures: a stocky street fighter built from the look kit's shapes (hips,
// torso, head with a headband, arms from shoulder pivots, legs from hip pivots, shoes), on a
// root that carries what every fighter needs: a kinematic body with a trigger capsule (strike
// rays find it; it pushes nothing), the fighter's animator and its figuraController, with the
// striking point ("Hitter") at the height of a motorcycle's flank.
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

namespace look {
struct Shapes;
}

class figuraController;

struct FighterColours {
    glm::vec3 shirt{0.2f, 0.35f, 0.8f};
    glm::vec3 trousers{0.12f, 0.12f, 0.16f};
    glm::vec3 skin{0.72f, 0.52f, 0.36f};
    glm::vec3 band{0.9f, 0.9f, 0.9f};  // headband
};

inline constexpr float kFighterRadius = 0.35f;     // the body, for walking round obstacles
inline constexpr float kFighterHitRadius = 0.45f;  // the strike target: arms and shoulders count
inline constexpr float kFighterHeight = 1.8f;
inline constexpr float kFighterHitterHeight = 0.85f;  // meets a motorcycle's chassis

// A fighter named `name` with tag `tag` standing at `at`, facing `yawDegrees` (0 = +z).
figuraController& buildFighter(engine::World& world, const look::Shapes& shapes, const std::string& name,
                               const char* tag, const glm::vec3& at, float yawDegrees, const FighterColours& colours);

}  // namespace game
