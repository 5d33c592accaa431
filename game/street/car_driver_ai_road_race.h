// The street race's bot steering. A bot's `BikeControl` gives full throttle and shifts by
// itself once the lights are through; this component on the same motorcycle steers it along
// the road's chain of target points (`targetsRoadRace`): it turns `steerAmount` toward the
// current point, moves on to the next one when it passes near it fast enough, and puts the
// motorcycle back on the road after a crash or when it stands still. It never brakes and
// never touches the throttle.
//
// A bot moves on to the next point when it comes within 15 (but not within 5) of its point
// faster than 30, or, faster than 30, once it is past the point's line across the road: a
// bot that swept by wide would otherwise circle its point. A slow bot keeps its point and
// turns back to it.
//
// The bot's passed-checkpoint count (`BikeControl::last_point_target`, raised by the rider's
// ray on each "checkpoint") chooses where a stuck bot is put back:
//   count 1 -> point 1, 2 -> point 9, 3 -> point 24, 4 and more -> point 41, 0 -> point 0,
// and the bot then targets the point after it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/street/targets_road_race.h"

namespace game {

class BikeControl;
class sensor;

class CarDriverAIRoadRace : public engine::Component {
public:
    // Steering and target advance.
    static constexpr float kAimDistance = 15.0f;      // farther than this: turn toward the point
    static constexpr float kTooCloseToAdvance = 5.0f; // within this: nothing advances
    static constexpr float kAdvanceSpeed = 30.0f;     // in the unit of `BikeControl::speed`
    static constexpr float kDeadBandStyle1 = 3.0f;    // degrees
    // Ours: the style's full lock is held in proportion below this many degrees off the point,
    // so a bot near its line steers gently instead of swinging from lock to lock.
    static constexpr float kFullLockAngle = 10.0f;
    // Ours: seconds of the angle's swing added to it before the hold, so a bot swinging onto
    // its line lets go early instead of overshooting.
    static constexpr float kSwingLead = 0.3f;
    // Ours: a bot lifts off the throttle while it is faster than the bends just ahead allow:
    // the speed at which the road's turn between two points of the chain takes this much
    // sideways pull (m/s²), for the points from its target to `kBendPointsAhead` past it.
    static constexpr float kBendGrip = 8.0f;
    static constexpr int kBendPointsAhead = 3;
    static constexpr float kStuckSpeed = 5.0f;
    static constexpr float kCheckInterval = 15.0f;    // seconds between stuck checks
    static constexpr int jumlahPoint = targetsRoadRace::jumlahPoint;
    static constexpr int kLastTarget = jumlahPoint - 1;

    // Where a stuck bot goes back to, by its passed-checkpoint count (index = count - 1); a
    // count above the table uses its last row.
    struct RecoveryPoint {
        int point;
        bool takeRotation;
        const char* log;
    };
    static constexpr std::array<RecoveryPoint, 4> kRecoveryPoints{{
        {1, true, "AI RESPAWN 1"},
        {9, true, "AI RESPAWN 2"},
        {24, true, "AI RESPAWN 3"},
        {41, false, "AI RESPAWN 4"},
    }};

    std::string RaceType = "road";  // descriptive only
    int styleSteer = 0;             // 0: always one way or the other; 1: a dead band of 3 degrees
    engine::ObjectHandle targetPositionTranform;      // not steered by
    engine::ObjectHandle NexttargetPositionTranform;  // never set
    std::vector<engine::ObjectHandle>* pointTargets = nullptr;  // the chain's own slots
    int indexPointTarget = 0;
    int checkpoint = 0;                      // not read
    engine::Handle<sensor> Sensor;           // looked up, not consulted
    engine::Handle<BikeControl> carDriver;
    glm::vec3 targetPosition{0.0f};
    glm::vec3 NexttargetPosition{0.0f};
    float angleToDirDebug = 0.0f;
    float sterrAmountDebug = 0.0f;
    // Ours: how often the bot was put back on the road (after a crash, stuck, or at the start).
    int respawns = 0;

    void onCreate() override;
    // Takes the chain, draws `styleSteer`, targets point `indexPointTarget` and starts the
    // stuck check at once and every 15 s.
    void onStart() override;
    // Steers once the race is on; puts a bot that has just been set upright after a crash
    // back on the road (`respawnAfterCrash`).
    void onUpdate() override;

    // Sets the target; the point after the current one becomes `NexttargetPosition` ("ERROR
    // INDEX <i>" when it cannot be read).
    void SetTargetPosition(const glm::vec3& target);
    int GetIndexPointTarget() const { return indexPointTarget; }
    // Puts the motorcycle at point iPoint - 1 (position and rotation) and targets point
    // iPoint; "AI ERROR SPAWN" and no move when point iPoint - 1 cannot be read.
    void respawnAfterCrash(int iPoint);
    // The stuck bot's recovery by its checkpoint count (table above).
    void respawn();
    // The steering value for a signed angle in degrees (positive: the target is to the
    // right), held to the steering limit. The second angle is not used.
    float steerTurnAmount(float angleToDir, float angleToDirNext = 0.0f) const;

    // The style's steering intent held in proportion to the lead angle (the angle plus its
    // swing) near the line: full lock at `kFullLockAngle` and beyond, less inside it, none on
    // it or when the lead lies on the other side of the intent.
    static float holdNearLine(float intent, float leadAngle);

    // The signed angle in degrees about the world up axis from `forward` to `toTarget`
    // (positive to the right; straight behind is +180).
    static float signedAngleAboutUp(const glm::vec3& forward, const glm::vec3& toTarget);
    // Upright, turned about the up axis to `forward`'s heading (no turn when it points
    // straight up or down).
    static glm::quat uprightHeading(const glm::vec3& forward);

private:
    void restart();
    void checkStatus();
    void steerStep(BikeControl& bike);
    // The point's object, or null when the slot does not exist or is empty.
    engine::GameObject* point(int index) const;
    // Moves the motorcycle (its rigid body when it has one) to `object`'s position, and to
    // its rotation when asked, else upright on its own heading; the velocity stays.
    void placeAt(const engine::GameObject& object, bool takeRotation);
    void target(int index);
    void advance();  // on to the next point
    // Whether `at` lies beyond the current point, across the road: on the far side of the
    // line through it square to the way to the next point.
    bool pastTargetLine(const glm::vec3& at) const;
    // Ours: where to steer for the current point: for a bot fast enough to move on, slid
    // along the chain (`lookPast`), then moved to the clearest lane of the road ahead
    // (`RoadDodge`): a body on the bot's way is passed, not run into.
    glm::vec3 aimPoint(const glm::vec3& at, bool fastEnough);
    // Ours: the point slid toward the next one by as much as the bot is nearer to it than
    // the advance distance plus the gap between them, so the bot looks about that far down
    // the chain all the time: it turns into a bend before it reaches the bend's first point
    // instead of riding at each point and turning late. A slower bot, which keeps its point,
    // steers for the point itself.
    glm::vec3 lookPast(const glm::vec3& at) const;
    // Ours: the speed (m/s) the tightest bend of the chain from the target point to
    // `kBendPointsAhead` past it allows: sqrt(kBendGrip × its radius), the radius from the
    // turn at a point between the ways in and out of it. Unbounded on a straight.
    float bendSpeed() const;
    float lane_ = 0.0f;       // metres across from the point, + right
    bool wasCrashed_ = false;
    bool aimed_ = false;      // `lastAngle_` is from the frame before
    float lastAngle_ = 0.0f;
    bool inFrontLogged_ = false;  // "Di muka target" said for this approach
};

}  // namespace game
