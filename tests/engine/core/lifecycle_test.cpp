// The lifecycle of components: the order of the hooks, build scopes, objects built inactive,
// enabling and disabling, and deferred destruction.
#include <functional>

#include "tests/engine/core/core_test_support.h"

namespace coretest {
namespace {

using engine::GameObject;
using engine::ObjectHandle;
using engine::World;

class LifecycleTest : public WorldTest {};

// Recorder appends "name.hook" to events, so comparing the whole list checks both the order and
// that no other hook ran. Each stage clears the list first, which ties every expectation to the
// steps just above it.
TEST_F(LifecycleTest, HooksComeInLifecycleOrder) {
    GameObject& bike = world.createObject("Bike");
    Recorder& recorder = bike.addComponent<Recorder>(events, "r");
    // Added outside any build and any frame: created and enabled at once.
    EXPECT_EQ(events, (Events{"r.onCreate", "r.onEnable"}));

    events.clear();
    world.runFrame(kFrame);  // 0.025 s holds one fixed step of 0.02 s
    EXPECT_EQ(events, (Events{"r.onStart", "r.onFixedUpdate", "r.onUpdate", "r.onLateUpdate"}));

    events.clear();
    // Two frames make 0.05 s, which holds two fixed steps of 0.02 s; the first frame ran one, so
    // exactly one is due here.
    world.runFrame(kFrame);
    EXPECT_EQ(events, (Events{"r.onFixedUpdate", "r.onUpdate", "r.onLateUpdate"})) << "onStart runs once";

    events.clear();
    recorder.setEnabled(false);
    recorder.setEnabled(false);  // no change, no hook
    world.runFrame(kFrame);
    recorder.setEnabled(true);
    // The component's own flag stays on while its object is inactive, yet it gets the same
    // onDisable and onEnable pair as from setEnabled. The second pair in the list below comes from
    // here, and there is no second onStart.
    bike.setActive(false);
    world.runFrame(kFrame);
    bike.setActive(true);
    EXPECT_EQ(events, (Events{"r.onDisable", "r.onEnable", "r.onDisable", "r.onEnable"}))
        << "no frame hooks while disabled or inactive";

    events.clear();
    world.destroy(ObjectHandle(bike));  // outside a frame: at once
    EXPECT_EQ(events, (Events{"r.onDisable", "r.onDestroy"}));
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(LifecycleTest, BuildScopeHoldsOnCreateUntilTheWholeBuildIsLaidOut) {
    // Declared outside the scopes because the callback that sets it runs when the outer scope
    // closes, after the locals of the inner block are gone.
    bool sawSibling = false;
    {
        World::BuildScope outer(world);
        {
            World::BuildScope inner(world);
            GameObject& rider = world.createObject("Rider");
            rider.addComponent<Recorder>(events, "rider");
            auto& looker = rider.addComponent<Scripted>();
            // The bike is added after this component, yet its onCreate finds it.
            looker.create = [&](Scripted&) {
                const ObjectHandle bike = world.find("Bike");
                sawSibling = bike && bike->getComponent<Recorder>() != nullptr;
            };
            GameObject& bike = world.createObject("Bike");
            bike.addComponent<Recorder>(events, "bike");
        }
        EXPECT_TRUE(events.empty()) << "an inner scope closing does not end the build";
    }
    // Hooks go component by component in the order added: the rider is already enabled when the
    // bike's onCreate runs. An onCreate can therefore find everything in the build, but must not
    // expect components added later to have run theirs.
    EXPECT_EQ(events, (Events{"rider.onCreate", "rider.onEnable", "bike.onCreate", "bike.onEnable"}));
    EXPECT_TRUE(sawSibling);

    events.clear();
    world.runFrame(kFrame);
    // Both starts take the first two places, so every component starts before any of them gets its
    // fixed step.
    EXPECT_EQ(indexOf(events, "rider.onStart"), 0u);
    EXPECT_EQ(indexOf(events, "bike.onStart"), 1u);
}

// Ways to end up with a component on an object that is not active; each returns the object to
// activate.
struct InactiveCase {
    const char* what;
    // Builds into the fixture's world and event list. The returned object need not be the one that
    // holds the component: for the child cases it is the parent, whose activation has to reach
    // down.
    std::function<GameObject&(World&, Events&)> build;
    // GoogleTest finds this by argument lookup and prints the description on failure, instead of
    // the raw bytes of the struct.
    friend void PrintTo(const InactiveCase& row, std::ostream* out) { *out << row.what; }
};

class InactiveBuildTest : public LifecycleTest, public ::testing::WithParamInterface<InactiveCase> {};

TEST_P(InactiveBuildTest, OnCreateWaitsForTheFirstActivation) {
    GameObject& toActivate = GetParam().build(world, events);
    // A whole frame while inactive shows that the frame's own passes do not create the component
    // either.
    world.runFrame(kFrame);
    EXPECT_TRUE(events.empty()) << GetParam().what;

    toActivate.setActive(true);
    EXPECT_EQ(events, (Events{"c.onCreate", "c.onEnable"})) << GetParam().what;

    events.clear();
    world.runFrame(kFrame);
    // An ASSERT, because front() on an empty vector is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "c.onStart") << GetParam().what;

    events.clear();
    toActivate.setActive(false);
    toActivate.setActive(true);
    EXPECT_EQ(events, (Events{"c.onDisable", "c.onEnable"})) << "onCreate runs once; " << GetParam().what;
}

// The test names come from the row index, giving Case0 to Case3: the descriptions hold spaces and
// commas, which GoogleTest does not allow in names.
INSTANTIATE_TEST_SUITE_P(
    Cases, InactiveBuildTest,
    ::testing::Values(
        InactiveCase{"deactivated, then the component added",
                     [](World& w, Events& e) -> GameObject& {
                         GameObject& o = w.createObject("O");
                         o.setActive(false);
                         o.addComponent<Recorder>(e, "c");
                         return o;
                     }},
        InactiveCase{"deactivated inside the build that added the component",
                     [](World& w, Events& e) -> GameObject& {
                         // The scope closes as the lambda returns, after setActive(false), so the
                         // object is already inactive when the held hooks come due. Without the
                         // scope, onCreate would run inside addComponent. The returned reference
                         // stays good, as the world keeps the object.
                         World::BuildScope scope(w);
                         GameObject& o = w.createObject("O");
                         o.addComponent<Recorder>(e, "c");
                         o.setActive(false);
                         return o;
                     }},
        InactiveCase{"a child created under an inactive parent",
                     [](World& w, Events& e) -> GameObject& {
                         GameObject& parent = w.createObject("Parent");
                         parent.setActive(false);
                         GameObject& child = w.createObject("Child", &parent);
                         child.addComponent<Recorder>(e, "c");
                         // The child itself was never deactivated; it is held back only by its
                         // parent, so the parent is the one to activate.
                         return parent;
                     }},
        InactiveCase{"a child moved under an inactive parent before the build ended",
                     [](World& w, Events& e) -> GameObject& {
                         GameObject& parent = w.createObject("Parent");
                         parent.setActive(false);
                         // The child starts out active at the root, so without a scope its
                         // onCreate would run before the move. What counts is where it stands when
                         // the build ends.
                         World::BuildScope scope(w);
                         GameObject& child = w.createObject("Child");
                         child.addComponent<Recorder>(e, "c");
                         child.transform().setParent(&parent.transform());
                         return parent;
                     }}),
    [](const auto& row) { return "Case" + std::to_string(row.index); });

TEST_F(LifecycleTest, ComponentDisabledBeforeCreationIsCreatedButNotEnabledOrStarted) {
    GameObject& object = world.createObject("O");
    Recorder* recorder = nullptr;
    {
        World::BuildScope scope(world);
        recorder = &object.addComponent<Recorder>(events, "c");
        recorder->setEnabled(false);
    }
    // onCreate needs only an active object; onEnable and onStart also need the component to be
    // enabled.
    EXPECT_EQ(events, (Events{"c.onCreate"}));
    runFrames(2);
    EXPECT_EQ(events, (Events{"c.onCreate"}));

    recorder->setEnabled(true);
    world.runFrame(kFrame);
    // Only one fixed update, although the component sat through two frames: steps that passed
    // while it was disabled are not made up. The third frame ends at 0.075 s, which holds three
    // steps, and two of them were already spent.
    EXPECT_EQ(events, (Events{"c.onCreate", "c.onEnable", "c.onStart", "c.onFixedUpdate", "c.onUpdate",
                              "c.onLateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringAFrameStartsOnTheNextFrame) {
    auto& spawner = world.createObject("Spawner").addComponent<Scripted>();
    spawner.update = [&](Scripted& self) {
        // frameCount already reads 1 during the first frame's update. The test keeps the second
        // frame from adding another Recorder.
        if (self.world().time().frameCount == 1) {
            self.gameObject().addComponent<Recorder>(events, "late");
            // The marker is pushed after addComponent returns, so its place behind the two hooks
            // shows that they ran inside the call.
            events.push_back("added");
        }
    };
    world.runFrame(kFrame);
    EXPECT_EQ(events, (Events{"late.onCreate", "late.onEnable", "added"})) << "no frame hooks in the frame it joined";

    events.clear();
    world.runFrame(kFrame);
    EXPECT_EQ(events, (Events{"late.onStart", "late.onFixedUpdate", "late.onUpdate", "late.onLateUpdate"}));
}

TEST_F(LifecycleTest, DestroyAskedForInAFrameHappensAtTheEndOfIt) {
    GameObject& victim = world.createObject("Victim");
    victim.addComponent<Recorder>(events, "victim");
    GameObject& child = world.createObject("Wheel", &victim);
    child.addComponent<Recorder>(events, "wheel");
    // Taken while both objects exist; after the frame, handles are the only valid way to ask about
    // them.
    const ObjectHandle victimHandle(victim);
    const ObjectHandle childHandle(child);

    // Created after the victim, so in this frame the victim's onUpdate comes before the destroy
    // request and its onLateUpdate would come after it.
    auto& killer = world.createObject("Killer").addComponent<Scripted>();
    killer.update = [&](Scripted& self) {
        self.world().destroy(victimHandle);
        events.push_back(victimHandle ? "victim resolves after destroy" : "victim gone at once");
    };
    killer.late = [&](Scripted&) {
        events.push_back(victimHandle ? "victim resolves in late" : "victim gone in late");
    };
    runFrames(1);

    // indexOf gives events.size() for an event that is not in the list. The two ASSERTs rule that
    // out first, as comparing positions says nothing if one is missing.
    const std::size_t asked = indexOf(events, "victim resolves after destroy");
    const std::size_t late = indexOf(events, "victim resolves in late");
    ASSERT_LT(asked, events.size());
    ASSERT_LT(late, events.size());
    // The hooks of the whole subtree come after every frame callback, parent and child alike.
    for (const char* hook : {"victim.onDisable", "victim.onDestroy", "wheel.onDisable", "wheel.onDestroy"}) {
        EXPECT_GT(indexOf(events, hook), late) << hook;
        // Needed beside the check above: a hook that never ran has position events.size(), which
        // is also greater than late.
        EXPECT_LT(indexOf(events, hook), events.size()) << hook;
    }
    EXPECT_LT(indexOf(events, "victim.onDisable"), indexOf(events, "victim.onDestroy"));
    EXPECT_FALSE(victimHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(world.objectCount(), 1u);
    // Once asked, the subtree gets no more frame callbacks: the victim, created before the
    // killer, had its onUpdate, but neither it nor its child gets the frame's onLateUpdate.
    EXPECT_LT(indexOf(events, "victim.onUpdate"), asked);
    EXPECT_EQ(indexOf(events, "victim.onLateUpdate"), events.size());
    EXPECT_EQ(indexOf(events, "wheel.onLateUpdate"), events.size());
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObjectRunning) {
    GameObject& object = world.createObject("O");
    auto& doomed = object.addComponent<Recorder>(events, "doomed");
    auto& kept = object.addComponent<Recorder>(events, "kept");
    world.runFrame(kFrame);
    events.clear();

    world.destroy(doomed);
    EXPECT_EQ(events, (Events{"doomed.onDisable", "doomed.onDestroy"}));
    // Comparing the list of pointers shows that the right one of two components of the same type
    // was removed.
    EXPECT_EQ(object.getComponents<Recorder>(), std::vector<Recorder*>{&kept});

    events.clear();
    world.runFrame(kFrame);
    // No onStart here: the kept component started in the first frame, and losing its sibling does
    // not start it again.
    EXPECT_EQ(events, (Events{"kept.onFixedUpdate", "kept.onUpdate", "kept.onLateUpdate"}));
}

TEST_F(LifecycleTest, TimedDestroyWaitsForItsGameTime) {
    GameObject& object = world.createObject("O");
    const ObjectHandle handle(object);
    // No frame has run yet, so the delay counts from game time 0 and four frames of 0.025 s reach
    // it.
    world.destroy(handle, 0.1f);
    runFrames(3);
    EXPECT_TRUE(handle) << "0.075 s in";
    world.runFrame(kFrame);
    EXPECT_FALSE(handle) << "0.1 s in: the frame where game time reaches the delay";
}

}  // namespace
}  // namespace coretest

namespace coretest {
namespace {

// A component that cannot start yet waits through frames in which nothing changes, and starts
// on the first pass after it can: the pass that finds nothing new is skipped, never one that
// has something to start.
struct LateStartCase {
    const char* what;
    // Makes the component unable to start; returns what makes it able.
    std::function<std::function<void()>(World&, Recorder&)> hold;
    friend void PrintTo(const LateStartCase& row, std::ostream* out) { *out << row.what; }
};

class LateStartTest : public WorldTest, public ::testing::WithParamInterface<LateStartCase> {};

// A start pass that skips itself when nothing is new must still notice every way a component can
// become able to start. The frames run while held let such a skip settle in; the release then
// comes from inside a frame, between its two start passes.
TEST_P(LateStartTest, StartsOnTheFirstPassAfterItCan) {
    engine::GameObject& parent = world.createObject("Parent");
    engine::GameObject& object = world.createObject("O", &parent);
    Recorder& recorder = object.addComponent<Recorder>(events, "c");
    // The component was created and enabled when it was added but has not started, as no frame has
    // run. Holding it now therefore gives an onDisable, and releasing it an onEnable.
    const std::function<void()> release = GetParam().hold(world, recorder);
    runFrames(3);
    EXPECT_EQ(indexOf(events, "c.onStart"), events.size()) << "started while held";

    // Released from another component's fixed step: the same frame's second pass starts it.
    auto& releaser = world.createObject("Releaser").addComponent<Scripted>();
    runFrames(1);  // the releaser starts
    // Set only after the releaser has started, so the release falls in the measured frame. That
    // frame ends at 0.125 s, which has room for a sixth step of 0.02 s, so a fixed step is due in
    // it.
    releaser.fixed = [&](Scripted&) {
        if (release) release();
        releaser.fixed = nullptr;
    };
    events.clear();
    world.runFrame(kFrame);
    EXPECT_EQ(events.front(), "c.onEnable") << "enabled in the fixed step";
    const std::size_t started = indexOf(events, "c.onStart");
    ASSERT_LT(started, events.size()) << "not started in the frame it was released in";
    // The start came after this frame's fixed step, so the first frame hook is onUpdate, with no
    // onFixedUpdate in between.
    EXPECT_EQ(events[started + 1], "c.onUpdate");
}

INSTANTIATE_TEST_SUITE_P(
    Holds, LateStartTest,
    ::testing::Values(
        LateStartCase{"disabled", [](World&, Recorder& c) -> std::function<void()> {
                          c.setEnabled(false);
                          // The capture binds to the component itself, not to the lambda's
                          // parameter, so it stays valid after hold returns for as long as the
                          // world keeps the component.
                          return [&c] { c.setEnabled(true); };
                      }},
        LateStartCase{"its object inactive", [](World&, Recorder& c) -> std::function<void()> {
                          c.gameObject().setActive(false);
                          return [&c] { c.gameObject().setActive(true); };
                      }},
        LateStartCase{"its parent inactive", [](World&, Recorder& c) -> std::function<void()> {
                          // Here both the component's flag and its object's own flag stay on; only
                          // the parent changes, so the release has to be noticed through the
                          // hierarchy.
                          engine::GameObject& parent = c.transform().parent()->gameObject();
                          parent.setActive(false);
                          return [&parent] { parent.setActive(true); };
                      }}),
    [](const auto& row) { return std::to_string(row.index); });

}  // namespace
}  // namespace coretest
