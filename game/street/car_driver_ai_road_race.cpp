// The street race's bot steering. See car_driver_ai_road_race.h.
#include "game/street/car_driver_ai_road_race.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/race/bike_control.h"
#include "game/street/road_dodge.h"
#include "game/street/sensor.h"
#include "game/street/steer_limit.h"
#include "game/street/targets_road_race.h"

namespace game {

float CarDriverAIRoadRace::signedAngleAboutUp(const glm::vec3& forward, const glm::vec3& toTarget) {
    const glm::vec2 from{forward.x, forward.z};
    const glm::vec2 to{toTarget.x, toTarget.z};
    // With +z ahead and +x to the right, the cross product's up part is positive to the right.
    const float cross = from.y * to.x - from.x * to.y;
    const float along = glm::dot(from, to);
    const float degrees = glm::degrees(std::atan2(cross, along));
    return degrees <= -180.0f ? 180.0f : degrees;
}

float CarDriverAIRoadRace::steerTurnAmount(float angleToDir, float /*angleToDirNext*/) const {
    if (styleSteer == 0) return angleToDir > 0.0f ? kSteerAmountLimit : -kSteerAmountLimit;
    // Style 1 asks for more than full lock outside its dead band; the controller's range is
    // the most it can have.
    if (angleToDir > kDeadBandStyle1) return clampSteerAmount(1.5f);
    if (angleToDir < -kDeadBandStyle1) return clampSteerAmount(-1.5f);
    return 0.0f;
}

float CarDriverAIRoadRace::holdNearLine(float intent, float leadAngle) {
    // A lead on the other side of the intent means the bot is swinging past the line already.
    if (intent * leadAngle <= 0.0f) return 0.0f;
    return intent * std::min(1.0f, std::abs(leadAngle) / kFullLockAngle);
}

void CarDriverAIRoadRace::onCreate() {
    carDriver = getComponent<BikeControl>();
    if (Sensor.empty()) Sensor = getComponent<sensor>();  // none is fine: it is not consulted
}

void CarDriverAIRoadRace::onStart() {
    if (targetsRoadRace* chain = targetsRoadRace::instance.get()) pointTargets = &chain->GetPointTargets();
    styleSteer = world().random().intInclusive(0, 1);
    target(indexPointTarget);
    engine::logInfo("Start done");
    invokeRepeating("checkStatus", 0.0f, kCheckInterval, [this] { checkStatus(); });
}

void CarDriverAIRoadRace::onUpdate() {
    BikeControl* bike = carDriver.get();
    if (bike == nullptr) return;
    // The rider animation sets a crashed bot upright and clears `crash`: that is the moment
    // to put it back on the road.
    if (wasCrashed_ && !bike->crash) respawnAfterCrash(indexPointTarget);
    wasCrashed_ = bike->crash;
    if (!bike->gameOn) return;
    steerStep(*bike);
}

void CarDriverAIRoadRace::steerStep(BikeControl& bike) {
    const glm::vec3 at = transform().position();
    const float distance = glm::distance(at, targetPosition);
    float steering = 0.0f;
    const bool fastEnough = !bike.crash && bike.speed > kAdvanceSpeed && indexPointTarget < kLastTarget;
    if (distance > kAimDistance) {
        inFrontLogged_ = false;
        angleToDirDebug = signedAngleAboutUp(transform().forward(), aimPoint(at, fastEnough) - at);
        // How fast the angle swings (degrees a second): leading with it, the bot eases off
        // while it is already swinging onto the line instead of overshooting it.
        const float dt = world().time().deltaTime;
        const float swing = aimed_ && dt > 0.0f ? (angleToDirDebug - lastAngle_) / dt : 0.0f;
        lastAngle_ = angleToDirDebug;
        aimed_ = true;
        steering = holdNearLine(steerTurnAmount(angleToDirDebug), angleToDirDebug + kSwingLead * swing);
        sterrAmountDebug = steering;
        // A fast bot that went by wider than the near band would otherwise circle the point
        // for ever: once past the point's line across the road it moves on as well.
        if (fastEnough && pastTargetLine(at)) advance();
    } else if (distance > kTooCloseToAdvance) {
        aimed_ = false;
        // Logged once per approach, not every frame.
        if (!inFrontLogged_) engine::logInfo("Di muka target");
        inFrontLogged_ = true;
        if (fastEnough) advance();
    }
    bike.steerAmount = steering;
    // Lifting before a bend it would run wide in (the throttle is full again next frame).
    if (const engine::RigidBody* body = bike.getRigiBody(); body != nullptr && !bike.crash) {
        if (glm::length(body->velocity()) > bendSpeed()) bike.accelFwd = 0.0f;
    }
}

float CarDriverAIRoadRace::bendSpeed() const {
    float slowest = INFINITY;
    for (int i = std::max(indexPointTarget, 1); i <= indexPointTarget + kBendPointsAhead; ++i) {
        const engine::GameObject* before = point(i - 1);
        const engine::GameObject* at = point(i);
        const engine::GameObject* after = point(i + 1);
        if (before == nullptr || at == nullptr || after == nullptr) break;
        glm::vec3 in = at->transform().position() - before->transform().position();
        glm::vec3 out = after->transform().position() - at->transform().position();
        in.y = 0.0f;
        out.y = 0.0f;
        const float inLength = glm::length(in), outLength = glm::length(out);
        if (inLength < 1e-3f || outLength < 1e-3f) continue;
        const float turn = std::acos(std::clamp(glm::dot(in, out) / (inLength * outLength), -1.0f, 1.0f));
        if (turn < 1e-3f) continue;
        const float radius = 0.5f * (inLength + outLength) / turn;
        slowest = std::min(slowest, std::sqrt(kBendGrip * radius));
    }
    return slowest;
}

void CarDriverAIRoadRace::advance() {
    ++indexPointTarget;
    engine::logInfo("target ", indexPointTarget, "-> ", gameObject().name());
    target(indexPointTarget);
    inFrontLogged_ = false;
}

glm::vec3 CarDriverAIRoadRace::aimPoint(const glm::vec3& at, bool fastEnough) {
    const glm::vec3 goal = fastEnough ? lookPast(at) : targetPosition;
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    if (physics == nullptr) return goal;
    const BikeControl* bike = carDriver.get();
    const engine::RigidBody* self = bike != nullptr ? bike->getRigiBody() : nullptr;
    lane_ = RoadDodge::pickLane(*physics, self, at, goal, lane_);
    return RoadDodge::shifted(at, goal, lane_);
}

glm::vec3 CarDriverAIRoadRace::lookPast(const glm::vec3& at) const {
    const engine::GameObject* next = point(indexPointTarget + 1);
    if (next == nullptr) return targetPosition;
    const glm::vec3 after = next->transform().position();
    const float gap = glm::distance(targetPosition, after);
    if (gap < 1e-3f) return targetPosition;
    // Slid from the point toward the next one as the bot nears it, so that the goal reaches
    // the next point just when the advance at `kAimDistance` makes it the target.
    const float slide = std::clamp((kAimDistance + gap - glm::distance(at, targetPosition)) / gap, 0.0f, 1.0f);
    return glm::mix(targetPosition, after, slide);
}

bool CarDriverAIRoadRace::pastTargetLine(const glm::vec3& at) const {
    const engine::GameObject* current = point(indexPointTarget);
    const engine::GameObject* next = point(indexPointTarget + 1);
    if (current == nullptr || next == nullptr) return false;
    const glm::vec3 origin = current->transform().position();
    glm::vec3 along = next->transform().position() - origin;
    glm::vec3 beyond = at - origin;
    along.y = 0.0f;
    beyond.y = 0.0f;
    return glm::dot(beyond, along) > 0.0f;
}

engine::GameObject* CarDriverAIRoadRace::point(int index) const {
    if (pointTargets == nullptr || index < 0 || index >= static_cast<int>(pointTargets->size())) return nullptr;
    return (*pointTargets)[static_cast<std::size_t>(index)].get();
}

void CarDriverAIRoadRace::target(int index) {
    if (const engine::GameObject* goal = point(index)) {
        SetTargetPosition(goal->transform().position());
    } else {
        engine::logInfo("ERROR INDEX ", index);
    }
}

void CarDriverAIRoadRace::SetTargetPosition(const glm::vec3& target) {
    targetPosition = target;
    const int next = indexPointTarget + 1;
    if (next >= jumlahPoint) return;
    if (const engine::GameObject* after = point(next)) {
        NexttargetPosition = after->transform().position();
    } else {
        engine::logInfo("ERROR INDEX ", next);
    }
}

glm::quat CarDriverAIRoadRace::uprightHeading(const glm::vec3& forward) {
    const glm::vec2 flat{forward.x, forward.z};
    if (glm::dot(flat, flat) < 1e-8f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(std::atan2(flat.x, flat.y), glm::vec3(0.0f, 1.0f, 0.0f));
}

void CarDriverAIRoadRace::placeAt(const engine::GameObject& object, bool takeRotation) {
    const glm::vec3 position = object.transform().position();
    // Keeping its own heading keeps only that: a bot put back on its wheels, not on its back
    // or its side as it lay when it stuck.
    const glm::quat rotation = takeRotation ? object.transform().rotation() : uprightHeading(transform().forward());
    ++respawns;
    BikeControl* bike = carDriver.get();
    engine::RigidBody* body = bike != nullptr ? bike->getRigiBody() : nullptr;
    if (body == nullptr) body = getComponent<engine::RigidBody>();
    if (body != nullptr) {
        body->setPosition(position);
        body->setRotation(rotation);
    } else {
        transform().setPositionAndRotation(position, rotation);
    }
}

void CarDriverAIRoadRace::respawnAfterCrash(int iPoint) {
    engine::logInfo("AI respawnAfterCrash point ke ", iPoint);
    const engine::GameObject* from = point(iPoint - 1);
    if (from == nullptr) {
        engine::logInfo("AI ERROR SPAWN");
        return;
    }
    placeAt(*from, true);
    indexPointTarget = iPoint;
    target(iPoint);
}

void CarDriverAIRoadRace::respawn() {
    BikeControl* bike = carDriver.get();
    if (bike == nullptr || bike->meFinish) return;
    const int count = bike->GetLastPositionPoint();
    if (count <= 0) {
        restart();
        return;
    }
    // A count past the table's end means the bot passed the last checkpoint: its row holds.
    const RecoveryPoint& row = kRecoveryPoints[static_cast<std::size_t>(std::min<int>(count, kRecoveryPoints.size()) - 1)];
    const engine::GameObject* at = point(row.point);
    if (at == nullptr || point(row.point + 1) == nullptr) {
        restart();
        return;
    }
    engine::logInfo(row.log);
    placeAt(*at, row.takeRotation);
    indexPointTarget = row.point + 1;
    target(indexPointTarget);
}

void CarDriverAIRoadRace::restart() {
    engine::logInfo("AI RESTART");
    const engine::GameObject* start = point(0);
    if (start == nullptr) {
        engine::logInfo("AI ERROR SPAWN");
        return;
    }
    placeAt(*start, false);
    indexPointTarget = 1;
    target(indexPointTarget);
}

void CarDriverAIRoadRace::checkStatus() {
    const BikeControl* bike = carDriver.get();
    if (bike == nullptr || bike->meFinish || !bike->gameOn || bike->crash) return;
    if (bike->speed < kStuckSpeed) {
        engine::logInfo("respawn");
        respawn();
    }
}

}  // namespace game
