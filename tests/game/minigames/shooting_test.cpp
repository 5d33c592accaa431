// The gun and its bullets: the trigger's rhythm and the muzzle flash, the launch velocity,
// what a bullet does to what it meets (its own motorcycle, a wall, a bot's part at full speed),
// its two-second life, and the link from the motorcycle's fire button and key to the gun.
#include <algorithm>
#include <map>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/render/particle_system.h"
#include "game/content/race_arenas.h"
#include "game/minigames/gun_mount.h"
#include "game/minigames/missile.h"
#include "tests/game/minigames/weapons_world.h"

namespace game::test {
namespace {

// Fires the gun, directly or through its held trigger, and follows the bullets by running the
// world in 25 ms frames. The fixture adds frame stepping and a muzzle flash to the weapons world;
// a derived fixture plugs in an input system for the tests that press keys. Bullets are looked up
// by object name, so tests that run several cases destroy their objects before the next one
// begins. Results are read from the bullet's state, the motorcycles' crash flags and the captured
// log.
constexpr float kFrame = 0.025f;

class Shooting : public WeaponsWorld {
protected:
    // Rounds to whole frames, so a test can stop one frame short of a deadline: 1.0 - kFrame gives
    // 39 frames, and kFrame alone gives 1.
    void frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) world.runFrame(kFrame);
    }
    engine::ParticleSystem& addFlash(ShootingPlayer& gun) {
        engine::ParticleSettings settings;
        // The flash must not start by itself, or seeing it play would say nothing about the
        // trigger.
        settings.playOnStart = false;
        auto& flash = world.createObject("muzzleflash", &gun.gameObject()).addComponent<engine::ParticleSystem>(settings);
        gun.muzzleflash = engine::Handle<engine::ParticleSystem>(&flash);
        return flash;
    }
};

TEST_F(Shooting, HoldingTheTriggerFiresAtOnceThenEveryFireRateAndLettingGoStopsTheShotsAndTheFlash) {
    ShootingPlayer& gun = addShooter({0.0f, 50.0f, 0.0f});
    engine::ParticleSystem& flash = addFlash(gun);
    world.runFrame(kFrame);
    // When each bullet first showed, by its object.
    std::map<std::uint64_t, double> shots;
    // Looks after each frame, since a bullet is gone two seconds after its shot. The bullets share
    // one name, so the serial tells them apart, and emplace keeps the first time stored for a
    // serial when the same bullet is seen again.
    auto watch = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
            world.runFrame(kFrame);
            for (engine::GameObject* object : world.rootObjects()) {
                if (object->name() == "peluru") shots.emplace(engine::ObjectHandle(object).serial(), world.time().time);
            }
        }
    };
    const double pressedAt = world.time().time;
    gun.InvokeFire();
    EXPECT_TRUE(gun.firing);
    EXPECT_TRUE(logged("assss"));
    watch(1.1);
    EXPECT_TRUE(flash.playing()) << "the flash burns while the trigger is held";
    gun.StopInvokeFire();
    // Three more shot intervals pass with the trigger released; a shot that still came would be
    // recorded and break the count of three.
    watch(1.5);
    EXPECT_FALSE(gun.firing);
    EXPECT_FALSE(flash.playing());
    EXPECT_TRUE(logged("GetMouseButtonUp up"));

    std::vector<double> times;
    for (const auto& [serial, seen] : shots) times.push_back(seen - pressedAt);
    // The map is ordered by serial, not by time, so the times are sorted before their differences
    // are taken.
    std::sort(times.begin(), times.end());
    ASSERT_EQ(times.size(), 3u) << "shots at 0, 0.5 and 1 s of the 1.1 s hold; none after the release";
    EXPECT_NEAR(times[0], kFrame, 1e-6) << "the first shot comes in the next frame";
    EXPECT_NEAR(times[1] - times[0], gun.fireRate, 1e-6);
    EXPECT_NEAR(times[2] - times[1], gun.fireRate, 1e-6);
}

