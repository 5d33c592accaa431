// The fighter: five hits kill and empty the player's bar in steps of 0.2; a strike lands on
// the other side only; a hit is struck back once and the strike-back is not answered; the dead
// strike no more; a fighter-tagged object without a controller is logged, not a failure; a
// strike on a "playermotor" part throws the rider off when the motorcycle's controller is at
// most two levels up.
#include "engine/ui/image.h"
#include "game/match/room_manager.h"
#include "game/race/bike_animation.h"
#include "game/race/lampu_controller.h"
#include "game/brawl/struck_motorcycle.h"
#include "tests/game/brawl/brawl_world.h"

namespace game::test {
namespace {

class FighterTest : public BrawlWorld {};

// A hit costs 20 of 100 health and the bar shows health / 100, so the first leaves 80 and 0.8, and
// the fifth 0 and an empty bar. Alive turns false at exactly 0.
TEST_F(FighterTest, FiveHitsKillAndTheBarEmptiesInFifths) {
    figuraController& player = fighter("player", kPlayerFighterTag, {0.0f, 0.0f, 0.0f});
    auto& bar = world.createObject("hpBar").addComponent<engine::Image>();
    player.hpBar = engine::Handle<engine::Image>(bar);
    runFor(0.05);
    struct Row {
        int health;
        float bar;
        bool alive;
    };
    const Row after[] = {{80, 0.8f, true}, {60, 0.6f, true}, {40, 0.4f, true}, {20, 0.2f, true}, {0, 0.0f, false}};
    for (const Row& row : after) {
        player.OnDamaged();
        runFor(0.2);  // the hit reaction plays out
        EXPECT_EQ(player.health, row.health);
        // Compared with a tolerance because fifths such as 0.6 have no exact float value.
        EXPECT_NEAR(bar.fillAmount, row.bar, 1e-5f) << "at health " << row.health;
        EXPECT_EQ(player.Alive(), row.alive) << "at health " << row.health;
    }
    EXPECT_TRUE(logged("Die"));
    EXPECT_TRUE(logged("Aku kena Hit 0"));
    EXPECT_TRUE(player.animator->getBool("dying"));
}

// The foe is given a bar on purpose: its health drops to 80, yet the fill stays at 1 where a
// player's would show 0.8. No frame is run, so the health changes inside OnDamaged itself.
TEST_F(FighterTest, OnlyTheOtherSidesBarGoesDown) {
    figuraController& foe = fighter("foe", kEnemyFighterTag, {0.0f, 0.0f, 0.0f});
    auto& bar = world.createObject("hpBar").addComponent<engine::Image>();
    foe.hpBar = engine::Handle<engine::Image>(bar);
    foe.OnDamaged();
    EXPECT_EQ(foe.health, 80);
    EXPECT_EQ(bar.fillAmount, 1.0f) << "the bar is the player's";
}

TEST_F(FighterTest, AHitIsStruckBackOnceAndTheStrikeBackIsNotAnswered) {
    figuraController& a = fighter("a", kPlayerFighterTag, {0.0f, 0.0f, 0.0f});
    // One unit apart is within reach: a's striking point is at z 0.3, and the near side of b's
    // capsule at 1 - 0.35 = 0.65.
    figuraController& b = fighter("b", kEnemyFighterTag, {0.0f, 0.0f, 1.0f}, 180.0f);  // face to face
    runFor(0.05);
    a.Kicking();
    EXPECT_TRUE(a.stilPlay) << "a strike holds the fighter";
    // The blow does not land inside Kicking but some time later, so frames must pass before b's
    // health is read.
    runFor(0.3);
    EXPECT_EQ(b.health, 80) << "the kick landed";
    EXPECT_TRUE(logged("raycast hit b"));
    runFor(0.15);
    EXPECT_EQ(a.health, 80) << "b struck back 0.1 s after the hit";
    // Long enough for an answer to the answer to show. If a strike-back were itself struck back,
    // the two would trade blows until one was dead.
    runFor(2.0);
    EXPECT_EQ(a.health, 80) << "nobody answers a strike-back";
    EXPECT_EQ(b.health, 80);
    EXPECT_FALSE(a.stilPlay);
    EXPECT_FALSE(b.stilPlay);
}

TEST_F(FighterTest, AFighterSetNotToStrikeBackTakesTheBlowOnly) {
    figuraController& a = fighter("a", kPlayerFighterTag, {0.0f, 0.0f, 0.0f});
    figuraController& b = fighter("b", kEnemyFighterTag, {0.0f, 0.0f, 1.0f}, 180.0f);
    // A setting of the fighter that holds for whatever hits it, unlike the argument of
    // OnDamaged(false), which speaks for one hit.
    b.strikesBack = false;
    runFor(0.05);
    a.Kicking();
    runFor(0.8);
    EXPECT_EQ(b.health, 80);
    EXPECT_EQ(a.health, 100);
    EXPECT_FALSE(b.stilPlay) << "its hit reaction ended as usual";
}

// A strike asked for while another plays is dropped. Within 0.4 s of the punch b has lost 20; had
// all three landed it would be at 40.
TEST_F(FighterTest, AStrikeRefusedWhileOneIsPlaying) {
    figuraController& a = fighter("a", kPlayerFighterTag, {0.0f, 0.0f, 0.0f});
    figuraController& b = fighter("b", kEnemyFighterTag, {0.0f, 0.0f, 1.0f}, 180.0f);
    runFor(0.05);
    a.Pouching();
    runFor(0.1);
    a.Kicking();  // refused: the punch still plays
    a.Pouching();
    runFor(0.3);
    EXPECT_EQ(b.health, 80) << "one blow, not three";
}

TEST_F(FighterTest, TheDeadStrikeNoMore) {
    figuraController& dead = fighter("dead", kEnemyFighterTag, {0.0f, 0.0f, 0.0f});
    // Placed within reach and face to face, so a strike from the dead one would land and show in
    // its health.
    figuraController& foe = fighter("foe", kPlayerFighterTag, {0.0f, 0.0f, 1.0f}, 180.0f);
    runFor(0.05);
    for (int i = 0; i < 5; ++i) {
        dead.OnDamaged(false);  // hits that are not struck back
        runFor(0.2);
    }
    ASSERT_FALSE(dead.Alive());
    // stilPlay, which a living fighter gets back after a hit, stays set on a dead one and so keeps
    // holding it.
    EXPECT_TRUE(dead.stilPlay) << "the hit reaction leaves the dead down";
    // All three ways to start a strike are tried, as each has to refuse a dead fighter.
    dead.Kicking();
    dead.Pouching();
    dead.Attack();
    runFor(0.5);
    EXPECT_EQ(foe.health, 100) << "no strike from the dead";
    dead.OnDamaged();  // a later hit: no strike-back either
    runFor(0.5);
    // Health is not held at 0: the sixth hit takes it from 0 to -20, so code that reads it must
    // expect negative values.
    EXPECT_EQ(dead.health, -20) << "health still goes down";
    EXPECT_EQ(foe.health, 100);
    EXPECT_TRUE(dead.stilPlay);
}

// Being alive when the kick starts is not enough; it must also hold when the blow would land.
TEST_F(FighterTest, AFighterKilledMidSwingDoesNotLand) {
    figuraController& a = fighter("a", kEnemyFighterTag, {0.0f, 0.0f, 0.0f});
    figuraController& b = fighter("b", kPlayerFighterTag, {0.0f, 0.0f, 1.0f}, 180.0f);
    runFor(0.05);
    // One hit away from death, so the single OnDamaged below kills.
    a.health = 20;
    a.Kicking();
    runFor(0.1);
    a.OnDamaged(false);  // dies during its 0.3 s kick
    // Together with the 0.1 s before the hit this makes 0.5 s, well past the end of the 0.3 s
    // kick.
    runFor(0.4);
    EXPECT_EQ(b.health, 100);
}

TEST_F(FighterTest, OwnSideAndUntaggedTargetsAreLeftAlone) {
    struct Case {
        const char* tag;
        bool withController;
        const char* log;  // logged, or nullptr for nothing at all
        const char* why;
    };
    const Case cases[] = {
        {kEnemyFighterTag, true, nullptr, "the striker's own side: not even a log line"},
        {kPlayerFighterTag, false, "no figuraController on target", "a fighter tag without a controller: logged, no failure"},
        {"Untagged", false, "raycast hit target", "something else: logged, nothing happens"},
    };
    for (const Case& c : cases) {
        // Capture starts again for each row, so that a line from one row is not taken for the next
        // row's.
        engine::Log::instance().startCapture();
        figuraController& striker = fighter("striker", kEnemyFighterTag, {0.0f, 0.0f, 0.0f});
        figuraController* victim = nullptr;
        engine::GameObject* target = nullptr;
        if (c.withController) {
            victim = &fighter("target", c.tag, {0.0f, 0.0f, 1.0f}, 180.0f);
            target = &victim->gameObject();
        } else {
            target = &world.createObject("target");
            target->setTag(c.tag);
            target->transform().setPosition({0.0f, 0.9f, 1.0f});
            // Centred 0.9 up and 1.8 high, the box reaches from the floor to 1.8 with its near
            // face at z 0.7, across the path of a strike made at 0.85.
            target->addComponent<engine::BoxCollider>().size = {0.6f, 1.8f, 0.6f};
        }
        runFor(0.05);
        striker.Kicking();
        runFor(0.4);
        if (victim != nullptr) {
            EXPECT_EQ(victim->health, 100) << c.why;
        }
        if (c.log == nullptr) {
            EXPECT_FALSE(logged("raycast hit")) << c.why;
        } else {
            EXPECT_TRUE(logged(c.log)) << c.why;
        }
        EXPECT_FALSE(logged("failed on")) << c.why;
        // Both are removed because the next row builds its own pair under the same names in the
        // same places.
        world.destroy(engine::ObjectHandle(striker.gameObject()));
        world.destroy(engine::ObjectHandle(*target));
    }
}

// The struck object may be a part hanging below the one with the controller, so the search climbs
// its parents, but no more than two. The rows cover no climb, the last distance that works and the
// first that does not.
TEST_F(FighterTest, AStrikeOnAMotorcyclePartThrowsTheRiderOffFromTwoLevelsDown) {
    struct Case {
        int levels;  // from the struck part up to the motorcycle's controller
        bool crashes;
        const char* why;
    };
    const Case cases[] = {
        {0, true, "the controller's own object"},
        {2, true, "a part of a part: two levels up is found"},
        {3, false, "three levels up is too far: nothing happens"},
    };
    for (const Case& c : cases) {
        engine::Log::instance().startCapture();
        BikeControl& bike = buildBike();
        bike.gameObject().setTag("playermotor");
        // Kinematic, so that gravity does not move the motorcycle away from the strike.
        if (auto* body = bike.gameObject().getComponent<engine::RigidBody>()) body->setKinematic(true);
        // The struck collider sticks out of the motorcycle's left side at the strike's height.
        const glm::vec3 flankAt{-0.6f, 0.25f, 0.0f};
        engine::GameObject* part = &bike.gameObject();
        // Hangs each new part under the one before: 3 levels give part1, part2 and part3, with the
        // controller three parents above part3. With 0 the loop does not run, and the motorcycle's
        // own object is struck.
        for (int level = 0; level < c.levels; ++level) {
            part = &world.createObject("part" + std::to_string(level + 1), part);
            part->setTag("playermotor");
        }
        engine::GameObject& flank = *part;
        auto& box = flank.addComponent<engine::BoxCollider>();
        box.size = {0.3f, 0.8f, 0.6f};
        // Without a separate part the box is shifted inside the object, since moving the object
        // would take the motorcycle along. Otherwise the last part moves; the ones above it stay
        // at their parent's origin, so the box has the same place in each row.
        if (c.levels == 0) {
            box.center = flankAt;
        } else {
            flank.transform().setLocalPosition(flankAt);
        }
        figuraController& striker = fighter("striker", kEnemyFighterTag, {-1.6f, 0.0f, 0.0f}, 90.0f);
        runFor(0.05);
        // Asks the lookup directly before striking, so a failure further down points at the strike
        // and not at the climb.
        ASSERT_EQ(struckMotorcycle(flank) != nullptr, c.crashes) << c.why;
        striker.Pouching();
        runFor(0.4);
        EXPECT_TRUE(logged("hitted motor player")) << c.why;
        EXPECT_TRUE(logged("crash player " + flank.name())) << c.why;
        // The two lines above appear in all rows, even where no controller is found; this one
        // tells whether the crash was reached. The motorcycle here has no BikeAnimation, hence the
        // "null".
        EXPECT_EQ(logged("BIKEA null"), c.crashes) << c.why << ": the motorcycle's ForceCrash ran";
        // A controller too far up is an ordinary outcome and is not logged as an error.
        EXPECT_FALSE(logged("crash player error")) << c.why;
        world.destroy(engine::ObjectHandle(striker.gameObject()));
        world.destroy(engine::ObjectHandle(bike.gameObject()));
    }
}

// A race under way, as the rider tests run one: the room, the lights, an official race.
class RiddenMotorcycleTest : public BrawlWorld {
protected:
    void SetUp() override {
        BrawlWorld::SetUp();
        world.createObject("RoomManager").addComponent<RoomManager>();
        world.createObject("lights").addComponent<LampuController>();
        // Set after the base's SetUp, because Launcher::instance has to exist by then.
        Launcher::instance->RaceMode = "resmi";
    }
    void TearDown() override {
        // RoomManager::Instance is static and would outlast this test, so it is cleared before the
        // base takes the world down.
        RoomManager::Instance.reset();
        BrawlWorld::TearDown();
    }
};

TEST_F(RiddenMotorcycleTest, AKickOnTheChassisThrowsTheRiderOff) {
    BikeControl& bike = buildBike();
    bike.gameObject().setTag("playermotor");
    bike.transform().setPosition({0.0f, 0.75f, 0.0f});  // the chassis at the kick's height
    if (auto* body = bike.gameObject().getComponent<engine::RigidBody>()) body->setKinematic(true);
    // The strike goes by the tag of the object it meets, here the chassis and not the motorcycle's
    // own object, so the chassis needs the tag as well.
    if (engine::Transform* chassis = bike.transform().find("chassis")) chassis->gameObject().setTag("playermotor");
    {
        engine::World::BuildScope scope(world);
        engine::GameObject& rider = world.createObject("rider", &bike.gameObject());
        rider.addComponent<engine::Animator>();
        engine::GameObject& eye = world.createObject("eventPoint", &bike.gameObject());
        // This component is what the motorcycles in the test above lack. With it the forced crash
        // goes all the way and sets bike.crash.
        auto& animation = bike.gameObject().addComponent<BikeAnimation>();
        animation.myBike = engine::ObjectHandle(bike.gameObject());
        animation.player = engine::ObjectHandle(rider);
        animation.eventPoint = engine::ObjectHandle(eye);
        animation.RestTime = 5.0f;
    }
    figuraController& striker = fighter("striker", kEnemyFighterTag, {-1.0f, 0.0f, 0.0f}, 90.0f);
    // Started once motorcycle, rider and striker are all in place; the kick then falls within a
    // running race.
    startRace();
    striker.Kicking();
    runFor(0.4);
    // Confirms that the ray met the chassis, so the controller had to be found by climbing from
    // there.
    EXPECT_TRUE(logged("raycast hit chassis"));
    EXPECT_TRUE(logged("adaaa BIKEA")) << "the motorcycle's forced crash ran";
    EXPECT_TRUE(bike.crash) << "the rider is off";
}

}  // namespace
}  // namespace game::test
