// The keyboard side-view set: the combo's "Hit_1" / "Hit_2" window, the slam's rate, the slam
// recovery's hold on walking, and the keyboard walker on its character controller.
#include "engine/physics/character_controller.h"
#include "game/brawl/basic_attack.h"
#include "game/brawl/character_movement.h"
#include "game/brawl/kartun.h"
#include "game/brawl/slam_attack.h"
#include "game/brawl/slam_states.h"
#include "tests/game/brawl/brawl_world.h"

namespace game::test {
namespace {

// Each test builds its own object in the inherited world, then alternates key presses with
// stretches of game time. CharacterMovement::isAble is static, so it belongs to no single test's
// object.
class SideViewTest : public BrawlWorld {
protected:
    // The animator gets the three triggers and one state with no transitions, so no transition
    // uses up a trigger before fired() reads it.
    engine::Animator& figure() {
        engine::GameObject& object = world.createObject("figure");
        auto& animator = object.addComponent<engine::Animator>();
        for (const char* trigger : {"Hit_1", "Hit_2", "Slam"}) animator.addParameter(trigger, engine::ParameterType::Trigger);
        animator.addState("idle", [](const engine::Animator&, float) { return engine::Pose{}; });
        return animator;
    }
    // Which triggers a press fired (and clears them for the next).
    std::string fired(engine::Animator& animator) {
        // Names are joined in a fixed order, so a press that sets two triggers gives "Hit_1 Hit_2"
        // and fails a comparison with either one alone.
        std::string which;
        for (const char* trigger : {"Hit_1", "Hit_2", "Slam"}) {
            if (animator.getBool(trigger)) which += which.empty() ? trigger : std::string(" ") + trigger;
            animator.resetTrigger(trigger);
        }
        return which;
    }
    // Runs frames up to `seconds` after `from` (game time).
    void until(double from, double seconds) {
        while (world.time().time < from + seconds - 1e-6) runFor(0.025);
    }
};

TEST_F(SideViewTest, TheComboFollowsUpWithinHalfASecondOfItsFirstHit) {
    engine::Animator& animator = figure();
    animator.gameObject().addComponent<BasicAttack>();
    runFor(0.1);
    const double start = world.time().time;
    struct Press {
        double at;        // seconds after the first press
        bool direction;   // a horizontal key held
        const char* fires;
        const char* why;
    };
    // The rows share one running combo, so their order matters. The window counts from the opening
    // hit, not from the latest press: 0.55 s is only 0.1 s after the previous follow-up, yet it is
    // already outside. The hit at 0.7 s opens the next window, and 1.1 s is 0.4 s into it.
    const Press presses[] = {
        {0.0, false, "Hit_1", "standing: the combo opens"},
        {0.2, false, "Hit_2", "within 0.5 s: the follow-up"},
        {0.45, true, "Hit_2", "every press in the window follows up, a direction held or not"},
        {0.55, true, "", "after the window a direction held fires no combo"},
        {0.7, false, "Hit_1", "the first standing press after the window opens it again"},
        {1.1, false, "Hit_2", "a new window from the new first hit"},
    };
    for (const Press& p : presses) {
        // Waiting is measured from the common start, so time used by earlier rows does not push
        // later presses back.
        until(start, p.at);
        if (p.direction) input().keyDown(engine::Key::D);
        tap(engine::Key::C);
        if (p.direction) input().keyUp(engine::Key::D);
        EXPECT_EQ(fired(animator), p.fires) << "at " << p.at << " s: " << p.why;
    }
}

TEST_F(SideViewTest, TheSlamNeedsADirectionAndComesOnceASecond) {
    engine::Animator& animator = figure();
    animator.gameObject().addComponent<Slam_Attack>();
    runFor(0.1);
    tap(engine::Key::C);
    EXPECT_EQ(fired(animator), "") << "no direction held: no slam";
    input().keyDown(engine::Key::A);
    tap(engine::Key::C);
    // This slam comes straight after the refused press, so a press without a direction must not
    // use up the wait.
    EXPECT_EQ(fired(animator), "Slam");
    runFor(0.5);
    tap(engine::Key::C);
    EXPECT_EQ(fired(animator), "") << "within its second";
    // The two halves add up to the full second since the slam. The refused press between them must
    // not restart the wait, or the next one would come only 0.5 s into it.
    runFor(0.5);
    tap(engine::Key::C);
    EXPECT_EQ(fired(animator), "Slam");
    input().keyUp(engine::Key::A);
}

TEST_F(SideViewTest, TheSlamRecoveryHoldsWalkingWhileItPlays) {
    engine::GameObject& object = world.createObject("figure");
    object.addComponent<CharacterMovement>();
    auto& animator = object.addComponent<engine::Animator>();
    animator.addParameter("Slam", engine::ParameterType::Trigger);
    const auto still = [](const engine::Animator&, float) { return engine::Pose{}; };
    animator.addState("idle", still);
    animator.addState("recovery", still, 0.5f, false);
    // The empty source name lets the trigger lead into the recovery from idle.
    animator.addTransition({"", "recovery", {{"Slam", engine::Condition::Mode::If}}});
    // With no condition listed, the recovery ends by playing out, not by a trigger.
    animator.addTransition({"recovery", "idle", {}, 1.0f});
    animator.addBehaviour<During_Slam_Recovery>("recovery");
    // Set to true first, so the false read during the recovery can't be a value left by another
    // test.
    CharacterMovement::isAble = true;
    runFor(0.05);
    animator.setTrigger("Slam");
    runFor(0.1);
    EXPECT_FALSE(CharacterMovement::isAble) << "during the recovery";
    // This brings the time since the trigger to about 0.7 s, past the recovery's 0.5 s.
    runFor(0.6);
    EXPECT_TRUE(CharacterMovement::isAble) << "after it";
    EXPECT_TRUE(logged("Hi"));
}

TEST_F(SideViewTest, TheKeyboardWalkerFallsToTheFloorAndWalks) {
    engine::GameObject& object = world.createObject("walker");
    // Starting a metre up makes the walker fall before the grounded check can pass.
    object.transform().setPosition({0.0f, 1.0f, 0.0f});
    auto& body = object.addComponent<engine::CharacterController>();
    body.center = {0.0f, 0.9f, 0.0f};
    object.addComponent<kartun>();
    runFor(1.0);
    EXPECT_TRUE(body.isGrounded());
    EXPECT_NEAR(object.transform().position().y, 0.0f, 0.05f);
    input().keyDown(engine::Key::D);
    runFor(1.0);
    input().keyUp(engine::Key::D);
    // A full second at 6 m/s would cover 6 m, so 3 m leaves room for the axis to build up.
    EXPECT_GT(object.transform().position().x, 3.0f) << "toward +x at up to 6 m/s once the axis is up";
}

}  // namespace
}  // namespace game::test