TEST_F(Shooting, ABulletLeavesAtMuzzleSpeedPlusTheShootersVelocityAndThePushActsOneStep) {
    // Facing +x while the shooter slides along +z keeps the two parts of the launch velocity on
    // separate axes: 500 from the muzzle in x, 12 from the shooter in z.
    ShootingPlayer& gun = addShooter({0.0f, 50.0f, 0.0f}, 90.0f);  // the gun faces +x
    world.runFrame(kFrame);
    gun.ParentBike->setVelocity({0.0f, 0.0f, 12.0f});  // the shooter slides sideways
    gun.Fire();
    bullet* round = flyingBullet();
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->parent, "shooter");
    auto& body = *round->getComponent<engine::RigidBody>();
    // Copied before a physics step runs, so it holds the launch velocity without the push.
    const glm::vec3 launched = body.velocity();
    EXPECT_NEAR(launched.x, 500.0f, 1e-3f);
    EXPECT_NEAR(launched.y, 0.0f, 1e-3f);
    EXPECT_NEAR(launched.z, 12.0f, 1e-3f);
    world.runFrame(kFrame);
    // Force times step time over mass is the speed gained: 100 N for a 0.02 s step would give a 1
    // kg body 2 m/s.
    const float push = ShootingPlayer::kLaunchPush * world.time().fixedDeltaTime / body.mass();
    EXPECT_NEAR(body.velocity().x, 500.0f + push, 1e-2f) << "100 N for the one step it was added for";
    world.runFrame(kFrame);
    EXPECT_NEAR(body.velocity().x, 500.0f + push, 1e-2f) << "and no longer";
}

TEST_F(Shooting, WhatABulletMeetsDecidesWhatItDoes) {
    struct Case {
        const char* target;
        const char* tag;
        bool bursts;
        const char* line;  // a log line the hit writes, "" for none checked
        const char* why;
    };
    const Case cases[] = {
        {"own", "playermotor", false, "", "the shooter's own motorcycle lets its bullets pass"},
        {"wall", "Untagged", true, "Object that collided with me: wall my parent shooter", "anything else stops it"},
        {"bot part", "bot", true, "BIKEA null", "a bot's part with no controller above it crashes nobody"},
    };
    ShootingPlayer& gun = addShooter({0.0f, 50.0f, 0.0f});
    world.runFrame(kFrame);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        engine::Log::instance().startCapture();
        // The box spans z 39.75 to 40.25, straight ahead of the muzzle at z 1.
        engine::BoxCollider& target = addStaticBoxAt(c.target, {0.0f, 50.0f, 40.0f});
        target.gameObject().setTag(c.tag);
        gun.Fire();
        bullet* round = flyingBullet();
        ASSERT_NE(round, nullptr);
        // At 500 m/s the 39 m take about 0.08 s, so 0.2 s covers the hit and ends long before the
        // bullet bursts by age at one second. A burst seen here therefore comes from the target.
        frames(0.2);
        EXPECT_EQ(round->AlreadyExploded, c.bursts);
        EXPECT_EQ(logged("kena"), c.bursts);
        EXPECT_EQ(round->pelor.empty(), c.bursts) << "the visible round goes at impact";
        if (*c.line != '\0') {
            EXPECT_TRUE(logged(c.line));
        }
        if (c.bursts) {
            auto& body = *round->getComponent<engine::RigidBody>();
            EXPECT_EQ(glm::length(body.velocity()), 0.0f);
            // Stopped, kinematic and out of the collisions, the spent round stays at the point of
            // impact and can hit nothing more while its sparks burn.
            EXPECT_TRUE(body.isKinematic());
            EXPECT_FALSE(body.detectCollisions());
            // A round covers 10 m in one physics step, so ending within 1 m of the target shows
            // that it was stopped at the contact and not at the end of the step.
            EXPECT_NEAR(round->transform().position().z, 40.0f, 1.0f) << "it stopped at the target";
            EXPECT_GT(round->explode->aliveCount(), 0u) << "the impact sparks fly";
        }
        // Both must go before the next case: flyingBullet finds a round by name and could return
        // this one, and the old target would stand where the next is placed.
        world.destroy(engine::ObjectHandle(round->gameObject()));
        world.destroy(engine::ObjectHandle(target.gameObject()));
    }
}

