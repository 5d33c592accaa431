// The gun and the bullet template. See weapons.h.
#include "game/content/weapons.h"

#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shapes.h"
#include "game/content/look_kit.h"
#include "game/content/sound_bank.h"
#include "game/minigames/bullet.h"
#include "game/minigames/gun_mount.h"
#include "game/minigames/shooting_player.h"
#include "game/race/bike_control.h"

namespace game {

namespace {

// The muzzle out on the rider's right, beside the handlebar where the chase camera sees it,
// and ahead of every part of the motorcycle, so a bullet leaves clear of its own machine.
// The swivel (gun_mount.h) aims it at a bot's chassis, lower down.
constexpr glm::vec3 kMuzzle{0.36f, 0.6f, 1.0f};
constexpr float kBarrelLength = 0.7f;
constexpr float kBulletRadius = 0.03f;
constexpr float kBulletMass = 0.05f;  // kg: the launch push of 100 N over a step adds 40 m/s

engine::GameObject& piece(engine::World& world, const char* name, engine::GameObject& parent, glm::vec3 at,
                          glm::vec3 eulerDegrees = glm::vec3(0.0f)) {
    engine::GameObject& object = world.createObject(name, &parent);
    object.transform().setLocalPosition(at);
    object.transform().setLocalEulerAngles(eulerDegrees);
    return object;
}

// The gun's look: a barrel reaching back from the muzzle into a receiver, on a bracket down
// to the fork. Dark metal with a hot orange ring at the muzzle, so it reads at chase distance.
void addGunLook(engine::World& world, engine::GameObject& gun) {
    look::ShapeBatch metal;
    const auto barrel = engine::shapes::cylinder(0.5f, 1.0f, 10);
    const auto block = engine::shapes::box();
    metal.add(*barrel, look::placed({0.0f, 0.0f, -kBarrelLength * 0.5f}, {90.0f, 0.0f, 0.0f},
                                    {0.09f, kBarrelLength, 0.09f}));
    metal.add(*block, look::placed({0.0f, 0.0f, -kBarrelLength - 0.15f}, glm::vec3(0.0f), {0.16f, 0.18f, 0.34f}));
    metal.add(*block, look::placed({0.0f, 0.12f, -kBarrelLength - 0.1f}, glm::vec3(0.0f), {0.05f, 0.06f, 0.2f}));
    metal.add(*block, look::placed({-0.12f, -0.05f, -kBarrelLength - 0.15f}, glm::vec3(0.0f), {0.14f, 0.04f, 0.06f}));
    metal.emit(world, gun, "gunLook", look::colourMaterial({0.16f, 0.16f, 0.18f}));
    look::ShapeBatch ring;
    ring.add(*barrel, look::placed({0.0f, 0.0f, -0.03f}, {90.0f, 0.0f, 0.0f}, {0.12f, 0.06f, 0.12f}));
    ring.emit(world, gun, "gunMuzzle", look::colourMaterial({1.0f, 0.45f, 0.1f}, false));
}

engine::ParticleSystem& addMuzzleFlash(engine::World& world, engine::GameObject& gun) {
    engine::ParticleSettings flash;
    flash.emissionRate = 160.0f;
    flash.lifetime = 0.07f;
    flash.lifetimeSpread = 0.02f;
    flash.startSpeed = 7.0f;
    flash.speedSpread = 2.0f;
    flash.coneAngle = 22.0f;
    flash.startSize = 0.55f;
    flash.endSize = 0.1f;
    flash.startColour = {1.0f, 0.95f, 0.6f, 1.0f};
    flash.endColour = {1.0f, 0.4f, 0.05f, 0.0f};
    flash.maxParticles = 24;
    flash.playOnStart = false;  // the gun lights it while it fires
    flash.additive = true;
    return piece(world, "muzzleflash", gun, {0.0f, 0.0f, 0.04f}).addComponent<engine::ParticleSystem>(flash);
}

// Sparks thrown back the way the bullet came.
engine::ParticleSystem& addImpactSparks(engine::World& world, engine::GameObject& round) {
    engine::ParticleSettings sparks;
    sparks.emissionRate = 0.0f;  // one burst, at impact
    sparks.lifetime = 0.5f;
    sparks.lifetimeSpread = 0.15f;
    sparks.startSpeed = 6.0f;
    sparks.speedSpread = 3.0f;
    sparks.coneAngle = 75.0f;
    sparks.startSize = 0.4f;
    sparks.endSize = 0.05f;
    sparks.startColour = {1.0f, 0.85f, 0.35f, 1.0f};
    sparks.endColour = {1.0f, 0.25f, 0.0f, 0.0f};
    sparks.acceleration = {0.0f, -9.81f, 0.0f};
    sparks.maxParticles = bullet::kImpactSparks;
    sparks.playOnStart = false;
    sparks.additive = true;
    return piece(world, "explode", round, glm::vec3(0.0f), {0.0f, 180.0f, 0.0f}).addComponent<engine::ParticleSystem>(sparks);
}

}  // namespace

void addGun(engine::World& world, engine::GameObject& root, engine::GameObject& body, BikeControl& bike) {
    engine::GameObject& gun = piece(world, "gun", body, kMuzzle);
    addGunLook(world, gun);
    auto& shooter = gun.addComponent<ShootingPlayer>();
    shooter.muzzleflash = engine::Handle<engine::ParticleSystem>(&addMuzzleFlash(world, gun));
    auto& sound = gun.addComponent<engine::AudioSource>();
    sound.clip = &sounds::gunShot();
    sound.volume = 0.8f;
    shooter.soundFire = engine::Handle<engine::AudioSource>(&sound);
    shooter.ParentName = root.name();
    shooter.ParentBike = engine::Handle<engine::RigidBody>(root.getComponent<engine::RigidBody>());
    gun.addComponent<GunMount>().gun = engine::Handle<ShootingPlayer>(&shooter);
    bike.gun = engine::ObjectHandle(gun);
    bike.GunController = engine::Handle<GunTrigger>(&shooter);
}

void registerBulletTemplate(engine::World& world) {
    if (world.hasTemplate(ShootingPlayer::kBulletTemplate)) return;
    // Made once for the world: every bullet shares the tracer's mesh and material. The mesh is
    // 1 m long; the bullet stretches it behind the round (bullet.h).
    std::shared_ptr<engine::Mesh> tracer = engine::shapes::box({0.1f, 0.1f, 1.0f});
    engine::MaterialPtr glow = look::colourMaterial({1.0f, 0.8f, 0.3f}, false, {1.0f, 0.6f, 0.2f});
    world.registerTemplate(ShootingPlayer::kBulletTemplate, [tracer, glow](engine::World& w) -> engine::GameObject& {
        engine::GameObject& round = w.createObject("peluru");
        round.addComponent<engine::SphereCollider>().radius = kBulletRadius;
        auto& body = round.addComponent<engine::RigidBody>();
        body.setMass(kBulletMass);
        body.setUseGravity(false);  // flat and fast over its short life, as a tracer reads
        body.setCollisionDetection(engine::CollisionDetection::Continuous);
        auto& shot = round.addComponent<bullet>();
        engine::GameObject& pelor = piece(w, "pelor", round, glm::vec3(0.0f));
        pelor.addComponent<engine::MeshRenderer>(tracer, glow);
        shot.pelor = engine::ObjectHandle(pelor);
        shot.explode = engine::Handle<engine::ParticleSystem>(&addImpactSparks(w, round));
        return round;
    });
}

}  // namespace game
