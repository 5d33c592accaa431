// The gun of a motorcycle in the shooting game. While its trigger is held it fires a bullet
// (the "Perang/peluru" template) at once and then every `fireRate` seconds from its own
// position and heading, the bullet leaving at `bulletSpeed` plus the shooter motorcycle's
// velocity; the muzzle flash burns and the firing sound plays while it fires.
//
// The motorcycle controller pulls the trigger through its GunController (game/race/
// gun_trigger.h), which the armed motorcycle's template points at this gun.
#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "game/race/gun_trigger.h"

namespace game {

class ShootingPlayer : public GunTrigger {
public:
    static constexpr const char* kBulletTemplate = "Perang/peluru";
    static constexpr float kFirstShotDelay = 0.001f;  // the first shot goes in the next frame
    static constexpr float kLaunchPush = 100.0f;      // N along the bullet's heading, one step

    engine::Handle<engine::ParticleSystem> muzzleflash;
    bool firing = false;
    engine::Handle<engine::AudioSource> soundFire;
    std::string ParentName;                 // the shooter, handed to each bullet
    float bulletSpeed = 500.0f;             // m/s at the muzzle
    engine::Handle<engine::RigidBody> ParentBike;
    engine::Handle<engine::RigidBody> bullet;  // kept for the template; shots use the resource
    float fireRate = 0.5f;                  // seconds between shots

    void InvokeFire() override;
    void StopInvokeFire() override;
    // One shot: the sound, a bullet at the muzzle with its shooter's name, pushed and launched.
    void Fire();

    // Keeps the muzzle flash burning while the trigger is held.
    void onUpdate() override;
};

}  // namespace game
