// A bomb in a trigger volume: as a booster (c != 0) it gives the motorcycle that touches it the
// lucky-balloon boost and stays; as a bomb (c == 0) it explodes when entered, throws off the
// riders of the player's motorcycles within its radius, pushes every other body away and
// removes itself. The lucky balloons carry one. A bomb explodes once, however many colliders
// enter it in the step that sets it off.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class BikeControl;

class bomb : public engine::Component {
public:
    std::string exp;           // resource path of the explosion effect
    float expForce = 1000.0f;  // push strength
    float radius = 5.0f;       // blast radius, m
    engine::ObjectHandle soundBomb;
    int c = 0;                 // 0 explodes, anything else boosts

    void SetC(int val) { c = val; }
    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    void explode();
    bool exploded_ = false;
};

// The motorcycle controller of a collider: on its object, its parent or its grandparent.
BikeControl* motorcycleOf(engine::GameObject& colliderObject);

}  // namespace game
