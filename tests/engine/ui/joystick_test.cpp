// The on-screen joystick driven by a pointer: the value follows the drag from the pad's centre
// (up is +1), stays inside the unit circle, snaps and ignores its dead zone per axis, moves its
// knob, and returns to 0 on release; a pointer that went down elsewhere does not move it.
#include <gtest/gtest.h>

#include "engine/ui/joystick.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

using uitest::UiWorld;

class JoystickTest : public UiWorld {
protected:
    JoystickTest() {
        // 200 × 200 pixels at the canvas's scale 1, its centre at (200, 500).
        pad = &panel("pad", {100.0f, 400.0f}, {200.0f, 200.0f});
        knob = &panel("knob", {0.0f, 0.0f}, {40.0f, 40.0f}, pad);
        uitest::rectOf(*knob).anchorAt({0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 40.0f});
        stick = &pad->addComponent<engine::Joystick>();
        stick->handle = engine::Handle<engine::RectTransform>(&uitest::rectOf(*knob));
        frame();
    }
    void press(glm::vec2 at) {
        input().pointerDown(engine::kMousePointer, at);
        frame();
    }
    void drag(glm::vec2 to) {
        input().pointerMove(engine::kMousePointer, to);
        frame();
    }
    void release(glm::vec2 at) {
        input().pointerUp(engine::kMousePointer, at);
        frame();
    }

    engine::GameObject* pad = nullptr;
    engine::GameObject* knob = nullptr;
    engine::Joystick* stick = nullptr;
};

TEST_F(JoystickTest, FollowsTheDragAndReturnsToZeroOnRelease) {
    press({250.0f, 500.0f});  // half-way to the right edge
    EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(stick->vertical(), 0.0f, 1e-4f);
    EXPECT_NEAR(uitest::rectOf(*knob).anchoredPosition.x, 50.0f, 1e-3f) << "the knob shows the offset";
    drag({200.0f, 420.0f});  // up: the window's y runs down
    EXPECT_NEAR(stick->horizontal(), 0.0f, 1e-4f);
    EXPECT_NEAR(stick->vertical(), 0.8f, 1e-4f);
    drag({600.0f, 500.0f});  // far outside the pad to the right: still held, clamped
    EXPECT_TRUE(stick->held());
    EXPECT_NEAR(stick->horizontal(), 1.0f, 1e-4f);
    drag({400.0f, 300.0f});  // up and right, beyond: kept on the unit circle
    EXPECT_NEAR(glm::length(stick->direction()), 1.0f, 1e-4f);
    EXPECT_NEAR(stick->horizontal(), stick->vertical(), 1e-4f);
    release({400.0f, 300.0f});
    EXPECT_FALSE(stick->held());
    EXPECT_EQ(stick->direction(), glm::vec2(0.0f));
    EXPECT_EQ(uitest::rectOf(*knob).anchoredPosition, glm::vec2(0.0f));
}

TEST_F(JoystickTest, SnapAndDeadZoneActPerAxis) {
    struct Case {
        bool snapX;
        float deadZone;
        glm::vec2 at;
        glm::vec2 expected;
        const char* why;
    };
    const Case cases[] = {
        {false, 0.0f, {230.0f, 470.0f}, {0.3f, 0.3f}, "no snap: the raw offset"},
        {true, 0.0f, {230.0f, 470.0f}, {1.0f, 0.3f}, "x snaps to its sign, y stays raw"},
        {true, 0.0f, {170.0f, 500.0f}, {-1.0f, 0.0f}, "a snapped axis keeps the sign to the left"},
        {false, 0.2f, {215.0f, 450.0f}, {0.0f, 0.5f}, "x inside the dead zone reads 0"},
        {true, 0.2f, {215.0f, 500.0f}, {0.0f, 0.0f}, "the dead zone comes before the snap"},
    };
    for (const Case& c : cases) {
        stick->snapX = c.snapX;
        stick->deadZone = c.deadZone;
        press(c.at);
        EXPECT_NEAR(stick->horizontal(), c.expected.x, 1e-4f) << c.why;
        EXPECT_NEAR(stick->vertical(), c.expected.y, 1e-4f) << c.why;
        release(c.at);
    }
}

TEST_F(JoystickTest, APointerThatWentDownElsewhereDoesNotMoveIt) {
    press({700.0f, 100.0f});
    drag({250.0f, 500.0f});  // dragged over the pad
    EXPECT_FALSE(stick->held());
    EXPECT_EQ(stick->direction(), glm::vec2(0.0f));
}

}  // namespace
