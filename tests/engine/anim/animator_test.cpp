// The animator: parameters, transitions on conditions, play by name, behaviours, the enabled
// switch, and IK goals with their weights; the rider's states following their parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/rider_pose.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

using engine::Animator;
using engine::Condition;
using engine::IKGoal;
using engine::ParameterType;
using engine::Pose;
using Mode = engine::Condition::Mode;

// A pose whose left hand sits at x = `marker`, so a test can tell states apart.
engine::PoseFunction marked(float marker) {
    // The marker is captured by value, since the function outlives this call. Animator and time
    // are ignored, so the pose depends on the state alone, and every limb but the left hand keeps
    // its default place.
    return [marker](const Animator&, float) {
        Pose pose;
        pose.limb(IKGoal::LeftHand).position = {marker, 1.0f, 0.0f};
        return pose;
    };
}

// The order of the members matters: the rider is created in the world and the animator is added to
// the rider, so each must be declared after the one it uses. The constructor body runs last and
// can add states at once. Idle goes in first, which makes it the default state.
class AnimatorWorld : public ::testing::Test {
protected:
    AnimatorWorld() {
        animator.addState("Idle", marked(1.0f));
        animator.addState("Run", marked(2.0f));
        // Half a second long and not looping, which gives the exit time test a state with an end.
        // The other two take the default length and looping.
        animator.addState("Jump", marked(3.0f), 0.5f, false);
    }
    void frames(int count) {
        // One frame is 0.025 s, so 20 frames make half a second.
        for (int i = 0; i < count; ++i) world.runFrame(1.0 / 40.0);
    }
    engine::World world;
    engine::GameObject& rider = world.createObject("Rider");
    Animator& animator = rider.addComponent<Animator>();
};

TEST_F(AnimatorWorld, ParametersKeepTheirTypes) {
    animator.addParameter("Speed", ParameterType::Float, 1.5f);
    animator.addParameter("Gear", ParameterType::Int);
    animator.addParameter("Grounded", ParameterType::Bool);
    animator.addParameter("Crash", ParameterType::Trigger);
    EXPECT_FLOAT_EQ(animator.getFloat("Speed"), 1.5f);
    animator.setInteger("Gear", 3);
    animator.setBool("Grounded", true);
    animator.setTrigger("Crash");
    EXPECT_EQ(animator.getInteger("Gear"), 3);
    EXPECT_TRUE(animator.getBool("Grounded"));
    // A trigger is read through getBool: true while it waits, false once it is reset or a
    // transition has used it.
    EXPECT_TRUE(animator.getBool("Crash"));
    animator.resetTrigger("Crash");
    EXPECT_FALSE(animator.getBool("Crash"));

    // The capture must begin before the wrong calls, because the messages they log are what is
    // checked below.
    engine::Log::instance().startCapture();
    animator.setFloat("Gear", 2.0f);  // wrong type: ignored
    EXPECT_EQ(animator.getInteger("Gear"), 3);
    // An unknown name reads as zero and logs a message; the caller gets no other sign of the
    // mistake.
    EXPECT_EQ(animator.getFloat("Nope"), 0.0f);
    EXPECT_TRUE(engine::Log::instance().capturedContains("parameter 'Gear' is a int, not a float"));
    EXPECT_TRUE(engine::Log::instance().capturedContains("no parameter 'Nope'"));
    engine::Log::instance().stopCapture();
}

