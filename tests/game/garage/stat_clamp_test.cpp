// The race set-up holds the stat levels it reads inside the caps a purchase can reach, so a
// hand-edited profile store cannot take a motorcycle's mass to zero or below.
#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "game/content/bike_templates.h"
#include "game/profile/profile_keys.h"
#include "game/race/bike_control.h"
#include "game/race/motor_tuning.h"
#include "tests/game/profile/profile_fixture.h"

namespace game::test {
namespace {

// Writes stat levels into the profile store, spawns a bot from its template and reads the tuned
// mass, power and grip back from it. The levels are applied while the motorcycle is set up, so
// they must be stored before the spawn.
class StatClampTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // The world is given a pointer to a member of this fixture, so TearDown has to take the
        // system out again before the base class tears down and the member is destroyed.
        world.addSystem(&physics);
        registerBikeTemplates(world);
    }
    void TearDown() override {
        world.removeSystem(&physics);
        ProfileFixture::TearDown();
    }
    // Returns a reference into the world. The caller destroys the object when it is done with it.
    BikeControl& spawnBot(int index) {
        engine::World::BuildScope building(world);
        engine::GameObject* root = world.instantiate("PhotonPrefabs/" + std::string(bikeModel(index).botName), {}).get();
        // Throws since a fatal gtest assertion cannot be used in a function that returns a value.
        if (root == nullptr) throw std::logic_error("no template");
        return *root->getComponent<BikeControl>();
    }
    engine::PhysicsWorld physics{world};
};

TEST_F(StatClampTest, HandEditedLevelsAreHeldInsideTheCaps) {
    struct Case {
        int engine, ban, shock, frame;
        const char* why;
    };
    const Case cases[] = {
        {1000, 1000, 1000, 1000, "far past every cap: each stat acts as at its cap"},
        {-3, -3, -3, -3, "negative levels act as none, never as a weight gain or a power loss"},
    };
    for (int index = 0; index < kMotorCount; ++index) {
        const MotorTuning& t = motorTuning(index);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(t.motorType) + ": " + c.why);
            store->writeInt(keys::statKey(keys::kEngineStat, t.motorType), c.engine);
            store->writeInt(keys::statKey(keys::kBanStat, t.motorType), c.ban);
            store->writeInt(keys::statKey(keys::kShockStat, t.motorType), c.shock);
            store->writeInt(keys::statKey(keys::kFrameStat, t.motorType), c.frame);
            BikeControl& bike = spawnBot(index);
            // The sign of the row picks the expected level: 1000 acts as the cap and -3 as 0.
            // Engine and tyre levels share one cap and the two weight stats share another, so two
            // numbers cover all four stats.
            const float levels = c.engine > 0 ? static_cast<float>(t.maxStatLevel) : 0.0f;
            const float weightLevels = c.shock > 0 ? static_cast<float>(t.maxWeightStatLevel) : 0.0f;
            EXPECT_FLOAT_EQ(bike.physicsBody->mass(), t.mass - weightLevels * (t.massPerShockLevel + t.massPerFrameLevel));
            EXPECT_GT(bike.physicsBody->mass(), 0.35f * t.mass);
            // Power follows the tyre level and grip, checked next, follows the engine level. One
            // variable serves both because a row stores the same number for each stat.
            EXPECT_FLOAT_EQ(bike.bikeSetting.bikePower, t.bikePower + levels * t.powerPerTyreLevel);
            // At level 0 only the starting share of the stiffness remains, so a negative level
            // must not push the grip below that share.
            EXPECT_FLOAT_EQ(bike.wheels[1].collider->forwardFriction.stiffness,
                            levels * t.gripPerEngineLevel + t.startGripShare * t.stiffness);
            // Removed before the next row spawns its own, so that motorcycles do not pile up in
            // the physics world.
            world.destroy(engine::ObjectHandle(bike.gameObject()));
        }
    }
}

}  // namespace
}  // namespace game::test