TEST_F(Shooting, ABulletAtFullSpeedThrowsOffTheRiderOfABotWhoseThinPartItHits) {
    // 500 m/s is 10 m a physics step: a 5 cm plate lies between two steps' poses, and the plate
    // sits two levels under the controller (root, MainBody, plate), not on its object.
    addFlatFloor(-20.0f, 20.0f, -20.0f, 60.0f);
    // Turned by 180 degrees, the bike has its local +z toward the gun, which puts the plate's 1.2
    // m offset on the side the bullet comes from.
    BikeControl& bot = addMotorcycle("bot", true, {0.0f, 0.1f, 40.0f}, 180.0f);  // facing the shooter
    engine::GameObject& plate = world.createObject("plate", bot.bikeSetting.MainBody.get());
    // The bullet meets the plate's own collider, so the plate itself needs the tag.
    plate.setTag("bot");
    plate.transform().setLocalPosition({0.0f, 0.7f, 1.2f});
    plate.addComponent<engine::BoxCollider>().size = {1.0f, 1.4f, 0.05f};
    frames(0.5);
    // The bike must have settled without a crash, or the one checked at the end could come from
    // the drop onto the floor.
    ASSERT_FALSE(bot.crash);
    ShootingPlayer& gun = addShooter({0.0f, 0.8f, 0.0f});
    world.runFrame(kFrame);
    gun.Fire();
    frames(0.2);
    EXPECT_TRUE(logged("Object that collided with me: plate my parent shooter"));
    EXPECT_TRUE(logged("dapat rb 45 plate")) << "the controller found two levels up";
    EXPECT_TRUE(bot.crash) << "the rider is thrown off";
}

TEST_F(Shooting, TheSwivelTurnsTheGunOntoABotInTheNextLaneWithinItsReach) {
    struct Case {
        float ahead;  // m from the muzzle to the bot along the lane
        bool hit;
        const char* why;
    };
    const Case cases[] = {
        {40.0f, true, "4.66 m across at 40 m ahead: 6.6 degrees off, inside the reach"},
        {12.0f, false, "at 12 m ahead: 21 degrees off, beyond it; the gun fires straight"},
    };
    addFlatFloor(-20.0f, 20.0f, -20.0f, 80.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The second case expects the chassis line to be absent although the first case writes it,
        // so each case needs a capture of its own.
        engine::Log::instance().startCapture();
        // The gun sits 1 m ahead of the shooter's centre, hence the 1.0 added to the distance. The
        // angle off the lane is atan(4.66 / ahead): 6.6 degrees at 40 m, 21.2 degrees at 12 m.
        BikeControl& bot = addMotorcycle("bot", true, {-4.66f, 0.1f, 1.0f + c.ahead});
        ShootingPlayer& gun = addShooter({0.0f, 0.45f, 0.0f});
        auto& mount = gun.gameObject().addComponent<GunMount>();
        mount.gun = engine::Handle<ShootingPlayer>(&gun);
        frames(0.5);
        ASSERT_FALSE(bot.crash);
        gun.InvokeFire();
        // Shorter than the 0.5 s between shots, so a single bullet decides the case.
        frames(0.3);
        EXPECT_EQ(bot.crash, c.hit);
        EXPECT_EQ(logged("Object that collided with me: chassis"), c.hit);
        gun.StopInvokeFire();
        world.runFrame(kFrame);
        EXPECT_NEAR(gun.transform().forward().z, 1.0f, 1e-6f) << "straight again once let go";
        // Loops until no object of that name is found. No frame runs in between, so this relies on
        // find no longer returning an object once destroy has been called on it.
        for (const char* name : {"bot", "shooter", "peluru"}) {
            while (engine::GameObject* object = world.find(name).get()) world.destroy(engine::ObjectHandle(object));
        }
    }
}

