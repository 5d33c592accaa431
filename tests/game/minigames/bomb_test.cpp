// The bomb and the booster: one explosion however many colliders set it off together, a
// booster that boosts at every entry and never goes off, and a blast that throws off every
// player's rider in its radius and pushes the bodies there away.
#include "game/minigames/bomb.h"
#include "tests/game/minigames/weapons_world.h"

namespace game::test {
namespace {

// Runs bombs and boosters in a headless world, frame by frame, and checks what they leave behind.
// The fixture registers a blast template that counts its own builds, so a test tells an explosion
// from a boost by that count, by a handle to the charge's object and by flags on the motorcycles.
// The tests place the charge first, let frames pass, and then bring in the body that enters its
// trigger.
constexpr float kFrame = 0.025f;
constexpr const char* kBlast = "test/blast";

class Bombs : public WeaponsWorld {
protected:
    void SetUp() override {
        WeaponsWorld::SetUp();
        world.registerTemplate(kBlast, [this](engine::World& w) -> engine::GameObject& {
            ++blasts;
            return w.createObject("blast");
        });
    }
    // A bomb's trigger sphere at `at`.
    bomb& addBomb(glm::vec3 at, int c, float volume = 0.5f) {
        engine::GameObject& object = world.createObject("bomb");
        object.transform().setPosition(at);
        auto& trigger = object.addComponent<engine::SphereCollider>();
        trigger.radius = volume;
        trigger.isTrigger = true;
        auto& charge = object.addComponent<bomb>();
        charge.exp = kBlast;
        // The tests pass 0 for a charge that explodes and 1 for one that boosts.
        charge.SetC(c);
        return charge;
    }
    // Without gravity the box stays where it is put, so a box placed inside a trigger is still
    // there when the physics step runs.
    engine::RigidBody& addLooseBox(const char* name, glm::vec3 at) {
        engine::GameObject& object = world.createObject(name);
        object.transform().setPosition(at);
        object.addComponent<engine::BoxCollider>().size = glm::vec3(0.3f);
        auto& body = object.addComponent<engine::RigidBody>();
        body.setUseGravity(false);
        return body;
    }
    // Adding 0.5 rounds to the nearest frame: 0.1 / 0.025f comes out just under 4, and plain
    // truncation would run 3 frames.
    void frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) world.runFrame(kFrame);
    }
    int blasts = 0;
};

TEST_F(Bombs, ABombExplodesOnceWhenSeveralCollidersEnterInTheSameStep) {
    const bomb& charge = addBomb({0.0f, 50.0f, 0.0f}, 0);
    // The explosion destroys the bomb's object and leaves `charge` dangling, so its end is checked
    // through a handle.
    const engine::ObjectHandle bombObject(charge.gameObject());
    world.runFrame(kFrame);
    addLooseBox("first", {0.1f, 50.0f, 0.0f});
    addLooseBox("second", {-0.1f, 50.0f, 0.0f});
    addLooseBox("third", {0.0f, 50.1f, 0.0f});
    world.runFrame(kFrame);
    EXPECT_EQ(blasts, 1);
    frames(0.1);
    EXPECT_EQ(blasts, 1);
    EXPECT_TRUE(bombObject.empty());
}

TEST_F(Bombs, ABoosterBoostsAtEveryEntryAndNeverExplodes) {
    addFlatFloor(-20.0f, 20.0f, -20.0f, 20.0f);
    const bomb& booster = addBomb({0.0f, 0.6f, 5.0f}, 1, 0.8f);
    const engine::ObjectHandle boosterObject(booster.gameObject());
    BikeControl& bike = buildBike();
    frames(0.2);
    ASSERT_FALSE(bike.dapatBalonBeruntung);
    for (int entry = 1; entry <= 2; ++entry) {
        SCOPED_TRACE(entry);
        bike.transform().setPosition({0.0f, 0.6f, 5.0f});
        frames(0.1);
        EXPECT_TRUE(bike.dapatBalonBeruntung);
        EXPECT_TRUE(logged("dapat rb 48"));  // the chassis's parent carries the controller
        // Cleared by hand, so the second pass succeeds only if the second entry sets it again.
        bike.dapatBalonBeruntung = false;
        bike.transform().setPosition({0.0f, 0.6f, -5.0f});  // out again
        frames(0.1);
    }
    EXPECT_EQ(blasts, 0);
    EXPECT_FALSE(boosterObject.empty());
}

TEST_F(Bombs, ABlastThrowsOffEveryPlayersRiderInItsRadiusAndPushesTheBodiesThereAway) {
    addFlatFloor(-20.0f, 20.0f, -20.0f, 20.0f);
    const glm::vec3 centre{0.0f, 1.0f, 0.0f};
    addBomb(centre, 0);
    // From the centre to the roots it is about 2.2 m on the left, 2.7 m on the right and 12 m to
    // the far one; the crate is 3 m away.
    BikeControl& left = addMotorcycle("left rider", false, {-2.0f, 0.1f, 0.0f});
    BikeControl& right = addMotorcycle("right rider", false, {2.5f, 0.1f, 0.0f});
    BikeControl& far = addMotorcycle("far rider", false, {12.0f, 0.1f, 0.0f});
    engine::RigidBody& crate = addLooseBox("crate", {0.0f, 1.0f, 3.0f});
    frames(0.3);
    // Nobody may have fallen while settling, or the crashes below would not prove the blast.
    ASSERT_FALSE(left.crash || right.crash);
    engine::RigidBody& stone = addLooseBox("stone", centre + glm::vec3(0.2f, 0.0f, 0.0f));  // sets it off
    world.runFrame(kFrame);
    EXPECT_EQ(blasts, 1);
    EXPECT_TRUE(left.crash);
    EXPECT_TRUE(right.crash);
    EXPECT_FALSE(far.crash) << "outside the 5 m radius";
    EXPECT_TRUE(logged("ada nearby crate"));
    world.runFrame(kFrame);  // the push acts in the next step
    EXPECT_GT(crate.velocity().z, 0.5f) << "pushed away from the bomb";
    EXPECT_GT(stone.velocity().x, 0.5f) << "and the body that set it off";
}

}  // namespace
}  // namespace game::test
