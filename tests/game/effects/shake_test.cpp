// The shakers: the two phases and the exact return, one shake at a time, the refused
// durations, a shake cut short, and the start-up shaker's fading log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "game/effects/accel_handler.h"
#include "game/ui/shake_object.h"

namespace game {
namespace {

// Runs shakers from a known pose with a reseeded random source, so that each run draws the same
// offsets, and checks where the target stands during and after the shake. ShakeStage holds the
// scene for the ShakeObject tests: one target, one shaker and the pose to return to. A shake is
// started by a call, advances in runFrame and is over when isShaking() turns false. The last test
// builds its own world, because AccelHandler begins its shake without being called.
constexpr double kFrame = 0.025;
// Neither the position nor the turn is a default, so an object put back at the origin or without
// rotation would be noticed.
const glm::vec3 kStart{1.0f, 2.0f, 3.0f};
const glm::quat kStartTurn = glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 1.0f, 0.0f));

struct ShakeStage {
    engine::World world;
    engine::GameObject* target = nullptr;
    ShakeObject* shaker = nullptr;
    glm::vec3 startPosition{0.0f};  // as the transform reads it back
    glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};

    ShakeStage() {
        world.random().reseed(7);
        engine::World::BuildScope scope(world);
        target = &world.createObject("Stat");
        target->transform().setPositionAndRotation(kStart, kStartTurn);
        startPosition = target->transform().position();
        startRotation = target->transform().rotation();
        shaker = &world.createObject("Shaker").addComponent<ShakeObject>();
    }
    // Runs frames until the shaker is free (or `limit` seconds); the seconds it took.
    double runUntilFree(double limit = 20.0) {
        double seconds = 0.0;
        // The limit keeps a shaker that never becomes free from hanging the test. The time
        // returned is then about 20 s, far from any duration expected here.
        while (shaker->isShaking() && seconds < limit) {
            world.runFrame(kFrame);
            seconds += kFrame;
        }
        return seconds;
    }
    // Back where it was: the position to the bit, the rotation to the float rounding of one
    // normalisation (the transform keeps its rotation normalised).
    bool atStart() const {
        const glm::quat turn = target->transform().rotation();
        // Compares component by component. A quaternion and its negation describe the same turn
        // but would differ here, so the shaker has to restore the signs too.
        const float drift = std::max({std::abs(turn.w - startRotation.w), std::abs(turn.x - startRotation.x),
                                      std::abs(turn.y - startRotation.y), std::abs(turn.z - startRotation.z)});
        return target->transform().position() == startPosition && drift <= 2e-7f;
    }
};

