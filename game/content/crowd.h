// Spectators: still figures merged into the scenery's batches (two boxes each, on a clothes
// atlas), and figures that move, each posed from an animator with the states "idle" (the first, so the default), "hurray" (arms
// up, jumping) and "sad" (head down, arms hanging in front). The after-race scene plays
// "hurray" or "sad" on them (after_game_handler.h).
//
// A figure stands on its origin and faces its +z: legs, torso, head, arms; about 1.7 m tall.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/render/material.h"
#include "game/content/look_kit.h"

namespace game::look {

struct FigureColours {
    glm::vec3 shirt, trousers, skin, hair;
};
FigureColours randomFigureColours(engine::Random& random);

enum class ArmsRaised { none, one, both };

// The still crowd's clothes: one column of texels per kind of spectator (hair, skin, shirt and
// trousers from the top down), so that a whole figure is two boxes on one texture: a body
// whose texture runs from shirt to trousers and a head from hair to skin. Stands hold
// hundreds of them, and the software renderer pays for every vertex.
class CrowdAtlas {
public:
    static constexpr int kKinds = 48;
    explicit CrowdAtlas(unsigned seed);
    engine::MaterialPtr material() const { return material_; }

    // A still spectator at `placement` (feet at its origin, facing its +z), seen from the
    // front and the sides only: the stands face the strip. `kind` is taken modulo kKinds.
    void addStandingFigure(ShapeBatch& batch, const glm::mat4& placement, int kind, ArmsRaised arms) const;

private:
    // Where a band of a kind's column starts and ends, as texture coordinates.
    glm::vec2 column(int kind) const;
    engine::MaterialPtr material_;
    std::shared_ptr<engine::Mesh> front_;  // a unit box without its back and bottom faces
};

// The states, offset by `phase` (0..1) so that neighbours do not jump in step.
void addCrowdStates(engine::Animator& animator, float phase);

// The moving parts of one figure.
struct FigureRig {
    engine::ObjectHandle body;  // legs and torso; lifted for jumps
    engine::ObjectHandle head;  // turns about the neck
    engine::ObjectHandle leftArm, rightArm;  // turn about the shoulders
};

// Poses the figures from the animator on its object, after the animator's frame: the body
// lifted by the feet's height, the head pitched, each arm pointed at its hand.
class CrowdPose : public engine::Component {
public:
    std::vector<FigureRig> figures;  // set when built; not changed while running
    void onStart() override;
    void onLateUpdate() override;

private:
    engine::Handle<engine::Animator> animator_;
};

// A figure that moves, under `parent` at `at` (parent's frame) turned by `yaw` degrees. Its
// meshes use `material`, whose texture must become `palette`'s once every colour is in.
FigureRig addMovingFigure(engine::World& world, engine::GameObject& parent, const Shapes& shapes, Palette& palette,
                          const engine::MaterialPtr& material, glm::vec3 at, float yaw, const FigureColours& colours);

// A group that moves as one: an object under `parent` with the animator (states offset by
// `phase`) and the pose, and one figure at each of `places` (the group's frame, facing +z
// turned by the matching yaw). Returns the animator.
engine::Animator& addCrowdGroup(engine::World& world, engine::GameObject& parent, const char* name, glm::vec3 at,
                                float yaw, const std::vector<glm::vec4>& placesAndYaws,
                                const std::vector<FigureColours>& colours, const Shapes& shapes, Palette& palette,
                                const engine::MaterialPtr& material, float phase);

}  // namespace game::look
