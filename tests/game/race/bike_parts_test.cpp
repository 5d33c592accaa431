// A motorcycle with the template's pieces (game/content/bike_parts.h) on real physics: the
// rider's limbs follow it without colliding while riding, even fast enough for the look-ahead
// ray to act; a crash wakes them as a ragdoll that falls freely; and the controller finds and
// drives every piece: brake light, engine layers, skid smoke with the bank's clips, speed lines,
// boost flames and nitro.
#include <stdexcept>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/rider_pose.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "game/content/bike_parts.h"
#include "game/content/sound_bank.h"
#include "game/race/bike_animation.h"
#include "tests/game/race/bike_world.h"

namespace game::test {
namespace {

class BikeParts : public BikeWorld {
protected:
    void SetUp() override {
        BikeWorld::SetUp();
        world.addSystem(&audio);
        addFlatFloor(-50.0f, 50.0f, -50.0f, 400.0f);
        world.find("floor")->setTag("street");
    }
    void TearDown() override {
        world.removeSystem(&audio);
        BikeWorld::TearDown();
    }

    // The fixture's bike with a visible body, a rider on it and the pieces, as a template
    // lays them out.
    BikeAnimation& partsBike() {
        BikeControl& bike = buildBike();
        bike.activeControl = true;
        bike.controlMode = ControlMode::touch;
        engine::World::BuildScope scope(world);
        engine::GameObject& root = bike.gameObject();
        engine::GameObject& body = world.createObject("MainBody", &root);
        bike.bikeSetting.MainBody = engine::ObjectHandle(body);
        engine::GameObject& rider = world.createObject("rider", &body);
        rider.transform().setLocalPosition({0.0f, 0.6f, -0.1f});
        engine::addRiderStates(rider.addComponent<engine::Animator>());
        engine::GameObject& eye = world.createObject("eventPoint", &root);
        eye.transform().setLocalPosition({0.0f, 0.4f, 0.95f});
        auto& animation = root.addComponent<BikeAnimation>();
        animation.myBike = engine::ObjectHandle(root);
        animation.player = engine::ObjectHandle(rider);
        animation.eventPoint = engine::ObjectHandle(eye);
        addBikeParts(world, root, body, rider, bike, bike.bikeSetting, {&bike.SpeedLines, &animation});
        return animation;
    }
    static std::vector<engine::RigidBody*> limbs(const BikeAnimation& animation) {
        return animation.player->getComponentsInChildren<engine::RigidBody>(true);
    }
    // The piece's component; a missing one fails the test through the exception.
    template <typename T> static T& piece(const engine::GameObject& object) {
        T* found = object.getComponent<T>();
        if (found == nullptr) throw std::runtime_error(object.name() + " lacks the component");
        return *found;
    }
    static engine::AudioSource& sound(const engine::ObjectHandle& object) { return piece<engine::AudioSource>(*object); }
    static engine::ParticleSystem& particles(const engine::ObjectHandle& object) {
        return piece<engine::ParticleSystem>(*object);
    }

