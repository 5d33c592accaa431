// Routines (C++20 coroutines owned by a component) and delayed calls.
#include <functional>

#include "engine/core/routine.h"
#include "tests/engine/core/core_test_support.h"

namespace coretest {
namespace {

using engine::GameObject;
using engine::ObjectHandle;
using engine::Routine;
using engine::RoutineId;
using engine::WaitAwaiter;
using engine::World;

// Drives a `World` frame by frame and records on which frame suspended coroutines and delayed
// calls go on. Helper routines write through pointers into the test's own variables, so a flag or
// count shows whether a body ran again. One table covers the kinds of wait, started from outside
// or from `onUpdate`; another puts an end to the owner and expects no resumption. Further tests
// cover nesting, stopping, scene loads and time scale, and the delayed-call fixture builds on the
// routine one. Expected frames follow from steps of 0.025 s, and -1 marks "not yet" because 0 is a
// real frame count.
constexpr std::int64_t kNotYet = -1;

// Waits once, then notes the frame it resumed on.
Routine noteFrameAfter(WaitAwaiter wait, const World* world, std::int64_t* resumedOn) {
    // Parameters are moved or copied into the coroutine frame, so the awaiter survives the
    // caller's return. What the two pointers refer to must outlive the routine.
    co_await std::move(wait);
    *resumedOn = world->time().frameCount;
}

// Sets the flag after the wait; the flag staying false proves it never resumed.
Routine setAfter(WaitAwaiter wait, bool* flag) {
    co_await std::move(wait);
    *flag = true;
}

// Counts the frames it is resumed on.
Routine countFrames(int* count) {
    // The loop never ends by itself; the routine lasts until it is stopped or loses its owner.
    for (;;) {
        co_await engine::nextFrame();
        // Comes after the wait, so starting the routine leaves the count at 0.
        ++*count;
    }
}

struct WaitCase {
    const char* what;
    // A factory rather than a ready awaiter: the awaiter is moved from when used, while the row is
    // read through a const reference. The wait is thus made at the moment the routine starts.
    std::function<WaitAwaiter()> wait;
    std::int64_t startFrame;  // 0: before the first frame, from outside; else from onUpdate of that frame
    std::int64_t resumesOn;
    friend void PrintTo(const WaitCase& row, std::ostream* out) { *out << row.what; }
};

class RoutineWaitTest : public WorldTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesOnTheExpectedFrame) {
    const WaitCase& c = GetParam();
    std::int64_t resumedOn = kNotYet;
    auto& starter = world.createObject("Starter").addComponent<Scripted>();
    const auto start = [&](engine::Component& owner) {
        owner.startRoutine("wait", noteFrameAfter(c.wait(), &world, &resumedOn));
    };
    if (c.startFrame == 0) start(starter);
    starter.update = [&](Scripted& self) {
        // The frame test keeps the routine from being started again on later updates. With
        // startFrame 0 it never matches, since updates run from frame 1 on.
        if (self.world().time().frameCount == c.startFrame) start(self);
    };
    while (frame() < c.resumesOn - 1) world.runFrame(kFrame);
    // Stops one frame short to catch an early resumption. For the row that starts on frame 1 and
    // resumes on 5, frames 1 to 4 have run by now. When the expected frame is 1, none has run.
    EXPECT_EQ(resumedOn, kNotYet) << c.what << ": resumed too early, on frame " << resumedOn;
    world.runFrame(kFrame);
    EXPECT_EQ(resumedOn, c.resumesOn) << c.what;
}

// Seconds divide into 0.025 s frames: 0.3 s is 12 and 1 s is 40. Adding rounded steps may land
// just below the target, and a bare comparison would then slip to frame 13. A wait set in
// `onUpdate` counts from that frame, so 0.1 s set on frame 1 ends on frame 5. End of frame is the
// one wait here that is still met in the frame that set it.
INSTANTIATE_TEST_SUITE_P(
    Table, RoutineWaitTest,
    ::testing::Values(
        WaitCase{"next frame, from outside", [] { return engine::nextFrame(); }, 0, 1},
        WaitCase{"next frame, from onUpdate", [] { return engine::nextFrame(); }, 2, 3},
        WaitCase{"0.1 s from outside: four 0.025 s frames", [] { return engine::waitSeconds(0.1f); }, 0, 4},
        WaitCase{"0.1 s from onUpdate: the 4th frame after", [] { return engine::waitSeconds(0.1f); }, 1, 5},
        WaitCase{"0.3 s, not a whole number of float steps", [] { return engine::waitSeconds(0.3f); }, 0, 12},
        WaitCase{"1 s", [] { return engine::waitSeconds(1.0f); }, 0, 40},
        WaitCase{"0 s never resumes within the pass that set it", [] { return engine::waitSeconds(0.0f); }, 2, 3},
        WaitCase{"0.05 real seconds", [] { return engine::waitRealSeconds(0.05f); }, 0, 2},
        WaitCase{"end of frame, from outside", [] { return engine::endOfFrame(); }, 0, 1},
        WaitCase{"end of frame, from onUpdate: the same frame", [] { return engine::endOfFrame(); }, 2, 2},
        WaitCase{"next fixed step, from outside", [] { return engine::nextFixedStep(); }, 0, 1},
        WaitCase{"next fixed step, from onUpdate", [] { return engine::nextFixedStep(); }, 2, 3}),
    [](const auto& row) { return "Row" + std::to_string(row.index); });

class RoutineTest : public WorldTest {
protected:
    // Must stay ahead of `host`, whose initialiser uses it.
    GameObject& object = world.createObject("Owner");
    Host& host = object.addComponent<Host>();
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    // Takes its target as a parameter because parameters live in the coroutine frame. A capture
    // would stay in the lambda object, which would then have to outlive every suspension.
    auto body = [](Events* out) -> Routine {
        out->push_back("before");
        co_await engine::nextFrame();
        out->push_back("after");
    };
    const RoutineId id = host.startRoutine(body(&events));
    // No frame has run yet, so this line was written inside `startRoutine` itself.
    EXPECT_EQ(events, (Events{"before"}));
    EXPECT_TRUE(world.scheduler().isRunning(id));
    world.runFrame(kFrame);
    EXPECT_EQ(events, (Events{"before", "after"}));
    EXPECT_FALSE(world.scheduler().isRunning(id)) << "ended with its body";
}

TEST_F(RoutineTest, WaitUntilResumesOnTheFirstFrameTheConditionHolds) {
    bool green = false;
    int checks = 0;
    bool resumed = false;
    // The condition captures by reference, so it sees `green` change while the routine is
    // suspended.
    host.startRoutine(setAfter(engine::waitUntil([&] {
                                   ++checks;
                                   return green;
                               }),
                               &resumed));
    runFrames(3);
    EXPECT_FALSE(resumed);
    // Three checks in three frames also means that starting the routine does not check the
    // condition.
    EXPECT_EQ(checks, 3) << "checked once a frame";
    green = true;
    world.runFrame(kFrame);
    EXPECT_TRUE(resumed);
}

TEST_F(RoutineTest, WaitForAnAsyncOperationResumesWhenItIsDone) {
    // The wait knows nothing but `isDone`, so flipping a flag stands for the end of any operation.
    struct Request : engine::AsyncOperation {
        bool done = false;
        bool isDone() const override { return done; }
    };
    // Shared, because the test still needs to reach the request after handing it to the wait.
    auto request = std::make_shared<Request>();
    bool resumed = false;
    host.startRoutine(setAfter(engine::waitFor(request), &resumed));
    runFrames(2);
    EXPECT_FALSE(resumed);
    request->done = true;
    world.runFrame(kFrame);
    EXPECT_TRUE(resumed);
}

Routine child(Events* out, const World* world, int waits) {
    out->push_back("child start " + std::to_string(world->time().frameCount));
    // With `waits` at 0 the loop never suspends, yet the `co_await` in the body still makes this a
    // coroutine.
    for (int i = 0; i < waits; ++i) co_await engine::nextFrame();
    out->push_back("child end " + std::to_string(world->time().frameCount));
}

Routine parent(Events* out, const World* world, int childWaits) {
    out->push_back("parent start");
    // Starts the child and holds this body until the child has ended. The following line then runs
    // in the frame in which the child ends, without a further wait.
    co_await child(out, world, childWaits);
    out->push_back("parent after child " + std::to_string(world->time().frameCount));
    co_await engine::nextFrame();
    out->push_back("parent end " + std::to_string(world->time().frameCount));
}

TEST_F(RoutineTest, AwaitedChildRunsToItsEndFirst) {
    host.startRoutine(parent(&events, &world, 2));
    runFrames(4);
    // The child starts on frame 0 and waits twice, so it ends on frame 2 and the parent goes on in
    // that same frame. The parent's own wait then takes it to frame 3.
    EXPECT_EQ(events, (Events{"parent start", "child start 0", "child end 2", "parent after child 2", "parent end 3"}));
}

TEST_F(RoutineTest, ChildThatNeverWaitsLetsTheParentGoOnAtOnce) {
    host.startRoutine(parent(&events, &world, 0));
    // Checked before any frame: a child without waits lets the parent run on to its own
    // `nextFrame` inside `startRoutine`.
    EXPECT_EQ(events, (Events{"parent start", "child start 0", "child end 0", "parent after child 0"}));
    world.runFrame(kFrame);
    EXPECT_EQ(events.back(), "parent end 1");
}

TEST_F(RoutineTest, NestedTwoDeepUnwindsInOrder) {
    auto outer = [](Events* out, const World* w) -> Routine {
        co_await parent(out, w, 1);
        out->push_back("outer end " + std::to_string(w->time().frameCount));
    };
    host.startRoutine(outer(&events, &world));
    runFrames(3);
    // One wait in the innermost routine ends on frame 1, and the middle one's own wait ends on
    // frame 2. The outermost finishes in that same frame, as returning through a level costs no
    // extra frame.
    EXPECT_EQ(events, (Events{"parent start", "child start 0", "child end 1", "parent after child 1", "parent end 2",
                              "outer end 2"}));
}

// What happens to a routine's owner; the routine must never resume after it.
struct OwnerFate {
    const char* what;
    // Receives the world, the object and the component, so that a row can end the owner at
    // whichever level it needs.
    std::function<void(World&, GameObject&, Host&)> apply;
    friend void PrintTo(const OwnerFate& row, std::ostream* out) { *out << row.what; }
};

class RoutineOwnerTest : public WorldTest, public ::testing::WithParamInterface<OwnerFate> {};

TEST_P(RoutineOwnerTest, RoutineOfAGoneOrInactiveOwnerNeverResumes) {
    GameObject& object = world.createObject("Owner");
    Host& host = object.addComponent<Host>();
    bool resumedNextFrame = false;
    bool resumedLater = false;
    int framesCounted = 0;
    // Started in onUpdate of frame 1; the owner's fate comes in onLateUpdate of the same frame,
    // before any of them is due.
    auto& actor = world.createObject("Actor").addComponent<Scripted>();
    // The actor sits on an object of its own, so what happens to the owner does not stop these
    // callbacks.
    actor.update = [&](Scripted& self) {
        if (self.world().time().frameCount != 1) return;
        host.startRoutine(setAfter(engine::nextFrame(), &resumedNextFrame));
        host.startRoutine(setAfter(engine::waitSeconds(0.1f), &resumedLater));
        // Together the three would show a resumption on the next frame, after 0.1 s, or on any
        // frame in between.
        host.startRoutine(countFrames(&framesCounted));
    };
    actor.late = [&](Scripted& self) {
        if (self.world().time().frameCount == 1) GetParam().apply(self.world(), object, host);
    };
    runFrames(10);
    EXPECT_FALSE(resumedNextFrame) << GetParam().what;
    EXPECT_FALSE(resumedLater) << GetParam().what;
    EXPECT_EQ(framesCounted, 0) << GetParam().what;
    // The routines must be dropped and not merely held back, or they would stay in this count.
    EXPECT_EQ(world.scheduler().liveRoutines(), 0u) << GetParam().what;
}

// Deactivation ends a routine for good, so switching the object back on at once does not revive
// it. In the last row the object's own flag stays on and its parent alone makes it inactive.
INSTANTIATE_TEST_SUITE_P(
    Fates, RoutineOwnerTest,
    ::testing::Values(
        OwnerFate{"object destroyed", [](World& w, GameObject& o, Host&) { w.destroy(ObjectHandle(o)); }},
        OwnerFate{"component destroyed", [](World& w, GameObject&, Host& h) { w.destroy(h); }},
        OwnerFate{"object deactivated", [](World&, GameObject& o, Host&) { o.setActive(false); }},
        OwnerFate{"deactivated and at once reactivated",
                  [](World&, GameObject& o, Host&) {
                      o.setActive(false);
                      o.setActive(true);
                  }},
        OwnerFate{"parent deactivated",
                  [](World& w, GameObject& o, Host&) {
                      GameObject& holder = w.createObject("Holder");
                      o.transform().setParent(&holder.transform());
                      holder.setActive(false);
                  }}),
    [](const auto& row) { return "Fate" + std::to_string(row.index); });

TEST_F(RoutineTest, RoutineOfAKeptObjectWaitsAcrossASceneLoad) {
    world.registerScene(0, "Garage", [](World& w) { w.createObject("Mechanic").addComponent<Host>(); });
    world.registerScene(1, "Strip", [](World&) {});
    // Has to come before the first load, which would otherwise destroy the object and leave `host`
    // dangling.
    world.keepAcrossScenes(object);
    world.loadScene(0);
    std::int64_t keptResumedOn = kNotYet;
    bool sceneRoutineResumed = false;
    host.startRoutine(noteFrameAfter(engine::waitSeconds(0.1f), &world, &keptResumedOn));
    Host* mechanic = world.find("Mechanic")->getComponent<Host>();
    ASSERT_NE(mechanic, nullptr);
    // Same wait as the kept one, so the owner's survival is the one thing that differs.
    mechanic->startRoutine(setAfter(engine::waitSeconds(0.1f), &sceneRoutineResumed));
    runFrames(2);
    world.loadScene(1);
    runFrames(2);
    // 0.1 s is four frames: two before the load and two after it. The load neither restarts the
    // wait nor uses up any of it.
    EXPECT_EQ(keptResumedOn, 4);
    EXPECT_FALSE(sceneRoutineResumed);
}

TEST_F(RoutineTest, TimeScaleZeroStopsGameTimeWaitsButNotRealTimeOnes) {
    std::int64_t gameResumedOn = kNotYet;
    std::int64_t realResumedOn = kNotYet;
    world.time().timeScale = 0.0f;
    host.startRoutine(noteFrameAfter(engine::waitSeconds(0.05f), &world, &gameResumedOn));
    host.startRoutine(noteFrameAfter(engine::waitRealSeconds(0.05f), &world, &realResumedOn));
    runFrames(10);
    EXPECT_EQ(gameResumedOn, kNotYet);
    EXPECT_EQ(realResumedOn, 2);
    EXPECT_EQ(world.time().time, 0.0);

    world.time().timeScale = 1.0f;
    runFrames(2);
    // Ten frames at scale 0 added no game time, so the full 0.05 s was still to come. Two more
    // frames of 0.025 s make it frame 12.
    EXPECT_EQ(gameResumedOn, 12);
}

TEST_F(RoutineTest, StoppedByIdOrByName) {
    int byId = 0;
    int byName = 0;
    int untouched = 0;
    const RoutineId id = host.startRoutine("first", countFrames(&byId));
    host.startRoutine("second", countFrames(&byName));
    host.startRoutine("third", countFrames(&untouched));
    EXPECT_EQ(world.scheduler().liveRoutines(), 3u);
    world.runFrame(kFrame);
    // The routine also has a name, but the id is enough to stop it.
    host.stopRoutine(id);
    host.stopRoutine("second");
    runFrames(2);
    EXPECT_EQ(byId, 1);
    EXPECT_EQ(byName, 1);
    // One frame before the stops and two after them; the stopped counters stay at 1.
    EXPECT_EQ(untouched, 3);
    EXPECT_FALSE(world.scheduler().isRunning(id));
    EXPECT_EQ(world.scheduler().liveRoutines(), 1u);

    host.stopAllRoutines();
    world.runFrame(kFrame);
    EXPECT_EQ(untouched, 3);
}

TEST_F(RoutineTest, NotStartedOnAnInactiveObject) {
    LogCapture log;
    object.setActive(false);
    int count = 0;
    const RoutineId id = host.startRoutine("Countdown", countFrames(&count));
    // The empty id is how a caller learns that nothing was started.
    EXPECT_FALSE(id);
    EXPECT_TRUE(log.lineWith({"Countdown", "not started"}));
    object.setActive(true);
    runFrames(2);
    // The refused start is not remembered, so activating the object later does not run it.
    EXPECT_EQ(count, 0);
}

// Delayed calls: a one-time call after 0.1 s, a repeating one at 0.05 s then every 0.1 s.
class DelayedCallTest : public RoutineTest {
protected:
    // The callbacks hold `this` and write into the vectors below. It can be called again within a
    // test to set both calls anew.
    void arm() {
        host.invoke("Once", 0.1f, [this] { onceFrames.push_back(frame()); });
        host.invokeRepeating("Repeat", 0.05f, 0.1f, [this] { repeatFrames.push_back(frame()); });
    }
    std::vector<std::int64_t> onceFrames;
    std::vector<std::int64_t> repeatFrames;
};

TEST_F(DelayedCallTest, RunWhenGameTimeReachesThem) {
    arm();
    EXPECT_TRUE(host.isInvoking("Once"));
    EXPECT_TRUE(host.isInvoking("Repeat"));
    EXPECT_FALSE(host.isInvoking("Other"));
    runFrames(10);
    EXPECT_EQ(onceFrames, (std::vector<std::int64_t>{4}));
    // The first call is due at 0.05 s, which is frame 2. Each repeat adds 0.1 s, or four frames,
    // giving 6 and 10.
    EXPECT_EQ(repeatFrames, (std::vector<std::int64_t>{2, 6, 10}));
    EXPECT_FALSE(host.isInvoking("Once")) << "spent";
    EXPECT_TRUE(host.isInvoking("Repeat"));
}

TEST_F(DelayedCallTest, CancelledByNameOrAll) {
    arm();
    host.cancelInvoke("Repeat");
    EXPECT_FALSE(host.isInvoking("Repeat"));
    EXPECT_TRUE(host.isInvoking("Once")) << "only the name given";
    runFrames(10);
    EXPECT_TRUE(repeatFrames.empty());
    EXPECT_EQ(onceFrames.size(), 1u);

    onceFrames.clear();
    // The first "Once" has been spent and "Repeat" cancelled, so both calls are fresh for the
    // cancel without a name.
    arm();
    host.cancelInvoke();
    EXPECT_FALSE(host.isInvoking("Once"));
    runFrames(10);
    EXPECT_TRUE(onceFrames.empty() && repeatFrames.empty());
}

TEST_F(DelayedCallTest, CancellingFromInsideTheRepeatingCallStopsIt) {
    host.invokeRepeating("Blink", 0.0f, 0.05f, [this] {
        repeatFrames.push_back(frame());
        // Cancels the call that is running at that moment, so the scheduler must cope with its
        // entry going away during the callback.
        if (repeatFrames.size() == 2) host.cancelInvoke("Blink");
    });
    runFrames(10);
    // The due time moves on from the last due time, not from the frame that served it. Due at 0,
    // the call runs on frame 1; due next at 0.05 s, it runs on frame 2 and not on 3.
    EXPECT_EQ(repeatFrames, (std::vector<std::int64_t>{1, 2}));
}

TEST_F(DelayedCallTest, HeldByTimeScaleZeroAndDroppedWithTheOwner) {
    arm();
    world.time().timeScale = 0.0f;
    runFrames(10);
    EXPECT_TRUE(onceFrames.empty() && repeatFrames.empty());
    world.time().timeScale = 1.0f;
    runFrames(2);
    // The ten stopped frames do not count, so the 0.05 s delay ends two frames after time resumes.
    // "Once" still has 0.05 s left when its owner is destroyed.
    EXPECT_EQ(repeatFrames, (std::vector<std::int64_t>{12}));
    world.destroy(ObjectHandle(object));
    runFrames(10);
    EXPECT_TRUE(onceFrames.empty());
    EXPECT_EQ(repeatFrames.size(), 1u);
}

}  // namespace
}  // namespace coretest