TEST_F(AnimatorWorld, TransitionsTakeTheirConditions) {
    struct Case {
        const char* why;
        ParameterType type;
        Mode mode;
        float threshold;
        float value;
        bool taken;
    };
    const Case cases[] = {
        {"greater, above", ParameterType::Float, Mode::Greater, 0.5f, 0.6f, true},
        {"greater, equal is not above", ParameterType::Float, Mode::Greater, 0.5f, 0.5f, false},
        {"less, below", ParameterType::Float, Mode::Less, 0.5f, 0.4f, true},
        {"less, above", ParameterType::Float, Mode::Less, 0.5f, 0.6f, false},
        {"equals", ParameterType::Int, Mode::Equals, 2.0f, 2.0f, true},
        {"equals, other", ParameterType::Int, Mode::Equals, 2.0f, 3.0f, false},
        {"not equal", ParameterType::Int, Mode::NotEqual, 2.0f, 3.0f, true},
        {"if, true", ParameterType::Bool, Mode::If, 0.0f, 1.0f, true},
        {"if, false", ParameterType::Bool, Mode::If, 0.0f, 0.0f, false},
        {"if not, false", ParameterType::Bool, Mode::IfNot, 0.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        // Each case builds its own world. On the fixture's animator the parameter and transition
        // of earlier cases would still be there and could move the state.
        engine::World w;
        auto& a = w.createObject("A").addComponent<Animator>();
        a.addState("Idle", marked(1.0f));
        a.addState("Run", marked(2.0f));
        // The starting value is a float whatever the type: 1.0 is true for a Bool, and 2.0 is the
        // whole number 2 for an Int. It is in place before the first frame, so no setter is
        // needed.
        a.addParameter("P", c.type, c.value);
        // The fields are the state to leave, the state to enter, the conditions, and the exit
        // time. At -1 the transition waits for no exit time and may be taken on the first frame.
        a.addTransition({"Idle", "Run", {{"P", c.mode, c.threshold}}, -1.0f});
        w.runFrame(1.0 / 40.0);
        EXPECT_EQ(a.currentState(), c.taken ? "Run" : "Idle") << c.why;
        // The pose is checked after the same single frame, so the new state must already have
        // drawn it: x is 2 when Run was entered, not Idle's 1 from before the change.
        EXPECT_FLOAT_EQ(a.pose().limb(IKGoal::LeftHand).position.x, c.taken ? 2.0f : 1.0f) << c.why;
    }
}

TEST_F(AnimatorWorld, AllConditionsMustHoldAndOnlyFromTheRightState) {
    animator.addParameter("Speed", ParameterType::Float);
    animator.addParameter("Grounded", ParameterType::Bool);
    animator.addTransition({"Idle", "Run", {{"Speed", Mode::Greater, 1.0f}, {"Grounded", Mode::If, 0.0f}}, -1.0f});
    animator.addTransition({"Jump", "Idle", {{"Grounded", Mode::If, 0.0f}}, -1.0f});
    animator.setFloat("Speed", 5.0f);
    frames(1);
    EXPECT_EQ(animator.currentState(), "Idle");  // not grounded
    animator.play("Jump");
    // Both transitions could now follow one another, as Speed is 5 and Grounded is true. The first
    // frame may only go from Jump to Idle, and Run has to wait for the second.
    animator.setBool("Grounded", true);
    frames(1);
    EXPECT_EQ(animator.currentState(), "Idle");  // Jump → Idle; one transition a frame
    frames(1);
    EXPECT_EQ(animator.currentState(), "Run");
}

TEST_F(AnimatorWorld, TriggersAreConsumedAndAnyStateDoesNotReenter) {
    animator.addParameter("Crash", ParameterType::Trigger);
    // An empty source name means the transition can start from any state.
    animator.addTransition({"", "Jump", {{"Crash", Mode::If, 0.0f}}, -1.0f});
    animator.setTrigger("Crash");
    frames(1);
    EXPECT_EQ(animator.currentState(), "Jump");
    EXPECT_FALSE(animator.getBool("Crash"));  // used up
    // Kept to tell staying from restarting. Another frame of the 0.5 s Jump adds about 0.05, while
    // entering it again would take the time back to its start.
    const float time = animator.normalizedTime();
    animator.setTrigger("Crash");
    frames(1);
    EXPECT_GT(animator.normalizedTime(), time);  // still Jump, not restarted
    EXPECT_TRUE(animator.getBool("Crash"));      // nothing took it: it waits
}

TEST_F(AnimatorWorld, ExitTimeWaitsForTheStateToPlay) {
    animator.play("Jump");  // 0.5 s, once
    // With no conditions, the exit time alone decides: 1.0 is one full play of the state, 0.5 s or
    // 20 frames. The test looks at 19 and then at 21 frames, so rounding on the exact frame does
    // not matter.
    animator.addTransition({"Jump", "Idle", {}, 1.0f});
    frames(19);  // 0.475 s
    EXPECT_EQ(animator.currentState(), "Jump");
    frames(2);
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(AnimatorWorld, PlayByNameAndUnknownNames) {
    frames(1);
    EXPECT_EQ(animator.currentState(), "Idle");  // the first state is the default
    // The change happens inside the call, with no frame in between, and the state's time starts at
    // zero.
    animator.play("Run");
    EXPECT_EQ(animator.currentState(), "Run");
    EXPECT_EQ(animator.normalizedTime(), 0.0f);
    engine::Log::instance().startCapture();
    animator.play("Fly");
    EXPECT_EQ(animator.currentState(), "Run");
    EXPECT_TRUE(engine::Log::instance().capturedContains("no state 'Fly'"));
    engine::Log::instance().stopCapture();
}

TEST_F(AnimatorWorld, BehavioursHearEnterAndExit) {
    // Both recorders write to one list owned by the test, so the order between states can be seen,
    // not just the order within one. The state name arrives as a view and is copied into a string
    // to be kept.
    struct Recorder : engine::StateBehaviour {
        explicit Recorder(std::vector<std::string>& out) : events(out) {}
        void onStateEnter(Animator&, std::string_view state) override { events.push_back(std::string(state) + ".enter"); }
        void onStateExit(Animator&, std::string_view state) override { events.push_back(std::string(state) + ".exit"); }
        std::vector<std::string>& events;
    };
    std::vector<std::string> events;
    animator.addBehaviour<Recorder>("Idle", events);
    animator.addBehaviour<Recorder>("Run", events);
    animator.addParameter("Go", ParameterType::Trigger);
    animator.addTransition({"Idle", "Run", {{"Go", Mode::If, 0.0f}}, -1.0f});
    // The default state is entered on the first frame, which gives the first event. The trigger is
    // set only afterwards, so that entering Idle and leaving it fall in separate frames.
    frames(1);
    animator.setTrigger("Go");
    frames(1);
    // No frame runs after this, so Run's exit has to be reported by play itself.
    animator.play("Jump");  // no behaviour on Jump
    EXPECT_EQ(events, (std::vector<std::string>{"Idle.enter", "Idle.exit", "Run.enter", "Run.exit"}));
}

TEST_F(AnimatorWorld, ADisabledAnimatorHoldsItsPoseAndState) {
    animator.addParameter("Speed", ParameterType::Float);
    animator.addTransition({"Idle", "Run", {{"Speed", Mode::Greater, 1.0f}}, -1.0f});
    frames(2);
    const float time = animator.normalizedTime();
    animator.setEnabled(false);
    // Setting a parameter still works while the animator is off. The value waits, and the first
    // frame after switching on takes the transition.
    animator.setFloat("Speed", 5.0f);
    frames(5);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_EQ(animator.normalizedTime(), time);
    animator.setEnabled(true);
    frames(1);
    EXPECT_EQ(animator.currentState(), "Run");
}

// Sets the right foot's goal in the IK pass, as a bike's foot-peg script would.
class PegReacher : public engine::Component {
public:
    glm::vec3 target{0.5f, 0.2f, 0.3f};
    float weight = 1.0f;
    std::vector<int> layers;
    // Goal and weight are set again on every pass, so a test can change the fields between frames
    // and see the effect on the next one. The layer is noted before the animator is looked up, so
    // the list counts every call.
    void onAnimatorIK(int layer) override {
        layers.push_back(layer);
        auto* animator = getComponent<Animator>();
        if (animator == nullptr) return;
        animator->setIKPosition(IKGoal::RightFoot, target);
        animator->setIKPositionWeight(IKGoal::RightFoot, weight);
    }
};

TEST_F(AnimatorWorld, GoalWeightsBlendTheLimbEndTowardTheGoal) {
    struct Case {
        float weight;
        glm::vec3 expected;
        const char* why;
    };
    // The animated right foot is at the origin; the goal at (0.5, 0.2, 0.3).
    const Case cases[] = {
        {1.0f, {0.5f, 0.2f, 0.3f}, "weight 1: exactly on the goal"},
        {0.0f, {0.0f, 0.0f, 0.0f}, "weight 0: the animated pose"},
        {0.5f, {0.25f, 0.1f, 0.15f}, "half way"},
        {2.0f, {0.5f, 0.2f, 0.3f}, "clamped to 1"},
    };
    auto& reacher = rider.addComponent<PegReacher>();
    // One reacher goes through all the weights in turn. Weight 0 straight after weight 1 shows
    // that nothing of the earlier goal stays in the limb, and at 0.5 the blend starts from the
    // animated origin: 0.5 × 0.5 = 0.25 in x.
    for (const Case& c : cases) {
        reacher.weight = c.weight;
        frames(1);
        const glm::vec3 foot = animator.pose().limb(IKGoal::RightFoot).position;
        EXPECT_NEAR(foot.x, c.expected.x, 1e-5f) << c.why;
        EXPECT_NEAR(foot.y, c.expected.y, 1e-5f) << c.why;
        EXPECT_NEAR(foot.z, c.expected.z, 1e-5f) << c.why;
        // The animated pose is kept apart from the final one. If the goal were written into it,
        // the next frame's blend would start from the moved foot.
        EXPECT_EQ(animator.animatedPose().limb(IKGoal::RightFoot).position, glm::vec3(0.0f)) << c.why;
        // The other limbs are untouched.
        EXPECT_EQ(animator.pose().limb(IKGoal::LeftHand).position, glm::vec3(1.0f, 1.0f, 0.0f)) << c.why;
    }
    EXPECT_EQ(reacher.layers, (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(AnimatorWorld, GoalsAreInWorldSpace) {
    rider.transform().setPosition({10.0f, 0.0f, 5.0f});
    rider.transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // facing +x
    auto& reacher = rider.addComponent<PegReacher>();
    // The goal is built from a local point, so the expected pose is that same point. A goal
    // wrongly taken as local would put the foot about 10 units away in x.
    reacher.target = rider.transform().transformPoint({0.3f, 0.4f, 0.5f});
    frames(1);
    const glm::vec3 local = animator.pose().limb(IKGoal::RightFoot).position;
    EXPECT_NEAR(local.x, 0.3f, 1e-4f);
    EXPECT_NEAR(local.y, 0.4f, 1e-4f);
    EXPECT_NEAR(local.z, 0.5f, 1e-4f);
    // Goes the other way, from the local pose back to the world, and must land on the goal that
    // was set.
    const glm::vec3 inWorld = animator.limbWorldPosition(IKGoal::RightFoot);
    EXPECT_NEAR(glm::length(inWorld - reacher.target), 0.0f, 1e-4f);
}

TEST_F(AnimatorWorld, RotationWeightIsSeparateFromPosition) {
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // Set from outside the IK pass and only once. The second half changes nothing but the weight,
    // so the goal must last from frame to frame.
    animator.setIKRotation(IKGoal::LeftHand, turned);
    animator.setIKRotationWeight(IKGoal::LeftHand, 1.0f);
    frames(1);
    // The dot product of two unit quaternions is 1 when they are the same rotation.
    EXPECT_NEAR(glm::dot(animator.pose().limb(IKGoal::LeftHand).rotation, turned), 1.0f, 1e-5f);
    EXPECT_EQ(animator.pose().limb(IKGoal::LeftHand).position, glm::vec3(1.0f, 1.0f, 0.0f));
    animator.setIKRotationWeight(IKGoal::LeftHand, 0.5f);
    frames(1);
    // The animated hand has no rotation, so half the weight gives half of the 90 degree turn.
    const float angle = glm::degrees(glm::angle(animator.pose().limb(IKGoal::LeftHand).rotation));
    EXPECT_NEAR(angle, 45.0f, 1e-2f);
}

class RiderStates : public ::testing::Test {
protected:
    // The animator member already exists when this body runs. The states and the parameters the
    // tests set, such as Speed, Tuck, Lean and Crash, come from this one call.
    RiderStates() { engine::addRiderStates(animator); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) world.runFrame(1.0 / 40.0);
    }
    engine::World world;
    Animator& animator = world.createObject("Rider").addComponent<Animator>();
    // Returns a reference to the animator's current pose, which later frames change. A test that
    // compares two moments must copy the first.
    const Pose& pose() { return animator.pose(); }
};

TEST_F(RiderStates, SpeedPutsTheFeetOnThePegsAndStoppingPutsThemDown) {
    frames(1);
    EXPECT_EQ(animator.currentState(), "Stand");
    EXPECT_FLOAT_EQ(pose().limb(IKGoal::LeftFoot).position.y, 0.0f);
    animator.setFloat("Speed", 3.0f);
    frames(1);
    EXPECT_EQ(animator.currentState(), "Ride");
    EXPECT_GT(pose().limb(IKGoal::LeftFoot).position.y, 0.25f);
    // Starting and stopping have different thresholds, so a speed hovering near one value does not
    // make the feet go up and down. Here 0.4 keeps riding and 0.1 puts them down.
    animator.setFloat("Speed", 0.4f);  // between the thresholds: stays riding
    frames(1);
    EXPECT_EQ(animator.currentState(), "Ride");
    animator.setFloat("Speed", 0.1f);
    frames(1);
    EXPECT_EQ(animator.currentState(), "Stand");
}

TEST_F(RiderStates, TuckAndLeanMoveTheBody) {
    animator.setFloat("Speed", 10.0f);
    frames(1);
    // A copy on purpose: a reference would follow the tuck and the lean, and each comparison would
    // be of a pose with itself.
    const Pose upright = pose();
    animator.setFloat("Tuck", 1.0f);
    frames(1);
    EXPECT_GT(pose().torsoPitch, upright.torsoPitch + 30.0f);
    EXPECT_LT(pose().limb(IKGoal::RightHand).position.y, upright.limb(IKGoal::RightHand).position.y - 0.09f);
    // The tuck is taken back first, so the lean is measured against the upright pose alone.
    animator.setFloat("Tuck", 0.0f);
    animator.setFloat("Lean", 1.0f);
    frames(1);
    EXPECT_GT(pose().torsoRoll, 20.0f);
    EXPECT_GT(pose().limb(IKGoal::LeftHand).position.x, upright.limb(IKGoal::LeftHand).position.x + 0.05f);
}

TEST_F(RiderStates, ACrashFromAnyStateAndGoalsStillApply) {
    animator.setFloat("Speed", 10.0f);
    frames(1);
    // The rider is in Ride by now, so the fall starts from a state other than the default one.
    animator.setTrigger("Crash");
    frames(1);
    EXPECT_EQ(animator.currentState(), "Fallen");
    EXPECT_GT(pose().torsoPitch, 80.0f);
    // A goal with weight 1 puts the hand exactly there, whatever the state.
    animator.setIKPosition(IKGoal::RightHand, {0.1f, 0.9f, 0.2f});
    // The rider stands at the world's origin without any turn, so the goal in world space can be
    // compared directly with the local pose.
    animator.setIKPositionWeight(IKGoal::RightHand, 1.0f);
    frames(1);
    EXPECT_NEAR(glm::length(pose().limb(IKGoal::RightHand).position - glm::vec3(0.1f, 0.9f, 0.2f)), 0.0f, 1e-5f);
}

}  // namespace