    engine::AudioSystem audio;  // headless: the null device
};

TEST_F(BikeParts, RidingTheLimbsFollowTheRiderWithoutColliding) {
    BikeAnimation& animation = partsBike();
    BikeControl& bike = *animation.BikeScript;
    ASSERT_EQ(limbs(animation).size(), 11u) << "hips, torso, head, two arms and two legs of two pieces each";
    std::vector<glm::vec3> seated;
    for (const engine::RigidBody* limb : limbs(animation)) seated.push_back(limb->transform().localPosition());
    startRace();
    runFor(7.05);  // standing through the countdown
    // Fast enough for the look-ahead ray, which must not take the bike's own parts for an obstacle.
    bike.physicsBody->setVelocity(bike.transform().forward() * 25.0f);
    runFor(1.0);
    ASSERT_GT(bike.speed, 50.0f);
    EXPECT_FALSE(bike.crash);
    EXPECT_EQ(animation.player->transform().parent(), &bike.bikeSetting.MainBody->transform());
    const std::vector<engine::RigidBody*> riding = limbs(animation);
    for (std::size_t i = 0; i < riding.size(); ++i) {
        SCOPED_TRACE(riding[i]->gameObject().name());
        EXPECT_TRUE(riding[i]->isKinematic());
        EXPECT_FALSE(riding[i]->enabled()) << "a seated limb stays out of the physics world";
        EXPECT_FALSE(piece<engine::Collider>(riding[i]->gameObject()).enabled());
        EXPECT_LT(glm::distance(riding[i]->transform().localPosition(), seated[i]), 1e-4f) << "kept its seat";
    }
}

TEST_F(BikeParts, ACrashWakesTheLimbsAsARagdollThatFallsFreely) {
    BikeAnimation& animation = partsBike();
    startRace();
    runFor(0.5);
    const std::vector<engine::RigidBody*> pieces = limbs(animation);
    std::vector<glm::vec3> seated;
    for (const engine::RigidBody* limb : pieces) seated.push_back(limb->transform().localPosition());
    animation.ForceCrash();
    world.runFrame(0.02);
    EXPECT_TRUE(sound(animation.crashSound).playing());
    for (engine::RigidBody* limb : pieces) {
        SCOPED_TRACE(limb->gameObject().name());
        EXPECT_FALSE(limb->isKinematic());
        EXPECT_TRUE(piece<engine::Collider>(limb->gameObject()).enabled());
    }
    // The first 0.1 s every piece falls alike: none starts inside another or the chassis, which
    // would hold it back or push it away.
    for (int step = 0; step < 4; ++step) world.runFrame(0.02);
    const glm::vec3 fall = pieces[0]->transform().localPosition() - seated[0];
    ASSERT_LT(fall.y, -0.03f) << "the ragdoll falls";
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        SCOPED_TRACE(pieces[i]->gameObject().name());
        EXPECT_LT(glm::distance(pieces[i]->transform().localPosition() - seated[i], fall), 0.002f);
    }
}

// The limbs join the physics world only when the rider is thrown: they must leave at the
// motorcycle's speed (a seated limb has no motion of its own), on the first crash and on a
// later one, after the last ragdoll's tumble.
TEST_F(BikeParts, ThrownLimbsFlyOnAtTheMotorcyclesSpeed) {
    BikeAnimation& animation = partsBike();
    BikeControl& bike = *animation.BikeScript;
    animation.RestTime = 1.0f;
    startRace();
    runFor(7.05);
    for (int crash = 0; crash < 2; ++crash) {
        SCOPED_TRACE(crash == 0 ? "the first crash" : "a crash after the rider was put back");
        bike.physicsBody->setVelocity(bike.transform().forward() * 25.0f);
        runFor(0.05);
        const glm::vec3 bikeVelocity = bike.physicsBody->velocity();
        ASSERT_GT(glm::length(bikeVelocity), 15.0f);
        animation.ForceCrash();
        world.runFrame(0.02);
        for (const engine::RigidBody* limb : limbs(animation)) {
            SCOPED_TRACE(limb->gameObject().name());
            ASSERT_TRUE(limb->enabled());
            EXPECT_LT(glm::distance(limb->velocity(), bikeVelocity), 3.0f);
        }
        runFor(1.5);  // the rest time: back on the motorcycle
        ASSERT_FALSE(bike.crash);
    }
}

TEST_F(BikeParts, TheControllerDrivesEveryPiece) {
    BikeAnimation& animation = partsBike();
    BikeControl& bike = *animation.BikeScript;
    startRace();
    runFor(0.5);
    // Standing: the tail light comes up, the idle layer runs, each wheel has its smoke.
    ASSERT_EQ(bike.bikeLights.brakeLights.size(), 1u);
    const auto& lamp = piece<engine::Light>(*bike.bikeLights.brakeLights[0]);
    EXPECT_GT(lamp.intensity, 6.0f);
    EXPECT_GT(lamp.colour.r, 5.0f * lamp.colour.g) << "red";
    EXPECT_TRUE(sound(bike.bikeSounds.IdleEngine).playing());
    EXPECT_TRUE(sound(bike.bikeSounds.HighEngine).playing()) << "the layers loop from the start, mixed by volume";
    EXPECT_FALSE(bike.Particle[0].empty());
    EXPECT_FALSE(bike.Particle[1].empty());

    // The speed lines show and hide.
    ASSERT_FALSE(bike.SpeedLines->activeSelf());
    bike.AddEffectSpeedlines();
    runFor(0.2);
    EXPECT_GT(particles(bike.SpeedLines).aliveCount(), 0u);
    bike.RemoveEffectSpeedlines();
    EXPECT_FALSE(bike.SpeedLines->activeSelf());

    // The boost in gear 1: flames up, nitro on.
    bike.GasMotor();
    runFor(0.2);
    ASSERT_EQ(bike.currentGear, 1);
    bike.AddThurst();
    runFor(0.5);
    for (const engine::ObjectHandle* flame : {&bike.bikeParticles.shiftParticle1, &bike.bikeParticles.shiftParticle2}) {
        EXPECT_GT(particles(*flame).emissionRate(), 45.0f);
        EXPECT_GT(particles(*flame).aliveCount(), 0u);
    }
    EXPECT_TRUE(sound(bike.bikeSounds.nitro).playing());

    // A hard brake at speed: the street's skid clip from the sound bank.
    bike.UnGasMotor();
    bike.physicsBody->setVelocity(bike.transform().forward() * 15.0f);
    bike.brake = true;
    runFor(0.1);
    const engine::AudioSource& rear = sound(bike.Particle[1]);
    EXPECT_EQ(rear.clip, &sounds::skid());
    EXPECT_TRUE(rear.playing());
    EXPECT_TRUE(particles(bike.Particle[1]).playing());
}

// The knock is the body meeting something solid: not the road it rides on by its wheels' rays,
// not a line or a balloon (triggers), and once per meeting, not every step it leans on a wall.
TEST_F(BikeParts, TheBodyKnocksOnAWallOnceAndNeverOnTheRoadOrALine) {
    BikeAnimation& animation = partsBike();
    BikeControl& bike = *animation.BikeScript;
    auto across = [&](const char* name, float z, glm::vec3 size, bool trigger) {
        engine::GameObject& object = world.createObject(name);
        object.transform().setPosition({0.0f, size.y * 0.5f, z});
        auto& box = object.addComponent<engine::BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
    };
    across("finish", 4.0f, {10.0f, 2.0f, 0.2f}, true);
    across("wall", 8.0f, {10.0f, 3.0f, 1.0f}, false);
    const engine::AudioSource& knock = sound(bike.bikeSounds.lowCrash);
    startRace();
    // Dropped on its wheels and standing: the road is no knock.
    for (int frame = 0; frame < 80; ++frame) {
        world.runFrame(0.025);
        ASSERT_FALSE(knock.playing()) << "frame " << frame << " on the road";
    }
    // Slower than the rider's look-ahead ray acts at, through the line and into the wall.
    bike.physicsBody->setVelocity(bike.transform().forward() * 9.0f);
    bool knocked = false;
    for (int frame = 0; frame < 80 && !knocked; ++frame) {
        world.runFrame(0.025);
        knocked = knock.playing();
        if (!knocked) {
            ASSERT_LT(bike.transform().position().z, 6.9f) << "into the wall without a knock";
        }
    }
    ASSERT_TRUE(knocked) << "stopped at z " << bike.transform().position().z;
    EXPECT_GT(bike.transform().position().z, 6.0f) << "knocked at the wall, not at the line";
    EXPECT_FALSE(bike.crash);
    // Leaning on the wall is the same meeting: no second knock.
    sound(bike.bikeSounds.lowCrash).stop();
    for (int frame = 0; frame < 40; ++frame) {
        bike.physicsBody->addForce(bike.transform().forward() * 500.0f);
        world.runFrame(0.025);
        ASSERT_FALSE(knock.playing()) << "frame " << frame << " against the wall";
    }
}

}  // namespace
}  // namespace game::test
