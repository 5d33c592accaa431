// Weak handles: empty once their object or component is gone, never reaching a later one.
#include "engine/core/handle.h"
#include "tests/engine/core/core_test_support.h"

namespace coretest {
namespace {

using engine::EmptyHandle;
using engine::GameObject;
using engine::Handle;
using engine::ObjectHandle;
using engine::World;

// The usual "one of me" pattern: a class-wide handle set when the component is created.
class RaceDirector : public engine::Component {
public:
    // Static, so it outlives the world of any one test; nothing clears it when the component goes,
    // and it has to read empty by itself.
    static inline Handle<RaceDirector> instance;
    void onCreate() override { instance = this; }
    int laps = 3;
};

class HandleTest : public WorldTest {};

TEST_F(HandleTest, DestroyedObjectAndComponentReadEmptyAndThrowOnUse) {
    GameObject& bike = world.createObject("Bike");
    Host& host = bike.addComponent<Host>();
    const ObjectHandle object(bike);
    const Handle<Host> component(host);
    // Converting to a base handle must keep the same target and empty together with it.
    const Handle<engine::Component> asBase = component;
    ASSERT_EQ(object.get(), &bike);
    ASSERT_EQ(component.get(), &host);
    EXPECT_EQ(asBase.get(), &host);
    EXPECT_EQ(object->name(), "Bike");

    world.destroy(object);
    EXPECT_TRUE(object.empty());
    EXPECT_FALSE(component);
    EXPECT_EQ(asBase.get(), nullptr);
    EXPECT_THROW((void)object->name(), EmptyHandle);
    EXPECT_THROW((void)*component, EmptyHandle);
    // Caught by hand rather than with EXPECT_THROW because the message is checked too: it has to
    // name the component type.
    try {
        (void)component->enabled();
        ADD_FAILURE() << "no throw";
    } catch (const EmptyHandle& failure) {
        EXPECT_NE(std::string(failure.what()).find("Host"), std::string::npos) << failure.what();
    }
    // A handle that was never set acts like one whose target is gone.
    EXPECT_TRUE(ObjectHandle().empty());
    EXPECT_THROW((void)Handle<Host>()->enabled(), EmptyHandle);
}

TEST_F(HandleTest, DestroyedComponentAloneReadsEmpty) {
    GameObject& bike = world.createObject("Bike");
    Host& host = bike.addComponent<Host>();
    const Handle<Host> component(host);
    world.destroy(host);
    EXPECT_TRUE(component.empty());
    EXPECT_TRUE(ObjectHandle(bike)) << "the object lives on";
}

TEST_F(HandleTest, ClassWideInstanceReadsEmptyOnceItsObjectIsGone) {
    GameObject& director = world.createObject("Director");
    director.addComponent<RaceDirector>();
    ASSERT_TRUE(RaceDirector::instance);
    EXPECT_EQ(RaceDirector::instance->laps, 3);

    // The destroy is asked for inside a frame, so it takes effect only when that frame ends and
    // the checks come after runFrame. The callback builds its handle from a plain reference, which
    // is good for this one frame only: a second frame would use a destroyed object.
    auto& finisher = world.createObject("Finisher").addComponent<Scripted>();
    finisher.update = [&](Scripted& self) { self.world().destroy(ObjectHandle(director)); };
    world.runFrame(kFrame);
    EXPECT_FALSE(RaceDirector::instance) << "\"is one registered\" is a plain test";
    EXPECT_THROW((void)RaceDirector::instance->laps, EmptyHandle);
    RaceDirector::instance.reset();
}

TEST_F(HandleTest, NewObjectInAFreedSlotIsNotReachedByTheOldHandle) {
    GameObject& first = world.createObject("First");
    Host& firstHost = first.addComponent<Host>();
    const ObjectHandle oldObject(first);
    const Handle<Host> oldComponent(firstHost);
    // Read before the destroy, since the references must not be used after it.
    const std::uint32_t objectSlot = first.slotIndex();
    const std::uint32_t componentSlot = firstHost.slotIndex();
    world.destroy(oldObject);

    GameObject& second = world.createObject("Second");
    Host& secondHost = second.addComponent<Host>();
    // These two are ASSERTs because the test rests on them: if the slots were not reused, the old
    // handles would read empty without proving anything about reuse.
    ASSERT_EQ(second.slotIndex(), objectSlot) << "the freed slot is taken again";
    ASSERT_EQ(secondHost.slotIndex(), componentSlot);
    EXPECT_TRUE(oldObject.empty());
    EXPECT_TRUE(oldComponent.empty());
    // Both handles have the same slot index here, so equality has to look at more than the slot.
    EXPECT_FALSE(oldObject == ObjectHandle(second));
    EXPECT_TRUE(ObjectHandle(second) == ObjectHandle(second));
}

TEST(HandleAcrossWorlds, HandleFromAnEndedWorldDoesNotReachTheNextOne) {
    ObjectHandle fromFirst;
    Handle<Host> hostFromFirst;
    {
        World first;
        GameObject& object = first.createObject("Bike");
        fromFirst = object;
        hostFromFirst = &object.addComponent<Host>();
        ASSERT_TRUE(fromFirst);
    }
    EXPECT_TRUE(fromFirst.empty()) << "no world";
    World second;
    GameObject& object = second.createObject("Bike");
    object.addComponent<Host>();
    // Each world's first object gets slot 0, so the old handle's slot is occupied again and only
    // the serial can tell the two objects apart.
    ASSERT_EQ(object.slotIndex(), 0u);
    EXPECT_TRUE(fromFirst.empty()) << "serials are unique for the process, not per world";
    EXPECT_TRUE(hostFromFirst.empty());
}

}  // namespace
}  // namespace coretest
