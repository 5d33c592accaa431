// The street player's headless hand. See road_autopilot.h.
#include "game/street/road_autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/street/car_driver_ai_road_race.h"
#include "game/street/road_dodge.h"
#include "game/street/road_rider_controls.h"
#include "game/street/targets_road_race.h"

namespace game {

namespace {
constexpr int kLastSegment = targetsRoadRace::jumlahPoint - 2;  // points 54 to 55

glm::vec2 flat(const glm::vec3& v) { return {v.x, v.z}; }
}  // namespace

float RoadAutopilot::tapButton(float correction, float& owed) {
    owed += std::clamp(correction, -1.0f, 1.0f);
    if (owed >= 0.5f) {
        owed -= 1.0f;
        return 1.0f;
    }
    if (owed <= -0.5f) {
        owed += 1.0f;
        return -1.0f;
    }
    return 0.0f;
}

bool RoadAutopilot::chainPoint(int index, glm::vec3& at) {
    const targetsRoadRace* chain = targetsRoadRace::instance.get();
    if (chain == nullptr || index < 0 || index >= static_cast<int>(chain->pointTargets.size())) return false;
    const engine::GameObject* point = chain->pointTargets[static_cast<std::size_t>(index)].get();
    if (point == nullptr) return false;
    at = point->transform().position();
    return true;
}

bool RoadAutopilot::findBike() {
    if (bike_) return true;
    BikeControlRoad* found = BikeControlRoad::player.get();
    if (found == nullptr) {
        for (BikeControlRoad* candidate : world().findComponents<BikeControlRoad>()) {
            if (candidate->thisIsBot) continue;
            found = candidate;
            break;
        }
    }
    if (found == nullptr) return false;
    bike_ = engine::Handle<BikeControlRoad>(*found);
    controls_ = engine::Handle<RoadRiderControls>(found->getComponent<RoadRiderControls>());
    return true;
}

// The player's hands: the held on-screen buttons of the motorcycle's controls (which set its
// throttle and steering every frame), or the controller's inputs on a motorcycle without them.
void RoadAutopilot::gas(BikeControlRoad& bike, bool on) {
    if (RoadRiderControls* controls = controls_.get()) {
        controls->accelHeld = on;
    } else {
        bike.accelFwd = on ? 1.0f : 0.0f;
    }
}

void RoadAutopilot::brakeButton(BikeControlRoad& bike, bool on) {
    if (RoadRiderControls* controls = controls_.get()) {
        controls->brakeHeld = on;
    } else {
        bike.accelBack = on ? -1.0f : 0.0f;
    }
}

void RoadAutopilot::steerButton(BikeControlRoad& bike, float held) {
    if (RoadRiderControls* controls = controls_.get()) {
        controls->steerHeld = held;
    } else {
        bike.buttonSteer = held;
    }
}

void RoadAutopilot::onUpdate() {
    if (!findBike()) return;
    BikeControlRoad& bike = *bike_;
    if (style == DriverStyle::idle || bike.meFinish || bike.pelanggaran) {
        gas(bike, false);
        steerButton(bike, 0.0f);
        return;
    }
    // A jump starts as soon as the motorcycle stands on the grid, well before the third light:
    // from the street's grid the false-start line is 25 m ahead, more than the street
    // template's motorcycle covers from a standstill between the first light and the third.
    if (style == DriverStyle::jump && !jumped_ && !bike.gameOn) {
        gas(bike, true);
        bike.ShiftUp();
        ++upShifts_;
        jumped_ = true;
        return;
    }
    if (!bike.gameOn && !jumped_) return;
    if (backOff(bike)) return;
    driveGears(bike);
    steer(bike);
}

bool RoadAutopilot::backOff(BikeControlRoad& bike) {
    const float dt = world().time().deltaTime;
    const bool shiftReady = world().time().timeSinceLevelLoad() >= bike.shiftDelay;
    const bool inReverse = bike.currentGear == 0 && !bike.NeutralGear;
    // Backing through reverse is a manual box's (the street template's); an automatic one
    // finds its own way out of gear.
    if (bike.bikeSetting.automaticGear) return false;
    switch (backing_) {
        case Backing::no: {
            // In gear and racing but not getting on (its throttle may be lifted now and then:
            // the wheel spinning against the obstacle runs the revs past the shift window).
            const bool inGear = bike.gameOn && bike.currentGear >= 1;
            wedgedFor_ = inGear && bike.speed < kWedgedSpeed ? wedgedFor_ + dt : 0.0f;
            if (wedgedFor_ < kWedgedTime) return false;
            wedgedFor_ = 0.0f;
            ++backOffs_;
            // Backing with the wheel turned away from the road's way swings the nose toward it.
            const glm::vec3 at = bike.transform().position();
            const float angle = CarDriverAIRoadRace::signedAngleAboutUp(bike.transform().forward(),
                                                                        roadAhead(at, kMinLookAhead) - at);
            backSteer_ = angle > 0.0f ? -1.0f : 1.0f;
            backing_ = Backing::downToReverse;
            [[fallthrough]];
        }
        case Backing::downToReverse:
            // Down through the box, each change after the last one has settled.
            gas(bike, false);
            steerButton(bike, 0.0f);
            if (inReverse) {
                backing_ = Backing::reversing;
                backingFor_ = kBackingTime;
            } else if (shiftReady) {
                bike.ShiftDown();
            }
            return true;
        case Backing::reversing:
            // In reverse the brake drives backward (the box swaps the inputs at a standstill).
            gas(bike, false);
            brakeButton(bike, true);
            steerButton(bike, backSteer_);
            backingFor_ -= dt;
            if (backingFor_ <= 0.0f) backing_ = Backing::upToFirst;
            return true;
        case Backing::upToFirst:
            brakeButton(bike, false);
            gas(bike, false);
            steerButton(bike, 0.0f);
            if (bike.currentGear >= 1) {
                backing_ = Backing::no;
                hasLastAngle_ = false;
                return false;
            }
            if (shiftReady) bike.ShiftUp();  // reverse, neutral, first
            return true;
    }
    return false;
}

void RoadAutopilot::driveGears(BikeControlRoad& bike) {
    if (bike.bikeSetting.automaticGear) {
        gas(bike, true);
        return;
    }
    const int topGear = static_cast<int>(bike.bikeSetting.gears.size()) - 1;
    const bool inNeutral = bike.currentGear == 0 && bike.NeutralGear;
    const bool shiftDue = inNeutral || (bike.currentGear >= 1 && bike.currentGear < topGear);
    const double now = world().time().timeSinceLevelLoad();
    // Slowed to a crawl in a high gear (against a car, out of a bend, knocked round), a player
    // changes down: the high gears have no pull from low revs or from a standstill.
    const bool crawling = bike.motorRPM < bike.bikeSetting.shiftDownRPM || bike.speed < kCrawlSpeed;
    if (now >= bike.shiftDelay && bike.currentGear > 1 && crawling) {
        bike.ShiftDown();
        gas(bike, true);
        return;
    }
    switch (upShiftHand(style, shiftDue && now >= bike.shiftDelay, bike.motorRPM)) {
        case GearHand::gas: gas(bike, true); break;
        case GearHand::liftOff: gas(bike, false); break;
        case GearHand::shiftUp:
            bike.ShiftUp();
            ++upShifts_;
            gas(bike, true);
            break;
    }
}

glm::vec3 RoadAutopilot::roadAhead(const glm::vec3& at, float distance) {
    glm::vec3 from{0.0f}, to{0.0f};
    if (!chainPoint(segment_, from) || !chainPoint(segment_ + 1, to)) return at;
    // Move on along the chain while the motorcycle is past the end of its segment.
    float along = glm::dot(flat(at - from), glm::normalize(flat(to - from)));
    while (segment_ < kLastSegment && along > glm::length(flat(to - from))) {
        along -= glm::length(flat(to - from));
        ++segment_;
        from = to;
        if (!chainPoint(segment_ + 1, to)) return at;
        along = glm::dot(flat(at - from), glm::normalize(flat(to - from)));
    }
    // Then walk the look-ahead down the chain from there; past the last point the last
    // segment goes on straight.
    // From where the motorcycle is along its segment, never from behind its start: a motorcycle
    // knocked back past it must not aim behind itself and ride the road backward.
    float left = std::max(along, 0.0f) + distance;
    int index = segment_;
    while (index < kLastSegment && left > glm::length(flat(to - from))) {
        left -= glm::length(flat(to - from));
        ++index;
        from = to;
        if (!chainPoint(index + 1, to)) break;
    }
    return from + glm::normalize(to - from) * left;
}

void RoadAutopilot::steer(BikeControlRoad& bike) {
    const glm::vec3 at = bike.transform().position();
    const engine::RigidBody* body = bike.physicsBody.get();
    const float metresPerSecond = body != nullptr ? glm::length(body->velocity()) : 0.0f;
    const glm::vec3 ahead = roadAhead(at, kMinLookAhead + kLookAheadPerSpeed * metresPerSecond);
    // A body on the way ahead (a car, an obstacle, a rider) is passed in the clearest lane.
    if (const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world())) {
        lane_ = RoadDodge::pickLane(*physics, body, at, ahead, lane_);
    }
    aim_ = RoadDodge::shifted(at, ahead, lane_);
    const float angle = CarDriverAIRoadRace::signedAngleAboutUp(bike.transform().forward(), aim_ - at);
    // How fast the aim swings toward or away from straight ahead (degrees a second): taken
    // into the correction, the hand lets go while the motorcycle is already swinging onto the
    // line, and holds on while it drifts off. A steady bend leaves it at zero.
    const float dt = world().time().deltaTime;
    const float swing = hasLastAngle_ && dt > 0.0f ? (angle - lastAngle_) / dt : 0.0f;
    lastAngle_ = angle;
    hasLastAngle_ = true;
    const float correction = (angle + kSwingDamping * swing) / kFullCorrectionAngle;
    steerButton(bike, tapButton(correction, owed_));
}

}  // namespace game
