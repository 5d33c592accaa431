// A bullet in flight. It lives two seconds: one second after the shot it bursts wherever it
// is, one second later it removes itself. Meeting a collider first bursts it there, and a bot
// motorcycle it hit (a collider on the controller's object or up to two levels under it)
// throws its rider off. The shooter's own motorcycle ("playermotor") lets it pass untouched.
// A burst bullet is spent: its visible round goes, the impact effect plays, it stops where it
// is and collides with nothing more.
//
// At 500 m/s a bullet covers 10 m a physics step. It looks along its path one step ahead each
// fixed step and meets the first collider there, however thin; the template also gives it
// continuous collision, so it never tunnels through one physically.
#pragma once

#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"
#include "engine/render/particle_system.h"

namespace game {

class bullet : public engine::Component {
public:
    static constexpr double kBurstAfter = 1.0;   // seconds after the shot
    static constexpr double kRemoveAfter = 2.0;
    static constexpr int kImpactSparks = 40;        // the burst's particles
    // The visible round is a tracer streaming this far behind the nose (once the bullet has
    // flown as far: it never reaches back past the muzzle), so a shot reads at chase distance.
    static constexpr float kTracerLength = 60.0f;

    engine::Handle<engine::ParticleSystem> explode;  // the impact effect
    engine::ObjectHandle pelor;                      // the visible round, removed at impact
    bool AlreadyExploded = false;
    std::string parent;                              // the shooter's name

    void setParent(std::string name) { parent = std::move(name); }

    void onCreate() override;
    // The life timer.
    void onUpdate() override;
    // The look one step ahead.
    void onFixedUpdate() override;
    void onContactEnter(const engine::Contact& contact) override;

private:
    // What meeting `hit` does: nothing for the shooter's own motorcycle or a spent bullet;
    // else the burst, and a bot's rider thrown off.
    void impact(engine::GameObject& hit);
    // Spends the bullet, once: stopped, no more collisions, round removed, effect played.
    void burst();
    void stretchTracer();
    double firedAt_ = 0.0;
    glm::vec3 firedFrom_{0.0f};
    bool removing_ = false;
};

}  // namespace game
