// The rider's look-ahead ray and crashes: the finish line above 50 speed units only, an
// obstacle throwing the rider off for RestTime, the player losing and a bot riding on, a
// forced crash, and the motorcycle's own parts ignored.
#include "engine/core/log.h"
#include "game/match/room_manager.h"
#include "game/race/bike_animation.h"
#include "game/race/race_display.h"
#include "tests/game/race/bike_world.h"

namespace game::test {
namespace {

// Gives each test a floor, a room manager, start lights and log capture, plus helpers to build a
// bike with a rider, place an obstacle and launch the bike at it.
class RiderTest : public BikeWorld {
protected:
    void SetUp() override {
        BikeWorld::SetUp();
        // The floor reaches far along +z because the bikes are launched that way.
        addFlatFloor(-100.0f, 100.0f, -100.0f, 400.0f);
        world.createObject("RoomManager").addComponent<RoomManager>();
        // The world owns the controller. This plain pointer is kept only so that tests can read
        // whether the defeat alert was shown.
        lights = &world.createObject("lights").addComponent<LampuController>();
        Launcher::instance->RaceMode = "resmi";
        engine::Log::instance().startCapture();
    }
    void TearDown() override {
        RoomManager::Instance.reset();
        BikeWorld::TearDown();
    }
    // A motorcycle with a rider (an animator and one ragdoll limb) and the ray's origin ahead.
    BikeAnimation& riderBike(bool bot = false, float restTime = 5.0f) {
        BikeControl& bike = buildBike(bot);
        // The scope lasts until the return, so it covers the field assignments below as well as
        // the creation of the objects.
        engine::World::BuildScope scope(world);
        engine::GameObject& rider = world.createObject("rider", &bike.gameObject());
        rider.transform().setLocalPosition({0.0f, 0.5f, 0.0f});
        rider.addComponent<engine::Animator>();
        engine::GameObject& limb = world.createObject("limb", &rider);
        limb.addComponent<engine::SphereCollider>().radius = 0.1f;
        limb.addComponent<engine::RigidBody>().setMass(5.0f);
        engine::GameObject& eye = world.createObject("eventPoint", &bike.gameObject());
        // Ahead of and above the bike's origin. After a launch from z = 20 at height 0.8, the ray
        // starts at z = 20.8 and height 1.1.
        eye.transform().setLocalPosition({0.0f, 0.3f, 0.8f});
        auto& animation = bike.gameObject().addComponent<BikeAnimation>();
        animation.myBike = engine::ObjectHandle(bike.gameObject());
        animation.player = engine::ObjectHandle(rider);
        animation.eventPoint = engine::ObjectHandle(eye);
        animation.RestTime = restTime;
        return animation;
    }
    void obstacleAhead(const char* name, float z, bool trigger = false) {
        engine::GameObject& thing = world.createObject(name);
        thing.transform().setPosition({0.0f, 0.9f, z});
        auto& box = thing.addComponent<engine::BoxCollider>();
        // Centred at 0.9 and 1.5 high, the box spans heights 0.15 to 1.65, so a level ray at 1.1
        // meets it. Its near face lies 0.1 before the given z.
        box.size = {6.0f, 1.5f, 0.2f};
        box.isTrigger = trigger;
    }
    // Runs the race start, then launches the bike at `unitsOfSpeed` toward +z.
    void launch(BikeAnimation& animation, float unitsOfSpeed) {
        runFor(7.05);
        BikeControl& bike = *animation.BikeScript;
        // Placed only after the start sequence, so the distance to the obstacle does not depend on
        // how the bike settled or moved meanwhile.
        bike.transform().setPosition({0.0f, 0.8f, 20.0f});
        // Speed units are metres per second times 2.7, so 60 units become about 22.2 m/s.
        bike.physicsBody->setVelocity({0.0f, 0.0f, unitsOfSpeed / 2.7f});
    }
    LampuController* lights = nullptr;
};

TEST_F(RiderTest, TheFinishLineCountsOnlyAboveFiftySpeedUnits) {
    struct Case {
        float speed;
        bool finishes;
    };
    // Even 40 units is about 14.8 m/s, or some 4.4 m in 0.3 s, while the line is about 1.1 m ahead
    // of the ray. The slow bike therefore gets there too, and only its speed keeps it from
    // finishing.
    for (const Case& c : {Case{70.0f, true}, Case{40.0f, false}}) {
        SCOPED_TRACE(c.speed);
        BikeAnimation& animation = riderBike();
        obstacleAhead("finish", 22.0f, true);
        launch(animation, c.speed);
        runFor(0.3);
        EXPECT_EQ(animation.BikeScript->meFinish, c.finishes);
        EXPECT_FALSE(animation.BikeScript->crash) << "a trigger line is no obstacle";
        for (engine::GameObject* root : world.rootObjects()) {
            // The line and the bike are removed so that the second case does not meet leftovers of
            // the first. The floor, room manager and lights stay.
            if (root->name() == "finish" || root->name() == "player bike") world.destroy(engine::ObjectHandle(root));
        }
    }
}

TEST_F(RiderTest, AnObstacleThrowsThePlayerOffAndTheRaceIsLost) {
    BikeAnimation& animation = riderBike();
    // The near face is at 21.1, just 0.3 ahead of the ray's start, so 0.1 s at about 22 m/s is
    // plenty to reach it.
    obstacleAhead("wall", 21.2f);
    launch(animation, 60.0f);
    runFor(0.1);
    BikeControl& bike = *animation.BikeScript;
    ASSERT_TRUE(bike.crash);
    EXPECT_EQ(animation.player->transform().parent(), nullptr) << "the rider is thrown off";
    EXPECT_FALSE(animation.animator->enabled());
    engine::Transform* limb = animation.player->transform().find("limb");
    ASSERT_NE(limb, nullptr);
    const auto* limbBody = limb->gameObject().getComponent<engine::RigidBody>();
    ASSERT_NE(limbBody, nullptr);
    EXPECT_FALSE(limbBody->isKinematic()) << "the limbs are a ragdoll";
    // The loss is not announced at the moment of the crash, only once the rest is over.
    EXPECT_FALSE(lights->defeatShown);
    // With the 0.1 s already run this makes 5.1 s, just past the default RestTime of 5.
    runFor(5.0);
    EXPECT_FALSE(bike.crash) << "back on after RestTime";
    EXPECT_TRUE(bike.pelanggaran);
    EXPECT_TRUE(lights->defeatShown) << "a crashed player loses";
    EXPECT_EQ(animation.player->transform().parent(), &bike.transform());
    EXPECT_TRUE(animation.animator->enabled());
}

TEST_F(RiderTest, ACrashedBotRidesOn) {
    BikeAnimation& animation = riderBike(true);
    obstacleAhead("wall", 21.2f);
    launch(animation, 60.0f);
    runFor(0.1);
    ASSERT_TRUE(animation.BikeScript->crash);
    runFor(5.0);
    EXPECT_FALSE(animation.BikeScript->crash);
    // Same wall, speed and rest as for the player, but a bot recovers without being marked as
    // having lost.
    EXPECT_FALSE(animation.BikeScript->pelanggaran);
    EXPECT_TRUE(logged("Crash bot 1"));
}

TEST_F(RiderTest, ForcedCrashesNeedNoSpeedAndARestOfZeroRecoversAtOnce) {
    BikeAnimation& standing = riderBike();
    // Starts the race without a launch, so the bike has no speed of its own when the crash is
    // forced.
    startRace();
    standing.BikeScript->ForceCrash();
    EXPECT_TRUE(logged("adaaa BIKEA"));
    EXPECT_TRUE(standing.BikeScript->crash) << "even at a standstill";
    // Removed before the second bike is built, so the two cases cannot affect each other.
    world.destroy(engine::ObjectHandle(standing.gameObject()));

    BikeAnimation& quick = riderBike(false, 0.0f);
    startRace();
    // Called on the animation directly, where the first case went through the bike's controller.
    // No frame runs before the checks, so the crash and the recovery both complete within this
    // call.
    quick.ForceCrash();
    EXPECT_FALSE(quick.BikeScript->crash) << "put back in the same step";
    EXPECT_TRUE(quick.BikeScript->pelanggaran) << "and the player has lost";
}

TEST_F(RiderTest, TheRayIgnoresTheMotorcycleItself) {
    BikeAnimation& animation = riderBike();
    // Turn the ray back into the bike's own chassis.
    animation.eventPoint->transform().setLocalPosition({0.0f, 0.35f, 0.9f});
    // Half a turn about the vertical axis points the ray toward the rear, through the bike itself.
    animation.eventPoint->transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
    // No obstacle is placed and the ray runs level above the floor, so a crash here could only
    // come from the bike's own colliders.
    launch(animation, 70.0f);
    runFor(0.3);
    EXPECT_FALSE(animation.BikeScript->crash);
}

}  // namespace
}  // namespace game::test
