// One frame's order of work, fixed steps and clocks, and the main loop.
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/main_loop.h"
#include "engine/core/routine.h"
#include "tests/engine/core/core_test_support.h"

namespace coretest {
namespace {

using engine::LoopSettings;
using engine::MainLoop;
using engine::Routine;
using engine::World;

// A world layer that notes when the frame calls it.
class RecordingSystem : public engine::WorldSystem {
public:
    explicit RecordingSystem(Events& events) : events_(events) {}
    void beginFrame(World&) override { events_.push_back("system.beginFrame"); }
    void fixedStep(World& world, float step) override {
        events_.push_back("system.fixedStep");
        steps.push_back(step);
        // Stays false once a step has arrived with the world's flag unset, so one check after the
        // frame covers each step that ran. It is also true when no step ran, so the event list has
        // to prove that one did.
        inFixedStep = inFixedStep && world.time().inFixedStep;
    }
    void render(World&) override { events_.push_back("system.render"); }
    std::vector<float> steps;
    bool inFixedStep = true;

private:
    Events& events_;
};

// The wait is passed in by value and moved from the coroutine's own copy of it, so one routine
// serves for each kind of wait. The list and the text are held as pointers and must outlive the
// routine.
Routine note(engine::WaitAwaiter wait, Events* events, const char* what) {
    co_await std::move(wait);
    events->push_back(what);
}

// Waits again right after each wake, so the count falls behind the world's own step count if a
// single step fails to resume it.
Routine countFixedSteps(std::int64_t* count) {
    for (;;) {
        co_await engine::nextFixedStep();
        ++*count;
    }
}

// Registers one source of events for each stage of a frame, then compares the whole list, so a
// missing, repeated or misplaced call fails the test. Within a step the component hook comes
// first, then the system, then the routines waiting for that step.
TEST(FrameOrder, OneFrameDoesItsWorkInOrder) {
    Events events;  // outlives the world and the system: the world's end still calls hooks
    RecordingSystem system(events);
    World world;
    world.addSystem(&system);
    EXPECT_EQ(world.findSystem<RecordingSystem>(), &system);
    engine::GameObject& object = world.createObject("O");
    Recorder& recorder = object.addComponent<Recorder>(events, "c");
    recorder.startRoutine(note(engine::nextFixedStep(), &events, "routine.fixedStep"));
    recorder.startRoutine(note(engine::nextFrame(), &events, "routine.nextFrame"));
    recorder.startRoutine(note(engine::endOfFrame(), &events, "routine.endOfFrame"));
    // A delay of zero still waits for the frame's delayed-call stage, which comes after the
    // routines waiting for the next frame and before the late hooks.
    recorder.invoke("call", 0.0f, [&] { events.push_back("delayedCall"); });
    // Adding the component has already called onCreate, so the list is emptied here to hold just
    // what the frame itself adds.
    events.clear();

    world.runFrame(kFrame);
    EXPECT_EQ(events, (Events{"system.beginFrame", "c.onStart", "c.onFixedUpdate", "system.fixedStep",
                              "routine.fixedStep", "c.onUpdate", "routine.nextFrame", "delayedCall",
                              "c.onLateUpdate", "system.render", "routine.endOfFrame"}));
    EXPECT_TRUE(system.inFixedStep);
    EXPECT_FALSE(world.time().inFixedStep);
    world.removeSystem(&system);
    EXPECT_EQ(world.findSystem<RecordingSystem>(), nullptr);
}

// Only a late hook, and one inherited from a base class between it and Component: the frame's
// passes pick components by the hooks their classes override.
class LateOnly : public engine::Component {
public:
    explicit LateOnly(Events& events) : events_(events) {}
    void onLateUpdate() override { events_.push_back("late.onLateUpdate"); }

private:
    Events& events_;
};
class InheritsLate : public LateOnly {
public:
    using LateOnly::LateOnly;
};
// Belongs to none of the frame's passes, so destroying one must leave the pass lists as they were.
class NoFrameHooks : public engine::Component {};

// Each pass finishes for all components before the next begins. The inherited late hook lands
// between a and c because B was created between them, and B is absent from the fixed and update
// passes.
TEST(FramePasses, EachPassCallsTheClassesThatOverrideItsHookInCreationOrder) {
    Events events;
    World world;
    world.createObject("A").addComponent<Recorder>(events, "a");
    world.createObject("B").addComponent<InheritsLate>(events);
    world.createObject("C").addComponent<Recorder>(events, "c");
    world.runFrame(kFrame);  // the starts
    events.clear();
    world.runFrame(kFrame);
    EXPECT_EQ(events, (Events{"a.onFixedUpdate", "c.onFixedUpdate", "a.onUpdate", "c.onUpdate", "a.onLateUpdate",
                              "late.onLateUpdate", "c.onLateUpdate"}));
}

TEST(FramePasses, DestroyingAComponentWithoutFrameHooksLeavesTheOthersRunning) {
    Events events;
    World world;
    engine::GameObject& object = world.createObject("O");
    object.addComponent<Recorder>(events, "first");  // first in the frame's list
    auto& quiet = world.createObject("Quiet").addComponent<NoFrameHooks>();
    world.destroy(quiet);
    // Here the whole game object is destroyed through its handle, where the line above destroys
    // just the component.
    world.destroy(engine::ObjectHandle(world.createObject("Gone").addComponent<NoFrameHooks>().gameObject()));
    events.clear();
    world.runFrame(kFrame);
    EXPECT_NE(std::find(events.begin(), events.end(), "first.onUpdate"), events.end());
}

// One table row: how many frames to run, how long each is in real seconds, and the steps and game
// time that must result after clamping and time scale.
struct StepCase {
    const char* what;
    double frameTime;
    float timeScale;
    float fixedStep;
    int frames;
    std::int64_t expectedSteps;
    double expectedGameTime;
    friend void PrintTo(const StepCase& row, std::ostream* out) { *out << row.what; }
};

// A component that asks for its world's systems as it goes, as the renderer's components do.
class AsksForSystems : public engine::Component {
public:
    void onDisable() override { found = world().findSystem<RecordingSystem>() != nullptr; }
    // Starts true so that the test cannot pass if onDisable is not called: only a lookup that
    // finds nothing turns it false.
    bool found = true;
};

// Destroying the system must take it out of the world's list. The test then tries the ways the
// world could still reach it: a lookup, a whole frame, and a component that asks while it is being
// disabled.
TEST(WorldSystems, ASystemThatGoesFirstLeavesItsWorld) {
    Events events;
    auto world = std::make_unique<World>();
    auto system = std::make_unique<RecordingSystem>(events);
    world->addSystem(system.get());
    auto& asker = world->createObject("Asker").addComponent<AsksForSystems>();
    EXPECT_EQ(world->findSystem<RecordingSystem>(), system.get());

    system.reset();  // before the world: the world no longer holds it
    EXPECT_EQ(world->findSystem<RecordingSystem>(), nullptr);
    world->runFrame(1.0 / 40.0);
    EXPECT_TRUE(events.empty());
    // Deactivating the object calls onDisable, which does its lookup while the world is still
    // alive but the system is gone.
    asker.gameObject().setActive(false);
    EXPECT_FALSE(asker.found);
    world.reset();  // destroys the object; nothing reaches the freed system
}

// The system is declared before both worlds, so its destructor runs after they are gone. Each
// world must therefore have been dropped from the system's own record, by its destruction or by
// removeSystem, before that point.
TEST(WorldSystems, AWorldThatGoesFirstIsForgottenBySystemsInSeveralWorlds) {
    Events events;
    RecordingSystem system(events);
    auto first = std::make_unique<World>();
    World second;
    first->addSystem(&system);
    second.addSystem(&system);
    first.reset();  // the system must not reach back into it when it goes
    second.runFrame(1.0 / 40.0);
    EXPECT_FALSE(events.empty()) << "still a system of the world that remains";
    second.removeSystem(&system);
    EXPECT_EQ(second.findSystem<RecordingSystem>(), nullptr);
}

class FixedStepTest : public ::testing::TestWithParam<StepCase> {};

// Counts steps in three independent ways, by the world's clock, a component hook and a routine,
// and expects all three to agree with the row.
TEST_P(FixedStepTest, RunsTheRightNumberOfSteps) {
    const StepCase& c = GetParam();
    World world;
    world.time().timeScale = c.timeScale;
    world.time().fixedDeltaTime = c.fixedStep;
    int fixedUpdates = 0;
    float deltaInStep = 0.0f;
    auto& counter = world.createObject("O").addComponent<Scripted>();
    counter.fixed = [&](Scripted& self) {
        ++fixedUpdates;
        // Keeps the delta seen inside the step, since the test can read the clock itself only
        // between frames.
        deltaInStep = self.world().time().deltaTime;
    };
    std::int64_t routineSteps = 0;
    counter.startRoutine(countFixedSteps(&routineSteps));
    for (int i = 0; i < c.frames; ++i) world.runFrame(c.frameTime);
    EXPECT_EQ(world.time().fixedStepCount, c.expectedSteps) << c.what;
    EXPECT_EQ(fixedUpdates, c.expectedSteps) << c.what;
    EXPECT_EQ(routineSteps, c.expectedSteps) << c.what << ": a nextFixedStep loop wakes on every step";
    EXPECT_NEAR(world.time().time, c.expectedGameTime, 1e-6) << c.what;
    // Real time is neither scaled nor clamped: in the stall row three frames of 0.5 s give 1.5 s
    // here but 1.0 s of game time.
    EXPECT_NEAR(world.time().realtimeSinceStartup, c.frameTime * c.frames, 1e-9) << c.what;
    EXPECT_EQ(world.time().frameCount, c.frames);
    // A row without steps leaves deltaInStep at 0, so there is nothing to compare.
    if (c.expectedSteps > 0) {
        EXPECT_EQ(deltaInStep, c.fixedStep) << "deltaTime inside a step is the step";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FixedStepTest,
    ::testing::Values(
        StepCase{"1 s of 0.025 s frames holds 50 steps of 0.02 s", kFrame, 1.0f, 0.02f, 40, 50, 1.0},
        StepCase{"time scale 0: no steps, no game time", kFrame, 0.0f, 0.02f, 40, 0, 0.0},
        StepCase{"half speed: half the steps", kFrame, 0.5f, 0.02f, 40, 25, 0.5},
        StepCase{"a stall is clamped to a third of a second", 0.5, 1.0f, 0.02f, 3, 50, 1.0},
        StepCase{"a step a hair above its decimal (0.1f) is not lost to rounding", 0.05, 1.0f, 0.1f, 40, 20, 2.0},
        StepCase{"frames shorter than a step", 1.0 / 120.0, 1.0f, 0.02f, 120, 50, 1.0}),
    [](const auto& row) { return "Row" + std::to_string(row.index); });

TEST(FixedStepTiming, StepsFallOnTheFramesWhereTheyAreDue) {
    // 0.05 s frames and a 0.1f step: one step every second frame, never two in one.
    World world;
    // As a float 0.1 is slightly more than 0.1, so two frames of 0.05 s fall just short of it. A
    // plain comparison would put the first step on frame 3 instead of frame 2.
    world.time().fixedDeltaTime = 0.1f;
    std::vector<std::int64_t> stepFrames;
    auto& counter = world.createObject("O").addComponent<Scripted>();
    counter.fixed = [&](Scripted& self) { stepFrames.push_back(self.world().time().frameCount); };
    for (int i = 0; i < 8; ++i) world.runFrame(0.05);
    EXPECT_EQ(stepFrames, (std::vector<std::int64_t>{2, 4, 6, 8}));
}

// The stop request is static and so shared by all loops in the program. It is cleared on both
// sides of each test, or a request left by one would end the next one's loop early.
class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override { MainLoop::clearStopRequest(); }
    void TearDown() override { MainLoop::clearStopRequest(); }
    World world;
};

// The callback runs after the last frame too, so its count equals the frame limit. Seven frames of
// 1/40 s give 0.175 s of game time.
TEST_F(MainLoopTest, HeadlessRunsExactlyMaxFrames) {
    LoopSettings settings;
    settings.maxFrames = 7;
    MainLoop loop(world, settings);
    int afterFrames = 0;
    loop.run([&] {
        ++afterFrames;
        return true;
    });
    EXPECT_EQ(loop.framesRun(), 7);
    EXPECT_EQ(world.time().frameCount, 7);
    EXPECT_EQ(afterFrames, 7);
    EXPECT_NEAR(world.time().time, 7.0 / 40.0, 1e-12) << "the default headless frame time";
}

TEST_F(MainLoopTest, AWindowsFirstFrameRunsAtOnceAndTheNextKeepsTheRate) {
    // A window shows its first frame without waiting; from the second on the loop holds the
    // target rate. At 4 frames a second a wait is 250 ms, far above a frame's own work.
    world.time().targetFrameRate = 4;
    LoopSettings settings;
    settings.headless = false;
    settings.maxFrames = 2;
    MainLoop loop(world, settings);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::vector<double> doneAt, deltas;
    loop.run([&] {
        doneAt.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        deltas.push_back(world.time().unscaledDeltaSeconds);
        return true;
    });
    ASSERT_EQ(doneAt.size(), 2u);
    // Half of the 250 ms wait: enough room for the frame's own work, yet too little for a wait to
    // fit in.
    EXPECT_LT(doneAt[0], 0.125) << "the first frame waited";
    EXPECT_DOUBLE_EQ(deltas[0], 0.25) << "the first frame stands for one frame at the target rate";
    EXPECT_GE(doneAt[1], 0.25) << "the second frame did not wait for its turn";
    EXPECT_GE(deltas[1], 0.25 - 1e-3) << "the second frame stands for the time measured since the first";
}

struct StopCase {
    const char* what;
    bool byRequest;  // requestStop(); else the callback returns false
    friend void PrintTo(const StopCase& row, std::ostream* out) { *out << row.what; }
};

// Builds on MainLoopTest so that the stop request is cleared around each of these tests as well.
class MainLoopStopTest : public MainLoopTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(MainLoopStopTest, AfterFrameCallbackStopsTheLoop) {
    LoopSettings settings;
    settings.frameTime = 0.01;
    MainLoop loop(world, settings);  // no frame limit
    loop.run([&] {
        // Frames 1 and 2 let the loop go on, and the stop comes after frame 3. The request branch
        // still returns true, so there the request alone can end the loop.
        if (world.time().frameCount < 3) return true;
        if (GetParam().byRequest) {
            MainLoop::requestStop();
            return true;
        }
        return false;
    });
    // The frame whose callback stops the loop counts as run, and no further frame begins: 3 frames
    // of 0.01 s make 0.03 s.
    EXPECT_EQ(loop.framesRun(), 3) << GetParam().what;
    EXPECT_EQ(world.time().frameCount, 3) << GetParam().what;
    EXPECT_NEAR(world.time().time, 0.03, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Ways, MainLoopStopTest,
                         ::testing::Values(StopCase{"requestStop()", true}, StopCase{"returning false", false}),
                         [](const auto& row) { return row.param.byRequest ? "Request" : "ReturnFalse"; });

}  // namespace
}  // namespace coretest
