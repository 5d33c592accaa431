// The brawl fighters' figures. See fighter_look.h.
#include "game/content/fighter_look.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "game/brawl/figura_controller.h"
#include "game/brawl/fighter_animation.h"
#include "game/content/look_kit.h"

namespace game {

namespace {

using engine::GameObject;

// A piece of the figure: a unit shape scaled and placed under `parent`.
GameObject& piece(engine::World& world, GameObject& parent, const char* name, const engine::MeshPtr& shape,
                  const glm::vec3& at, const glm::vec3& size, const glm::vec3& colour) {
    // The size is set on the piece itself and not on its parent, so stretching one box leaves its
    // neighbours alone. Anything hung under a piece would inherit the stretch, so limbs hang from
    // pivots instead.
    GameObject& object = world.createObject(name, &parent);
    object.transform().setLocalPosition(at);
    object.transform().setLocalScale(size);
    object.addComponent<engine::MeshRenderer>(shape, look::colourMaterial(colour));
    return object;
}

// Left at its default scale, so the pieces under it keep their own sizes and swing about its
// origin when it turns.
GameObject& pivot(engine::World& world, GameObject& parent, const char* name, const glm::vec3& at) {
    GameObject& object = world.createObject(name, &parent);
    object.transform().setLocalPosition(at);
    return object;
}

// Each pass mirrors the joint's x by the sign (-1 left, +1 right) and stores the joint's handle in
// `pose`, so the pose component has to exist before this is called.
void addLimbs(engine::World& world, const look::Shapes& shapes, GameObject& figure, FighterPose& pose,
              const FighterColours& c) {
    const glm::vec3 shoe{0.08f, 0.08f, 0.09f};
    for (int side = -1; side <= 1; side += 2) {
        const float x = static_cast<float>(side);
        const bool left = side < 0;
        // With the arm hanging straight, the fist's centre is at 1.47 - 0.62 = 0.85, the same
        // height as the Hitter.
        GameObject& arm = pivot(world, figure, left ? "ArmL" : "ArmR", {0.29f * x, 1.47f, 0.0f});
        piece(world, arm, "sleeve", shapes.box, {0.0f, -0.14f, 0.0f}, {0.15f, 0.3f, 0.16f}, c.shirt);
        piece(world, arm, "forearm", shapes.box, {0.0f, -0.42f, 0.0f}, {0.11f, 0.3f, 0.12f}, c.skin);
        piece(world, arm, "fist", shapes.sphere, {0.0f, -0.62f, 0.0f}, glm::vec3(0.15f), c.skin);
        // The sole ends at 0.86 - 0.81 - 0.05 = 0, level with the root's origin; change the hip
        // height and the shoe's offset together or the figure floats or sinks.
        GameObject& leg = pivot(world, figure, left ? "LegL" : "LegR", {0.11f * x, 0.86f, 0.0f});
        piece(world, leg, "thigh", shapes.box, {0.0f, -0.38f, 0.0f}, {0.17f, 0.78f, 0.18f}, c.trousers);
        piece(world, leg, "shoe", shapes.box, {0.0f, -0.81f, 0.05f}, {0.17f, 0.1f, 0.3f}, shoe);
        (left ? pose.leftArm : pose.rightArm) = engine::ObjectHandle(arm);
        (left ? pose.leftLeg : pose.rightLeg) = engine::ObjectHandle(leg);
    }
}

}  // namespace

// The root gets no parent, so `at` and the yaw are in the world's frame.
figuraController& buildFighter(engine::World& world, const look::Shapes& shapes, const std::string& name,
                               const char* tag, const glm::vec3& at, float yawDegrees, const FighterColours& colours) {
    engine::World::BuildScope scope(world);
    GameObject& root = world.createObject(name);
    root.setTag(tag);
    root.transform().setPosition(at);
    root.transform().setLocalEulerAngles({0.0f, yawDegrees, 0.0f});
    root.addComponent<engine::RigidBody>().setKinematic(true);
    auto& capsule = root.addComponent<engine::CapsuleCollider>();
    capsule.radius = kFighterHitRadius;
    capsule.height = kFighterHeight;
    // The centre is at 0.9 + 0.05 = 0.95, so the capsule spans 0.05 to 1.85.
    capsule.center = {0.0f, kFighterHeight * 0.5f + 0.05f, 0.0f};  // clear of the ground: no trigger pair with it
    capsule.isTrigger = true;
    addFighterAnimator(root);

    // The visible pieces hang under this child while the capsule and the Hitter belong to the
    // root, so posing the body moves neither the strike target nor the striking point.
    GameObject& figure = pivot(world, root, "Figure", glm::vec3(0.0f));
    piece(world, figure, "hips", shapes.box, {0.0f, 0.92f, 0.0f}, {0.38f, 0.2f, 0.22f}, colours.trousers);
    piece(world, figure, "torso", shapes.box, {0.0f, 1.24f, 0.0f}, {0.46f, 0.52f, 0.26f}, colours.shirt);
    piece(world, figure, "neck", shapes.box, {0.0f, 1.53f, 0.0f}, {0.12f, 0.1f, 0.12f}, colours.skin);
    piece(world, figure, "head", shapes.sphere, {0.0f, 1.68f, 0.0f}, {0.26f, 0.28f, 0.26f}, colours.skin);
    // Slightly wider than the head's 0.26, or the band would vanish inside it.
    piece(world, figure, "headband", shapes.cylinder, {0.0f, 1.73f, 0.0f}, {0.275f, 0.05f, 0.275f}, colours.band);
    piece(world, figure, "hair", shapes.sphere, {0.0f, 1.76f, -0.02f}, {0.24f, 0.14f, 0.24f}, {0.05f, 0.04f, 0.04f});
    auto& pose = root.addComponent<FighterPose>();
    pose.body = engine::ObjectHandle(figure);
    addLimbs(world, shapes, figure, pose, colours);

    // The point lies 0.35 - 0.05 = 0.30 ahead of the root, within the hit radius of 0.45; keep it
    // below that radius if either constant changes.
    GameObject& hitter = pivot(world, root, "Hitter", {0.0f, kFighterHitterHeight, kFighterRadius - 0.05f});  // inside its own capsule, which the ray skips
    auto& fighter = root.addComponent<figuraController>();
    fighter.hitter = engine::ObjectHandle(hitter);
    return fighter;
}

}  // namespace game
