// The motorcycle's gun. See shooting_player.h.
#include "game/minigames/shooting_player.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/minigames/bullet.h"

namespace game {

// Runs the gun from a repeating "Fire" timer and a firing flag. The timer spawns the bullets,
// while onUpdate reads the flag to keep the flash alive, so pressing and releasing must change
// both together.
void ShootingPlayer::InvokeFire() {
    firing = true;
    engine::logInfo("assss");
    // A second press while held restarts the rhythm instead of doubling it.
    cancelInvoke("Fire");
    invokeRepeating("Fire", kFirstShotDelay, fireRate, [this] { Fire(); });
}

void ShootingPlayer::StopInvokeFire() {
    engine::logInfo("GetMouseButtonUp up");
    cancelInvoke("Fire");
    // Cleared so that the next onUpdate does not start the flash again after it is stopped below.
    firing = false;
    engine::ParticleSystem* flash = muzzleflash.get();
    if (flash != nullptr && flash->playing()) {
        if (engine::AudioSource* sound = soundFire.get()) sound->stop();
        flash->stop();
    }
}

void ShootingPlayer::Fire() {
    if (engine::AudioSource* sound = soundFire.get()) sound->play();
    const engine::Transform& muzzle = transform();
    engine::GameObject* shot = world().instantiate(kBulletTemplate, muzzle.position(), muzzle.rotation()).get();
    if (shot == nullptr) return;  // the template's absence is logged by the world
    if (auto* round = shot->getComponent<game::bullet>()) round->setParent(ParentName);
    if (auto* body = shot->getComponent<engine::RigidBody>()) {
        const glm::vec3 forward = muzzle.forward();
        body->addForce(forward * kLaunchPush);
        const engine::RigidBody* bike = ParentBike.get();
        // Adding the motorcycle's velocity keeps the muzzle speed relative to the shooter: at 40
        // m/s straight ahead, a 500 m/s bullet leaves at 540 m/s over the ground.
        body->setVelocity(forward * bulletSpeed + (bike != nullptr ? bike->velocity() : glm::vec3(0.0f)));
    }
}

void ShootingPlayer::onUpdate() {
    engine::ParticleSystem* flash = muzzleflash.get();
    // Restarts an effect that has run out while the trigger is still held.
    if (firing && flash != nullptr && !flash->playing()) flash->play();
}

}  // namespace game
