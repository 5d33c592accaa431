// Drives a `CarDriver` along a route: a list of points on the road, followed in order and, for
// a loop, round again from the first. It steers toward the current point with a turn input
// proportional to the angle (full turn at `fullTurnAngle`), slows to `cornerSpeed` for sharp
// turns (also just before a point where the route bends sharply), and moves on to the next
// point once within `reachDistance`. A car wedged against something backs out and tries again.
// At the end of an open route the car stops. No allocation after the route is set.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class CarDriver;

class CarWaypointDriver : public engine::Component {
public:
    std::vector<glm::vec3> route;  // in driving order
    bool loop = true;
    int currentPoint = 0;
    float reachDistance = 6.0f;    // metres
    float cruiseSpeed = 14.0f;     // the car's top speed on this route, world units per second
    float fullTurnAngle = 30.0f;   // degrees off the point that get the full turn input
    float slowTurnAngle = 45.0f;   // farther off than this: slow to corner speed
    float cornerSpeed = 6.0f;
    float lookAhead = 20.0f;       // metres before a sharp bend at which it slows
    float turnSpeedMax = 60.0f;    // degrees per second: a car's turn, not a spinning top
    static constexpr float kStraightAngle = 2.0f;  // degrees off that count as ahead
    static constexpr float kBrakeInput = -0.2f;    // a gentle brake (a fifth of the car's brake rate)
    static constexpr float kSpeedSlack = 0.5f;     // over the wanted speed by this before braking
    bool finished = false;         // an open route's end was reached
    // Unsticking: a car that is driven but has not moved for kStuckAfter backs out for
    // kBackOutTime at walking pace, turning the other way, then drives on.
    static constexpr float kStuckCommand = 2.0f;  // its own speed above this counts as driven
    static constexpr float kStuckRadius = 1.0f;   // metres: staying within this counts as not moving
    static constexpr float kStuckAfter = 1.5f;    // seconds
    static constexpr float kBackOutTime = 1.5f;   // seconds
    static constexpr float kBackOutSpeed = 3.0f;
    float stuckFor = 0.0f;
    float backOutLeft = 0.0f;
    glm::vec3 stuckAt{0.0f};
    engine::Handle<CarDriver> car;

    void onCreate() override;  // finds the `CarDriver` of the same object
    void onStart() override;   // gives it the top and turn speeds; begins at the nearest point
    void onUpdate() override;

    // The inputs for a car at `position` heading `forward` toward `target` (pure; tested).
    struct Inputs {
        float forward = 0.0f;
        float turn = 0.0f;
    };
    // `after` is the point that follows the target, for the bend there.
    // Counts the time wedged and says whether the car is backing out this frame.
    bool backingOut(const CarDriver& driven);
    Inputs inputsToward(const glm::vec3& position, const glm::vec3& forward, float speed, const glm::vec3& target,
                        const glm::vec3& after) const;
};

}  // namespace game
