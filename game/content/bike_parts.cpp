// The motorcycle template's pieces. See bike_parts.h. Places are in the motorcycle's frame
// (+z forward, the root's origin about half a metre above the road); the rider's limbs are in
// the rider's frame, whose origin is the seat.
#include "game/content/bike_parts.h"

#include <string>
#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "game/content/sound_bank.h"
#include "game/race/bike_animation.h"
#include "game/race/drive_model.h"

namespace game {

namespace {

const glm::vec4 kSmokeGrey{0.62f, 0.62f, 0.6f, 0.7f};

engine::GameObject& place(engine::World& world, const char* name, engine::GameObject& parent, glm::vec3 at,
                          glm::vec3 eulerDegrees = glm::vec3(0.0f)) {
    engine::GameObject& object = world.createObject(name, &parent);
    object.transform().setLocalPosition(at);
    object.transform().setLocalEulerAngles(eulerDegrees);
    return object;
}

enum class Playing { onDemand, fromTheStart };

engine::ObjectHandle sound(engine::World& world, const char* name, engine::GameObject& root,
                           const engine::AudioClip& clip, float volume, bool loop, Playing playing = Playing::onDemand) {
    engine::GameObject& object = world.createObject(name, &root);
    auto& source = object.addComponent<engine::AudioSource>();
    source.clip = &clip;
    source.volume = volume;
    source.loop = loop;
    source.playOnEnable = playing == Playing::fromTheStart;
    return engine::ObjectHandle(object);
}

// A flame at the exhaust: additive, orange, silent (emission 0) until the boost eases it up.
engine::ObjectHandle flame(engine::World& world, const char* name, engine::GameObject& body, float side) {
    engine::GameObject& object = place(world, name, body, {side, 0.3f, -0.75f}, {0.0f, 180.0f, 0.0f});
    engine::ParticleSettings fire;
    fire.emissionRate = 0.0f;
    fire.lifetime = 0.25f;
    fire.lifetimeSpread = 0.05f;
    fire.startSpeed = 3.0f;
    fire.speedSpread = 0.5f;
    fire.coneAngle = 8.0f;
    fire.startSize = 0.12f;
    fire.endSize = 0.04f;
    fire.startColour = {1.0f, 0.55f, 0.1f, 1.0f};
    fire.endColour = {1.0f, 0.2f, 0.0f, 0.0f};
    fire.maxParticles = 32;
    fire.additive = true;
    object.addComponent<engine::ParticleSystem>(fire);
    return engine::ObjectHandle(object);
}

// Streaks that rush past the rider toward the back; the object stays inactive until the
// controller shows it (good shifts, the boost).
engine::ObjectHandle speedLines(engine::World& world, engine::GameObject& root) {
    engine::GameObject& object = place(world, "SpeedLines", root, {0.0f, 0.9f, 3.0f}, {0.0f, 180.0f, 0.0f});
    engine::ParticleSettings streaks;
    streaks.emissionRate = 60.0f;
    streaks.lifetime = 0.35f;
    streaks.startSpeed = 25.0f;
    streaks.speedSpread = 5.0f;
    streaks.coneAngle = 20.0f;
    streaks.startSize = 0.03f;
    streaks.endSize = 0.03f;
    streaks.startColour = {1.0f, 1.0f, 1.0f, 0.6f};
    streaks.endColour = {1.0f, 1.0f, 1.0f, 0.0f};
    streaks.maxParticles = 32;
    object.addComponent<engine::ParticleSystem>(streaks);
    object.setActive(false);
    return engine::ObjectHandle(object);
}

// Whether the rider can be thrown off: only a rider animation wakes the ragdoll. Without one
// (the road controller's rider rides along for good) the limbs' bodies start disabled, out of
// the physics world: enabled, eleven kinematic bodies would follow the rider through Bullet's
// broadphase every tick, more bounds updates than every vehicle on the street together.
enum class Ragdoll { wakes, never };

// One limb of the ragdoll: its own body, kinematic (it follows the rider) and not colliding
// while riding. None of them overlaps the chassis (x ±0.15, y up to 0.525 in the motorcycle's
// frame, 0.075 below the seat), so a ragdoll that wakes on the bike does not shove it.
template <typename Shape>
Shape& limb(engine::World& world, Ragdoll ragdoll, const char* name, engine::GameObject& rider, glm::vec3 at,
            float mass, glm::vec3 eulerDegrees = glm::vec3(0.0f)) {
    engine::GameObject& object = place(world, name, rider, at, eulerDegrees);
    auto& shape = object.addComponent<Shape>();
    shape.setEnabled(false);
    auto& body = object.addComponent<engine::RigidBody>();
    body.setMass(mass);
    body.setKinematic(true);
    if (ragdoll == Ragdoll::never) body.setEnabled(false);
    return shape;
}

engine::CapsuleCollider& segment(engine::World& world, Ragdoll ragdoll, const char* name, engine::GameObject& rider,
                                 glm::vec3 at, float mass, float radius, float length, int axis) {
    auto& capsule = limb<engine::CapsuleCollider>(world, ragdoll, name, rider, at, mass);
    capsule.radius = radius;
    capsule.height = length;
    capsule.direction = axis;
    return capsule;
}

void addLimbs(engine::World& world, engine::GameObject& rider, Ragdoll ragdoll) {
    constexpr int kAlongY = 1, kAlongZ = 2;
    // Laid out without overlaps, so that the pieces of a waking ragdoll do not push each other.
    limb<engine::BoxCollider>(world, ragdoll, "hips", rider, {0.0f, 0.06f, 0.0f}, 12.0f).size = {0.32f, 0.16f, 0.22f};
    limb<engine::BoxCollider>(world, ragdoll, "torso", rider, {0.0f, 0.37f, 0.08f}, 25.0f, {20.0f, 0.0f, 0.0f}).size =
        {0.34f, 0.38f, 0.2f};
    limb<engine::SphereCollider>(world, ragdoll, "head", rider, {0.0f, 0.72f, 0.2f}, 5.0f).radius = 0.12f;
    for (const float side : {-1.0f, 1.0f}) {
        const bool left = side < 0.0f;
        segment(world, ragdoll, left ? "upperArmL" : "upperArmR", rider, {0.25f * side, 0.46f, 0.26f}, 2.5f, 0.05f,
                0.3f, kAlongZ);
        segment(world, ragdoll, left ? "lowerArmL" : "lowerArmR", rider, {0.27f * side, 0.36f, 0.5f}, 1.5f, 0.045f,
                0.26f, kAlongZ);
        segment(world, ragdoll, left ? "upperLegL" : "upperLegR", rider, {0.16f * side, 0.04f, 0.32f}, 8.0f, 0.07f,
                0.4f, kAlongZ);
        segment(world, ragdoll, left ? "lowerLegL" : "lowerLegR", rider, {0.23f * side, -0.27f, 0.3f}, 4.0f, 0.055f,
                0.42f, kAlongY);
    }
}

}  // namespace

void registerWheelParticle(engine::World& world) {
    if (world.hasTemplate(kWheelParticleTemplate)) return;
    world.registerTemplate(std::string(kWheelParticleTemplate), [](engine::World& w) -> engine::GameObject& {
        engine::GameObject& effect = w.createObject("WheelParticle");
        engine::ParticleSettings smoke;
        smoke.emissionRate = 40.0f;
        smoke.lifetime = 1.2f;
        smoke.lifetimeSpread = 0.3f;
        smoke.startSpeed = 0.6f;
        smoke.speedSpread = 0.3f;
        smoke.coneAngle = 70.0f;
        smoke.startSize = 0.25f;
        smoke.endSize = 0.9f;
        smoke.startColour = kSmokeGrey;
        smoke.endColour = {0.7f, 0.7f, 0.7f, 0.0f};
        smoke.acceleration = {0.0f, 0.5f, 0.0f};  // it rises a little as it thins out
        smoke.maxParticles = 64;
        smoke.playOnStart = false;  // the controller plays it on a skid
        effect.addComponent<engine::ParticleSystem>(smoke);
        return effect;
    });
}

HitGround streetSurface() {
    HitGround street;
    street.tag = "street";
    street.grounded = false;
    street.brakeSound = &sounds::skid();
    street.groundSound = &sounds::tyreRolling();
    street.brakeColor = kSmokeGrey;
    return street;
}

void addBikeParts(engine::World& world, engine::GameObject& root, engine::GameObject& body, engine::GameObject& rider,
                  DriveState& bike, BikeSetting& setting, const DragRaceParts& drag) {
    // The tail light, dark until the controller brakes or stands.
    engine::GameObject& tail = place(world, "brakeLight", body, {0.0f, 0.55f, -0.72f});
    auto& lamp = tail.addComponent<engine::Light>(engine::Light::Type::Point);
    lamp.colour = {1.0f, 0.06f, 0.03f};
    lamp.intensity = 0.0f;
    lamp.range = 4.0f;
    lamp.glowSize = 0.25f;
    bike.bikeLights.brakeLights.push_back(engine::ObjectHandle(tail));

    // The engine layers run all race long, the idle alone at first; the drive loop cross-fades
    // them. The nitro loops too: the boost starts it and eases it in and out.
    bike.bikeSounds.IdleEngine = sound(world, "IdleEngine", root, sounds::engineIdle(), 1.0f, true, Playing::fromTheStart);
    bike.bikeSounds.LowEngine = sound(world, "LowEngine", root, sounds::engineLow(), 0.0f, true, Playing::fromTheStart);
    bike.bikeSounds.HighEngine = sound(world, "HighEngine", root, sounds::engineHigh(), 0.0f, true, Playing::fromTheStart);
    bike.bikeSounds.lowCrash = sound(world, "lowCrash", root, sounds::crash(), 0.6f, false);
    bike.bikeSounds.nitro = sound(world, "nitro", root, sounds::nitro(), 0.0f, true);
    bike.bikeSounds.switchGear = sound(world, "switchGear", root, sounds::gearClick(), 1.0f, false);

    registerWheelParticle(world);
    bike.bikeParticles.brakeParticleTemplate = std::string(kWheelParticleTemplate);
    setting.hitGround.push_back(streetSurface());
    bike.bikeParticles.shiftParticle1 = flame(world, "shiftParticle1", body, -0.12f);
    bike.bikeParticles.shiftParticle2 = flame(world, "shiftParticle2", body, 0.12f);
    if (drag.speedLines != nullptr) *drag.speedLines = speedLines(world, root);

    addLimbs(world, rider, drag.animation != nullptr ? Ragdoll::wakes : Ragdoll::never);
    if (BikeAnimation* animation = drag.animation) {
        // Hands on the grips (they turn with the handlebar when there is one), feet on the pegs,
        // and the left foot's spot on the road for standing.
        engine::GameObject* handlebar = setting.bikeSteer.get();
        for (auto [goal, name, side] : {std::tuple{&animation->IKPoints.rightHand, "rightHand", 1.0f},
                                        std::tuple{&animation->IKPoints.leftHand, "leftHand", -1.0f}}) {
            engine::GameObject& grip = place(world, name, body, {0.28f * side, 0.92f, 0.5f});
            if (handlebar != nullptr) grip.transform().setParent(&handlebar->transform(), true);
            *goal = engine::ObjectHandle(grip);
        }
        animation->IKPoints.rightFoot = engine::ObjectHandle(place(world, "rightFoot", body, {0.23f, 0.15f, 0.2f}));
        animation->IKPoints.leftFoot = engine::ObjectHandle(place(world, "leftFoot", body, {-0.23f, 0.15f, 0.2f}));
        animation->IKPoints.leftFootGround =
            engine::ObjectHandle(place(world, "leftFootGround", body, {-0.35f, -0.5f, 0.1f}));
        animation->ikActive = true;
        animation->crashSound = sound(world, "crashSound", root, sounds::crash(), 1.0f, false);
    }
    if (!setting.bikerMan) setting.bikerMan = engine::ObjectHandle(rider);
}

}  // namespace game