TEST_F(Shooting, ABulletBurstsOneSecondAfterTheShotAndIsGoneAfterTwo) {
    ShootingPlayer& gun = addShooter({0.0f, 50.0f, 0.0f});
    world.runFrame(kFrame);
    gun.Fire();
    bullet* round = flyingBullet();
    ASSERT_NE(round, nullptr);
    // The object is destroyed at two seconds and `round` dangles from then on, so the last checks
    // go through this handle.
    const engine::ObjectHandle shot(round->gameObject());
    // Frame 39, the last one before the burst; the single frame run next is the 40th. The second
    // half repeats this with frames 79 and 80.
    frames(1.0 - kFrame);
    EXPECT_FALSE(round->AlreadyExploded);
    EXPECT_FALSE(round->pelor.empty());
    frames(kFrame);
    EXPECT_TRUE(round->AlreadyExploded) << "one second: it bursts in the air";
    EXPECT_TRUE(round->pelor.empty());
    EXPECT_GT(round->explode->aliveCount(), 0u);
    frames(1.0 - kFrame);
    EXPECT_FALSE(shot.empty());
    frames(kFrame);
    EXPECT_TRUE(shot.empty()) << "two seconds: it is gone";
}

// With a keyboard: the player's motorcycle is armed by the mode's row and the fire key pulls its
// trigger (a motorcycle without a gun only logs the failed pull); the fire button shows where
// the gun is carried; the missile steers by the arrows.
class WithKeyboard : public Shooting {
protected:
    void SetUp() override {
        Shooting::SetUp();
        // Added after the base has set up the world. The world is given a pointer to a member of
        // this fixture, and derived members are destroyed before those of the base, so TearDown
        // takes it out again first.
        world.addSystem(&inputSystem);
    }
    void TearDown() override {
        world.removeSystem(&inputSystem);
        Shooting::TearDown();
    }
    engine::InputSystem inputSystem;
};

TEST_F(WithKeyboard, TheArmedModesGiveThePlayerAGunThatTheFireKeyPulls) {
    struct Case {
        const char* mode;
        bool armed;
        const char* why;
    };
    const Case cases[] = {
        {"liar", true, "a bot to shoot at"},
        {"resmi", true, "a bot to shoot at"},
        {"practice", false, "nobody to shoot at"},
        {"royalrumble", false, "nobody to shoot at"},
    };
    // Behind both strips' start lines (x -62 in the drag arena, z 10 on the others): a rider
    // past it before the start is disqualified and reads no keys.
    addFlatFloor(-80.0f, -60.0f, -20.0f, 5.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Set before the motorcycles are built, because the mode decides whether the player gets a
        // gun.
        Launcher::instance->RaceMode = c.mode;
        engine::Log::instance().startCapture();
        BikeControl& player = addMotorcycle("player", false, {-70.0f, 0.1f, 0.0f});
        BikeControl& rival = addMotorcycle("rival", true, {-70.0f, 0.1f, -4.0f});
        EXPECT_TRUE(rival.GunController.empty()) << "bots carry no gun";
        world.runFrame(kFrame);
        // A dynamic_cast of a null pointer gives null, so an empty controller counts as unarmed.
        // The check below is an ASSERT because the armed cases go on to use the pointer.
        auto* gun = dynamic_cast<ShootingPlayer*>(player.GunController.get());
        ASSERT_EQ(gun != nullptr, c.armed) << c.why;
        inputSystem.input().keyDown(engine::Key::Space);
        // The key press takes effect when a frame runs, so each press and release is followed by
        // one before its result is read.
        world.runFrame(kFrame);
        if (c.armed) {
            EXPECT_EQ(player.gun.get(), &gun->gameObject());
            EXPECT_EQ(gun->ParentBike.get(), player.getRigiBody());
            EXPECT_EQ(gun->ParentName, "player");
            EXPECT_TRUE(gun->firing);
        } else {
            EXPECT_TRUE(logged("failed fire"));
        }
        inputSystem.input().keyUp(engine::Key::Space);
        world.runFrame(kFrame);
        if (c.armed) {
            EXPECT_FALSE(gun->firing);
        } else {
            EXPECT_TRUE(logged("failed stop fire"));
        }
        world.destroy(engine::ObjectHandle(player.gameObject()));
        world.destroy(engine::ObjectHandle(rival.gameObject()));
        world.runFrame(kFrame);
    }
}

