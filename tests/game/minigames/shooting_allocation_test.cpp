// Bullets in flight allocate nothing: past the shot itself (the instantiate of the bullet
// template, and the bullet's first frame, in which its body joins the physics world), the
// physics steps and frames of a flying bullet, of a spent one, and of a gun whose trigger is
// held between shots leave the heap alone, as do the frames of the swivel turning the gun onto a
// bot. Links the counting allocator, so it is a program of its own.
#include "game/minigames/gun_mount.h"
#include "tests/game/minigames/weapons_world.h"
#include <cstdio>

#include "tests/support/counting_allocator.h"

namespace game::test {
namespace {

constexpr float kFrame = 0.025f;  // 40 frames a second: a bullet bursts in its 40th, goes in its 80th

class ShootingAllocation : public WeaponsWorld {
protected:
    long allocationsOver(int frameCount) {
        test_support::startCountingAllocations();
        for (int i = 0; i < frameCount; ++i) world.runFrame(kFrame);
        return test_support::stopCountingAllocations();
    }
};

TEST_F(ShootingAllocation, ABulletsFlightAndAHeldTriggerBetweenShotsAllocateNothing) {
    ShootingPlayer& gun = addShooter({0.0f, 50.0f, 0.0f});
    engine::ParticleSettings settings;
    settings.playOnStart = false;
    settings.maxParticles = 16;
    auto& flash = world.createObject("muzzleflash", &gun.gameObject()).addComponent<engine::ParticleSystem>(settings);
    gun.muzzleflash = engine::Handle<engine::ParticleSystem>(&flash);
    world.runFrame(kFrame);
    test_support::startCountingAllocations();
    int* volatile probe = new int(1);  // the counter is live in this program
    delete probe;
    ASSERT_EQ(test_support::stopCountingAllocations(), 1);
    EXPECT_EQ(allocationsOver(40), 0) << "the armed gun at rest";

    // A warm-up shot: the first bullet's bookkeeping may grow the world's tables.
    gun.Fire();
    allocationsOver(100);
    ASSERT_EQ(world.find("peluru").get(), nullptr);

    test_support::startCountingAllocations();
    gun.Fire();
    const long shot = test_support::stopCountingAllocations();
    const long joining = allocationsOver(1);
    EXPECT_EQ(allocationsOver(38), 0) << "flying (frames 2 to 39)";
    // The burst in frame 40; the body turns kinematic and leaves the collisions in the next step.
    const long burst = allocationsOver(2);
    EXPECT_EQ(allocationsOver(38), 0) << "spent (frames 42 to 79)";
    const long removal = allocationsOver(1);
    ASSERT_EQ(world.find("peluru").get(), nullptr);
    EXPECT_GT(shot, 0) << "the shot builds a bullet";
    RecordProperty("allocations_shot", static_cast<int>(shot));
    RecordProperty("allocations_first_frame", static_cast<int>(joining));
    RecordProperty("allocations_burst", static_cast<int>(burst));
    RecordProperty("allocations_removal", static_cast<int>(removal));
    std::printf("allocations: shot %ld, first frame %ld, burst %ld, removal %ld\n", shot, joining, burst, removal);

    // The trigger held: shots in frames 1 and 21, each bullet joining in the frame after.
    gun.InvokeFire();
    allocationsOver(2);
    ASSERT_NE(world.find("peluru").get(), nullptr);
    EXPECT_EQ(allocationsOver(18), 0) << "between the first and the second shot";
    allocationsOver(2);
    EXPECT_EQ(allocationsOver(18), 0) << "two bullets in flight, the flash burning";
    EXPECT_TRUE(flash.playing());
    gun.StopInvokeFire();
}

TEST_F(ShootingAllocation, TheSwivelAimingAtABotAllocatesNothing) {
    addFlatFloor(-20.0f, 20.0f, -20.0f, 80.0f);
    addMotorcycle("bot", true, {-4.66f, 0.1f, 41.0f});
    ShootingPlayer& gun = addShooter({0.0f, 0.45f, 0.0f});
    auto& mount = gun.gameObject().addComponent<GunMount>();
    mount.gun = engine::Handle<ShootingPlayer>(&gun);
    gun.firing = true;  // the trigger held, with no shots: the swivel alone
    allocationsOver(40);
    ASSERT_LT(gun.transform().forward().x, -0.05f) << "turned toward the bot in the next lane";
    EXPECT_EQ(allocationsOver(40), 0);
}

}  // namespace
}  // namespace game::test
