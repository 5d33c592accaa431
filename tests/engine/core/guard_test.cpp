// The guard around every callback and routine step: a failure is logged with the component's
// and the hook's names, and the frame goes on.
#include <stdexcept>

#include "engine/core/routine.h"
#include "tests/engine/core/core_test_support.h"

namespace coretest {
namespace {

using engine::GameObject;
using engine::ObjectHandle;
using engine::Routine;

// Makes hooks, routines and delayed calls throw, and checks that each failure ends up in the
// captured log while the rest of the frame runs. Small components count how far they got, so a
// test can tell a hook that was skipped from one that stopped halfway. Components and routines
// that do not fail run beside the failing ones to show that the world went on. A hook that throws
// is called again next frame, while a routine that throws is over.
class Gearbox : public engine::Component {
public:
    void onUpdate() override {
        // Counted before the throw, so each frame's message carries its own number and the log
        // shows which call failed.
        ++updates;
        throw std::runtime_error("gear " + std::to_string(updates) + " missing");
    }
    void onLateUpdate() override { ++lateUpdates; }
    int updates = 0;
    int lateUpdates = 0;
};

class Counter : public engine::Component {
public:
    void onUpdate() override { ++updates; }
    int updates = 0;
};

// The counters stand on either side of the read through the handle: attempts running ahead of
// reads means that the hook was cut off at that read.
class Follower : public engine::Component {
public:
    void onUpdate() override {
        ++attempts;
        position = target->transform().position();  // throws once the target is gone
        ++reads;
    }
    ObjectHandle target;
    glm::vec3 position{0.0f};
    int attempts = 0;
    int reads = 0;
};

class GuardTest : public WorldTest {
protected:
    // As a member of the derived fixture it starts after the world is built and ends before the
    // world is destroyed, so hooks called by the world's end are not captured.
    LogCapture log;
};

TEST_F(GuardTest, ThrowingOnUpdateIsLoggedAndTheFrameGoesOn) {
    GameObject& bike = world.createObject("Bike");
    Gearbox& gearbox = bike.addComponent<Gearbox>();
    // Created after the bike, so its onUpdate comes after the throwing one in the same pass.
    Counter& after = world.createObject("Other").addComponent<Counter>();

    world.runFrame(kFrame);
    EXPECT_TRUE(log.lineWith({"Gearbox", "onUpdate", "Bike", "gear 1 missing"}));
    EXPECT_EQ(after.updates, 1) << "the next component's onUpdate ran in the same frame";
    EXPECT_EQ(gearbox.lateUpdates, 1) << "its own later hooks still run";

    world.runFrame(kFrame);
    EXPECT_EQ(gearbox.updates, 2) << "it runs again next frame";
    EXPECT_TRUE(log.contains("gear 2 missing"));
    EXPECT_EQ(after.updates, 2);
}

// Covers a thrown value that is no std::exception and has no message, logged as an unknown
// failure, and one whose text is logged. The first line is checked before a frame runs because
// addComponent calls onCreate itself. A failed onCreate does not keep onStart from being called.
TEST_F(GuardTest, FailureOfAnyKindInAnyHookIsCaught) {
    struct Odd : engine::Component {
        void onCreate() override { throw 42; }
        void onStart() override { throw std::logic_error("no start"); }
    };
    world.createObject("Odd").addComponent<Odd>();
    EXPECT_TRUE(log.lineWith({"Odd", "onCreate", "unknown failure"}));
    world.runFrame(kFrame);
    EXPECT_TRUE(log.lineWith({"Odd", "onStart", "no start"}));
}

TEST_F(GuardTest, EmptyHandleUsedInOnUpdateIsCaughtAndLogged) {
    GameObject& leader = world.createObject("Leader");
    leader.transform().setPosition({3, 0, 0});
    Follower& follower = world.createObject("Follower").addComponent<Follower>();
    Counter& after = world.createObject("Other").addComponent<Counter>();
    follower.target = leader;
    world.runFrame(kFrame);
    EXPECT_EQ(follower.position, glm::vec3(3, 0, 0));

    world.destroy(ObjectHandle(leader));
    world.runFrame(kFrame);
    EXPECT_EQ(follower.attempts, 2);
    EXPECT_EQ(follower.reads, 1) << "stopped at the empty handle";
    EXPECT_TRUE(log.lineWith({"Follower", "onUpdate", "empty handle"}));
    EXPECT_EQ(after.updates, 2);
}

// Throws in the same resume that raises progress to `frames`. With 0 it throws before its first
// wait.
Routine failingAfter(int frames, int* progress) {
    for (int i = 0; i < frames; ++i) {
        co_await engine::nextFrame();
        ++*progress;
    }
    throw std::runtime_error("fuel line cut");
}

Routine steady(int* progress) {
    for (;;) {
        co_await engine::nextFrame();
        ++*progress;
    }
}

// The failing routine resumes in frames 1 and 2 and throws in the second, while the steady one
// resumes in all five and is the one left alive.
TEST_F(GuardTest, ThrowingRoutineIsLoggedAndEndsWhileOthersGoOn) {
    Host& host = world.createObject("Tank").addComponent<Host>();
    int failing = 0;
    int healthy = 0;
    const auto failingId = host.startRoutine("Refuel", failingAfter(2, &failing));
    host.startRoutine("Idle", steady(&healthy));
    runFrames(5);
    EXPECT_TRUE(log.lineWith({"Host", "Refuel", "Tank", "fuel line cut"}));
    EXPECT_EQ(failing, 2);
    EXPECT_FALSE(world.scheduler().isRunning(failingId));
    EXPECT_EQ(healthy, 5);
    EXPECT_EQ(world.scheduler().liveRoutines(), 1u);
}

TEST_F(GuardTest, RoutineThrowingBeforeItsFirstWaitEndsAtOnce) {
    Host& host = world.createObject("Tank").addComponent<Host>();
    int progress = 0;
    // startRoutine runs the body up to its first wait, so the throw happens inside this call,
    // which still returns an id.
    const auto id = host.startRoutine("Ignite", failingAfter(0, &progress));
    EXPECT_TRUE(log.lineWith({"Ignite", "fuel line cut"}));
    EXPECT_FALSE(world.scheduler().isRunning(id));
    runFrames(2);
    EXPECT_EQ(world.scheduler().liveRoutines(), 0u);
}

TEST_F(GuardTest, ThrowingChildEndsItsWholeRoutine) {
    Host& host = world.createObject("Tank").addComponent<Host>();
    int childProgress = 0;
    bool parentResumed = false;
    // The pointers are passed as parameters because a coroutine copies those into its own frame,
    // whereas captures would stay in the lambda object.
    auto parentRoutine = [](int* progress, bool* resumed) -> Routine {
        co_await failingAfter(1, progress);
        *resumed = true;
    };
    host.startRoutine("Outer", parentRoutine(&childProgress, &parentResumed));
    runFrames(3);
    EXPECT_EQ(childProgress, 1);
    EXPECT_FALSE(parentResumed);
    EXPECT_TRUE(log.lineWith({"Outer", "fuel line cut"}));
    EXPECT_EQ(world.scheduler().liveRoutines(), 0u);
}

// Both calls are due in the same frame, so the second one running shows that the first one's
// failure did not end the delayed-call stage.
TEST_F(GuardTest, ThrowingDelayedCallIsLoggedUnderItsName) {
    Host& host = world.createObject("Horn").addComponent<Host>();
    int after = 0;
    host.invoke("Honk", 0.0f, [] { throw std::runtime_error("no horn"); });
    host.invoke("Later", 0.0f, [&] { ++after; });
    world.runFrame(kFrame);
    EXPECT_TRUE(log.lineWith({"Host", "Honk", "no horn"}));
    EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace coretest