TEST_F(WithKeyboard, TheFireButtonShowsOnlyWhereThePlayerCarriesAGun) {
    struct Case {
        const char* mode;
        RaceKind kind;
        bool shown;
    };
    const Case cases[] = {
        {"liar", RaceKind::drag, true},
        {"practice", RaceKind::drag, false},
        {"streetrace", RaceKind::road, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Launcher::instance->RaceMode = c.mode;
        // A copy of the roots that were there before the furniture. The cleanup destroys the roots
        // missing from it, so the fixture's own objects survive into the next case.
        const std::vector<engine::GameObject*> before = world.rootObjects();
        {
            engine::World::BuildScope scope(world);
            addRaceFurniture(world, c.kind);
        }
        engine::GameObject* panel = world.find("controlPlayer").get();
        ASSERT_NE(panel, nullptr);
        engine::Transform* fire = panel->transform().find("fire");
        ASSERT_NE(fire, nullptr) << "the panel always has the button";
        // In an unarmed mode the button exists but is switched off, so the test reads its active
        // flag and not just its presence.
        EXPECT_EQ(fire->gameObject().activeSelf(), c.shown);
        for (engine::GameObject* object : world.rootObjects()) {
            if (std::find(before.begin(), before.end(), object) == before.end()) {
                world.destroy(engine::ObjectHandle(object));
            }
        }
    }
}

TEST_F(WithKeyboard, TheMissileFliesAndTurnsByTheArrowKeys) {
    struct Case {
        engine::Key key;
        // Up and Down expect 10 m/s along the heading, the speed checked after the first frame;
        // Right and Left expect none, since they only turn the missile.
        glm::vec3 velocity;  // after the key was held
        float yaw;           // degrees turned after one second of it
    };
    const Case cases[] = {
        {engine::Key::Up, {0.0f, 0.0f, 10.0f}, 0.0f},
        {engine::Key::Down, {0.0f, 0.0f, -10.0f}, 0.0f},
        {engine::Key::Right, {0.0f, 0.0f, 0.0f}, 10.0f},
        {engine::Key::Left, {0.0f, 0.0f, 0.0f}, -10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::keyName(c.key));
        engine::GameObject& object = world.createObject("missile");
        // High above the origin and without gravity, so only the keys move it.
        object.transform().setPosition({0.0f, 50.0f, 0.0f});
        object.addComponent<engine::SphereCollider>().radius = 0.2f;
        auto& body = object.addComponent<engine::RigidBody>();
        body.setUseGravity(false);
        auto& missile = object.addComponent<Missile>();
        missile.m_Body = engine::Handle<engine::RigidBody>(&body);
        world.runFrame(kFrame);
        EXPECT_EQ(missile.m_Speed, 10.0f);
        inputSystem.input().keyDown(c.key);
        frames(1.0);
        inputSystem.input().keyUp(c.key);
        world.runFrame(kFrame);
        EXPECT_NEAR(glm::distance(body.velocity(), c.velocity), 0.0f, 1e-3f);
        const glm::vec3 heading = object.transform().forward();
        // atan2(x, z) is 0 for +z and grows toward +x: 10 degrees to the right gives a heading of
        // about (0.17, 0, 0.98). The 0.3 degree tolerance covers one frame of turning, 10 degrees
        // a second for 0.025 s, or 0.25 degrees.
        EXPECT_NEAR(glm::degrees(std::atan2(heading.x, heading.z)), c.yaw, 0.3f);
        world.destroy(engine::ObjectHandle(object));
    }
}

}  // namespace
}  // namespace game::test