TEST(ShakeObjectTest, ShakesFullyThenFadesAndEndsExactlyWhereItStarted) {
    struct Case {
        bool flat;
        const char* why;
    };
    const Case cases[] = {
        {true, "the flat mode the stat screen uses: the depth never moves"},
        {false, "the 3D mode: every axis may move"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ShakeStage stage;
        engine::Log::instance().startCapture();
        ASSERT_TRUE(stage.shaker->shakeObject(stage.target, 15.0f, 3.0f, c.flat));
        float farthest = 0.0f;
        bool depthMoved = false;
        double seconds = 0.0;
        // Loops here and not through runUntilFree, because the offset has to be measured after
        // every frame.
        while (stage.shaker->isShaking() && seconds < 20.0) {
            stage.world.runFrame(kFrame);
            seconds += kFrame;
            const glm::vec3 offset = stage.target->transform().position() - stage.startPosition;
            farthest = std::max(farthest, glm::length(offset));
            depthMoved = depthMoved || std::abs(offset.z) > 1e-6f;
        }
        // 6 s are 240 frames of 0.025 s, and the tolerance of 0.1 s allows 4 frames either way.
        EXPECT_NEAR(seconds, 6.0, 0.1) << "3 s full, then 3 s fading: the 15 s total never ends the full phase";
        EXPECT_TRUE(stage.atStart());
        EXPECT_GT(farthest, 0.02f) << "it did shake";
        // The offset is a difference of floats as large as 3, so a little rounding is allowed on
        // top of the 0.1 limit.
        EXPECT_LE(farthest, 0.1f + 1e-5f);
        // Works in both directions: the flat mode may not touch the depth, and the 3D mode has to
        // move it at least once. The fixed seed makes the second half repeatable.
        EXPECT_EQ(depthMoved, !c.flat);
        EXPECT_TRUE(engine::Log::instance().capturedContains("Decreasing shake"));
        EXPECT_TRUE(engine::Log::instance().capturedContains("Done!"));
        engine::Log::instance().stopCapture();
    }
}

TEST(ShakeObjectTest, ABusyShakerIgnoresTheNextShake) {
    ShakeStage stage;
    engine::GameObject& other = stage.world.createObject("Other");
    ASSERT_TRUE(stage.shaker->shakeObject(stage.target, 15.0f, 3.0f, true));
    for (int i = 0; i < 80; ++i) stage.world.runFrame(kFrame);  // 2 s in
    EXPECT_FALSE(stage.shaker->shakeObject(stage.target, 15.0f, 3.0f, true));
    // This way of starting a shake returns nothing to check here, so the proof that it was ignored
    // is the second object's unchanged position.
    stage.shaker->ShakeMe(engine::ObjectHandle(other));
    const double rest = stage.runUntilFree();
    // 2 s of the 6 s have passed, so 4 s remain. A restart by either call would have made it about
    // 6 s again.
    EXPECT_NEAR(rest, 4.0, 0.1) << "the running shake keeps its own end; nothing restarted it";
    EXPECT_EQ(other.transform().position(), glm::vec3(0.0f)) << "the second object was never shaken";
    EXPECT_TRUE(stage.atStart());
}

TEST(ShakeObjectTest, ADecreasePointNotBelowTheTotalIsRefusedAndLeavesTheShakerFree) {
    struct Case {
        float total, decrease;
        const char* why;
    };
    const Case cases[] = {
        {3.0f, 3.0f, "equal: the full phase would have no end before the fade"},
        {3.0f, 5.0f, "above the total"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ShakeStage stage;
        engine::Log::instance().startCapture();
        stage.shaker->shakeObject(stage.target, c.total, c.decrease, true);
        stage.world.runFrame(kFrame);
        EXPECT_TRUE(engine::Log::instance().capturedContains("decreasePoint must be less than totalShakeDuration...Exiting"));
        EXPECT_TRUE(stage.atStart()) << "nothing moved";
        EXPECT_FALSE(stage.shaker->isShaking()) << "a refused shake does not keep the shaker busy for good";
        // Valid durations on the same shaker: the refusal must have left no busy state behind that
        // blocks this call.
        EXPECT_TRUE(stage.shaker->shakeObject(stage.target, 15.0f, 3.0f, true));
        engine::Log::instance().stopCapture();
    }
}

TEST(ShakeObjectTest, AShakeCutShortPutsTheObjectBackAndFreesTheShaker) {
    ShakeStage stage;
    ASSERT_TRUE(stage.shaker->shakeObject(stage.target, 15.0f, 3.0f, false));
    for (int i = 0; i < 10; ++i) stage.world.runFrame(kFrame);
    // Makes sure the target is away from its start at this moment; otherwise the check after
    // closing would prove nothing.
    ASSERT_FALSE(stage.atStart());
    // No frame runs between this call and the checks, so the object must be put back during the
    // deactivation itself.
    stage.shaker->gameObject().setActive(false);  // the panel with the shaker closes
    EXPECT_TRUE(stage.atStart());
    EXPECT_FALSE(stage.shaker->isShaking());
    stage.shaker->gameObject().setActive(true);
    EXPECT_TRUE(stage.shaker->shakeObject(stage.target, 15.0f, 3.0f, false)) << "the shaker takes the next shake";
}

TEST(ShakeObjectTest, AUiObjectShakesOnItsAnchoredPositionAndReturnsToIt) {
    ShakeStage stage;
    engine::GameObject& label = stage.world.createObject("Label");
    auto& rect = label.addComponent<engine::RectTransform>();
    rect.anchoredPosition = {40.0f, -12.0f};
    // The list has one entry, so 0 is its only valid index.
    stage.shaker->ObjectToShake = {engine::ObjectHandle(label)};
    stage.shaker->ShakeMe(0);
    stage.shaker->ShakeMe(5);  // outside the list: nothing
    stage.world.runFrame(kFrame);
    EXPECT_NE(rect.anchoredPosition, glm::vec2(40.0f, -12.0f));
    stage.runUntilFree();
    // The anchored position must come back exactly, without a tolerance, so it has to be restored
    // from a stored value and not by undoing the offsets one by one.
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(40.0f, -12.0f));
}

TEST(AccelHandlerTest, ShakesItsObjectOnStartAndLogsEachFadingDistance) {
    engine::World world;
    world.random().reseed(3);
    engine::GameObject* button = nullptr;
    AccelHandler* handler = nullptr;
    engine::Log::instance().startCapture();
    {
        engine::World::BuildScope scope(world);
        button = &world.createObject("GearUp");
        button->transform().setPosition(kStart);
        handler = &world.createObject("AccelHandler").addComponent<AccelHandler>();
        // Set after the component is added but before the first frame, which is early enough for
        // the shake that begins on start.
        handler->ObjectToShake = engine::ObjectHandle(*button);
    }
    world.runFrame(kFrame);
    EXPECT_TRUE(handler->isShaking()) << "before its first frame";
    for (int i = 0; i < 400 && handler->isShaking(); ++i) world.runFrame(kFrame);
    EXPECT_FALSE(handler->isShaking());
    EXPECT_EQ(button->transform().position(), kStart);
    std::vector<float> distances;
    for (const engine::LogLine& line : engine::Log::instance().captured()) {
        // The prefix is 16 characters long, so substr(16) begins at the number. Comparing rfind at
        // position 0 with 0 accepts only lines that start with the prefix.
        if (line.text.rfind("Decrease Value: ", 0) == 0) distances.push_back(std::stof(line.text.substr(16)));
    }
    // Stops before the ASSERT below, which leaves the test at once on failure and would otherwise
    // keep the capture running.
    engine::Log::instance().stopCapture();
    // 3 s of fading are 120 frames, and 100 leaves some room. This must be an ASSERT because
    // front() and back() need a list that is not empty.
    ASSERT_GE(distances.size(), 100u) << "one line per fading frame: about 3 s of frames";
    EXPECT_LT(distances.front(), 0.1f);
    EXPECT_NEAR(distances.back(), 0.0f, 1e-4f);
    for (std::size_t i = 1; i < distances.size(); ++i) EXPECT_LE(distances[i], distances[i - 1]);
}

}  // namespace
}  // namespace game
