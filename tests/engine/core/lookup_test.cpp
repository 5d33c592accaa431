// Finding objects by name and tag, and components on an object, its children and its parents.
#include "tests/engine/core/core_test_support.h"

namespace coretest {
namespace {

using engine::GameObject;
using engine::ObjectHandle;

// Builds a small object tree for each test and asserts which objects and components a search
// returns, and in what order. The fixture links three objects in a parent chain, leaves two beside
// it, and gives each part a distinct id, so a result can be compared as a list of numbers. Tests
// then switch objects or components on and off and search again, which shows that a lookup follows
// the state at the moment of the call.
class Part : public engine::Component {
public:
    explicit Part(int partId) : id(partId) {}
    int id;
};
// One object can then hold two matches for `Part` but a single match for `Engine`, which tells
// exact and inherited matching apart.
class Engine : public Part {
public:
    using Part::Part;
};

// Bike (tag Player) > Frame > Wheel (inactive); a second, inactive "Bike" (tag Player); and a
// third active "Bike" (tag Rival) made last.
class LookupTest : public WorldTest {
protected:
    LookupTest() {
        bike.setTag("Player");
        frameObject.transform().setParent(&bike.transform(), false);
        wheel.transform().setParent(&frameObject.transform(), false);
        bike.addComponent<Part>(1);
        frameObject.addComponent<Engine>(2);
        frameObject.addComponent<Part>(3);
        wheel.addComponent<Part>(4);
        wheel.setActive(false);
        ghost.setTag("Player");
        ghost.setActive(false);
        rival.setTag("Rival");
        rival.addComponent<Part>(5);
    }
    // Keeps the order of the input, so comparing ids checks the order of the search as well as its
    // matches.
    static std::vector<int> ids(const std::vector<Part*>& parts) {
        std::vector<int> out;
        for (const Part* p : parts) out.push_back(p->id);
        return out;
    }

    // Declaration order is creation order. The inactive match must stay first, or the name and tag
    // searches would no longer show that they pass over it.
    GameObject& ghost = world.createObject("Bike");
    GameObject& bike = world.createObject("Bike");
    GameObject& frameObject = world.createObject("Frame");
    GameObject& wheel = world.createObject("Wheel");
    GameObject& rival = world.createObject("Bike");
};

TEST_F(LookupTest, FindsActiveObjectsByNameAndTagInCreationOrder) {
    EXPECT_EQ(world.find("Bike").get(), &bike) << "the inactive one made first is skipped";
    EXPECT_TRUE(world.find("Wheel").empty()) << "inactive";
    EXPECT_TRUE(world.find("Nobody").empty());
    EXPECT_EQ(world.findWithTag("Player").get(), &bike);
    EXPECT_EQ(world.findAllWithTag("Player"), std::vector<ObjectHandle>{ObjectHandle(bike)});
    EXPECT_TRUE(world.findWithTag("Untagged"));  // the default tag

    // Once active, `ghost` comes ahead of `bike` again because it was created earlier.
    ghost.setActive(true);
    EXPECT_EQ(world.find("Bike").get(), &ghost);
    EXPECT_EQ(world.findAllWithTag("Player").size(), 2u);
    // An object whose parent is inactive is not active in the hierarchy.
    wheel.setActive(true);
    EXPECT_TRUE(world.find("Wheel"));
    // The wheel's own flag stays true here; its parent alone hides it.
    frameObject.setActive(false);
    EXPECT_TRUE(world.find("Wheel").empty());
}

TEST_F(LookupTest, ObjectsWaitingForDestructionAreNotFound) {
    auto& killer = world.createObject("Killer").addComponent<Scripted>();
    // Starts as true so that the test fails if the update callback never runs.
    bool foundAfterAsking = true;
    killer.update = [&](Scripted& self) {
        self.world().destroy(ObjectHandle(bike));
        // "Frame" is a child of the destroyed bike, so the request must hide children too, within
        // the same callback. The other "Player" is inactive and cannot match.
        foundAfterAsking = self.world().find("Frame") || self.world().findWithTag("Player");
    };
    world.runFrame(kFrame);
    EXPECT_FALSE(foundAfterAsking);
}

TEST_F(LookupTest, ComponentsOnTheObject) {
    EXPECT_EQ(frameObject.getComponent<Part>()->id, 2) << "a subclass matches, first added first";
    EXPECT_EQ(frameObject.getComponent<Engine>()->id, 2);
    EXPECT_EQ(ids(frameObject.getComponents<Part>()), (std::vector<int>{2, 3}));
    EXPECT_EQ(bike.getComponent<Engine>(), nullptr);
    const Part* part = frameObject.getComponent<Part>();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getComponent<Engine>()->id, 2) << "from a component too";
}

TEST_F(LookupTest, ComponentsInChildrenAndParents) {
    // Part 4 is left out because the wheel is inactive; passing true brings it in.
    EXPECT_EQ(ids(bike.getComponentsInChildren<Part>()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ids(bike.getComponentsInChildren<Part>(true)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(bike.getComponentInChildren<Engine>()->id, 2);
    EXPECT_EQ(bike.getComponentInChildren<Part>()->id, 1) << "the object itself comes first";
    EXPECT_EQ(frameObject.getComponentInChildren<Part>()->id, 2);
    EXPECT_EQ(wheel.getComponentInChildren<Part>(), nullptr) << "inactive, not asked for";
    EXPECT_EQ(wheel.getComponentInChildren<Part>(true)->id, 4);

    // Unlike the child search, the search through parents finds the inactive wheel's own part
    // without a flag.
    EXPECT_EQ(wheel.getComponentInParent<Part>()->id, 4) << "the object itself comes first";
    EXPECT_EQ(wheel.getComponentInParent<Engine>()->id, 2);
    EXPECT_EQ(frameObject.getComponentInParent<Engine>()->id, 2);
    EXPECT_EQ(bike.getComponentInParent<Engine>(), nullptr) << "parents only, not children";
}

TEST_F(LookupTest, WorldWideComponentLookupSkipsInactiveAndDisabled) {
    EXPECT_EQ(ids(world.findComponents<Part>()), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(world.findComponent<Part>()->id, 1);
    bike.getComponent<Part>()->setEnabled(false);
    EXPECT_EQ(world.findComponent<Part>()->id, 2) << "a disabled component is passed over";
    frameObject.getComponent<Engine>()->setEnabled(false);
    EXPECT_EQ(world.findComponent<Part>()->id, 3) << "an enabled one behind a disabled one on the same object";
    // Takes part 3 out together with its object, so the search moves on to `rival`.
    frameObject.setActive(false);
    EXPECT_EQ(world.findComponent<Part>()->id, 5);
    EXPECT_EQ(world.findComponent<Engine>(), nullptr);
}

}  // namespace
}  // namespace coretest
