// Input: per-frame key edges, the smoothed axes, buttons, pointers, typed text, acceleration.
#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace {

using engine::Input;
using engine::Key;

// Feeds Input by hand and reads back what a game would see. The usual order is feed, beginFrame,
// read: beginFrame turns what was fed since the last call into key edges, axis steps, pointer
// events and typed text, and the next call drops those one-frame results while held keys and
// pointers stay. Frames here all last 0.025 s, so axis expectations can be worked out by counting
// frames.
constexpr float kFrame = 1.0f / 40.0f;

TEST(InputKeys, PressHoldRelease) {
    Input input;
    input.keyDown(Key::A);
    input.beginFrame(kFrame);
    EXPECT_TRUE(input.keyPressed(Key::A));
    EXPECT_TRUE(input.key(Key::A));
    EXPECT_FALSE(input.keyReleased(Key::A));

    input.beginFrame(kFrame);  // nothing fed: still held, no longer "pressed this frame"
    EXPECT_FALSE(input.keyPressed(Key::A));
    EXPECT_TRUE(input.key(Key::A));

    input.keyUp(Key::A);
    input.beginFrame(kFrame);
    EXPECT_TRUE(input.keyReleased(Key::A));
    EXPECT_FALSE(input.key(Key::A));
    input.beginFrame(kFrame);
    EXPECT_FALSE(input.keyReleased(Key::A));
}

TEST(InputKeys, TapBetweenTwoFramesReadsAsPressedAndReleased) {
    Input input;
    input.keyDown(Key::Space);
    input.keyUp(Key::Space);
    // Down and up both fall before this call, so the key is up at either end of the frame.
    // Comparing only those two states would lose the tap; the edges must be recorded as the calls
    // arrive.
    input.beginFrame(kFrame);
    EXPECT_TRUE(input.keyPressed(Key::Space));
    EXPECT_TRUE(input.keyReleased(Key::Space));
    EXPECT_FALSE(input.key(Key::Space));
    EXPECT_TRUE(input.buttonPressed("Jump"));
}

TEST(InputKeys, RepeatedDownIsOnePress) {
    Input input;
    input.keyDown(Key::W);
    input.beginFrame(kFrame);
    input.keyDown(Key::W);  // an auto-repeat that slipped through
    input.beginFrame(kFrame);
    EXPECT_FALSE(input.keyPressed(Key::W));
    EXPECT_TRUE(input.key(Key::W));
}

TEST(InputButtons, ShiftIsEitherShiftKey) {
    for (Key shift : {Key::LeftShift, Key::RightShift}) {
        // A new Input for each key, so a left shift still held can't satisfy the check for the
        // right one.
        Input input;
        input.keyDown(shift);
        input.beginFrame(kFrame);
        EXPECT_TRUE(input.button("Shift")) << engine::keyName(shift);
        EXPECT_TRUE(input.buttonPressed("Shift")) << engine::keyName(shift);
        EXPECT_FALSE(input.button("Jump"));
    }
    Input input;
    // Unknown names read as not held and as 0 instead of failing.
    EXPECT_FALSE(input.button("NoSuchButton"));
    EXPECT_EQ(input.axis("NoSuchAxis"), 0.0f);
}

// Holds `keys` for `frames` frames and returns the Horizontal or Vertical axis afterwards.
float axisAfter(Input& input, std::initializer_list<Key> keys, int frames, const char* axis) {
    // One keyDown is enough, because a key stays held until keyUp or releaseAll. The keys are
    // still down on return, and callers carry on from that state.
    for (Key k : keys) input.keyDown(k);
    for (int i = 0; i < frames; ++i) input.beginFrame(kFrame);
    return input.axis(axis);
}

TEST(InputAxes, KeysMoveTheAxesAtTheSensitivity) {
    struct Case {
        const char* why;
        // An initializer_list doesn't own its elements. The arrays behind these lists are created
        // in the initialiser of `cases` and live as long as it does.
        std::initializer_list<Key> keys;
        const char* axis;
        int frames;
        float expected;
    };
    // Sensitivity 3/s at 1/40 s a frame: 0.075 a frame, full after 14 frames.
    const Case cases[] = {
        {"D starts right", {Key::D}, "Horizontal", 1, 0.075f},
        {"Right arrow the same", {Key::Right}, "Horizontal", 4, 0.3f},
        {"A goes left", {Key::A}, "Horizontal", 2, -0.15f},
        {"Left arrow the same", {Key::Left}, "Horizontal", 2, -0.15f},
        {"clamped at 1", {Key::D}, "Horizontal", 40, 1.0f},
        {"A and D cancel", {Key::A, Key::D}, "Horizontal", 10, 0.0f},
        {"W up", {Key::W}, "Vertical", 2, 0.15f},
        {"Up arrow the same", {Key::Up}, "Vertical", 2, 0.15f},
        {"S down", {Key::S}, "Vertical", 40, -1.0f},
        {"Down arrow the same", {Key::Down}, "Vertical", 1, -0.075f},
        {"Horizontal keys leave Vertical", {Key::D}, "Vertical", 5, 0.0f},
    };
    for (const Case& c : cases) {
        // The axis carries over from frame to frame, so each row needs an Input that starts at 0.
        Input input;
        EXPECT_NEAR(axisAfter(input, c.keys, c.frames, c.axis), c.expected, 1e-5f) << c.why;
    }
}

TEST(InputAxes, ReleaseFallsBackAtGravityAndReversalSnaps) {
    Input input;
    // Stops the test on failure, since the values below are all counted from a full 1.
    ASSERT_NEAR(axisAfter(input, {Key::D}, 40, "Horizontal"), 1.0f, 1e-6f);
    EXPECT_NEAR(input.axisRaw("Horizontal"), 1.0f, 1e-6f);

    input.keyUp(Key::D);
    input.beginFrame(kFrame);
    EXPECT_NEAR(input.axis("Horizontal"), 0.925f, 1e-5f);  // gravity, not a jump
    // The raw axis follows the keys without smoothing, so it is 0 in the same frame in which the
    // smoothed one has only dropped by 0.075.
    EXPECT_EQ(input.axisRaw("Horizontal"), 0.0f);

    input.keyDown(Key::A);  // reverse while still right of 0
    input.beginFrame(kFrame);
    // Without the snap this would read 0.925 - 0.075 = 0.85.
    EXPECT_NEAR(input.axis("Horizontal"), -0.075f, 1e-5f);  // snapped to 0, then one step left

    input.axisSettings().snap = false;
    input.keyUp(Key::A);
    input.keyDown(Key::D);
    input.beginFrame(kFrame);
    // One step right from -0.075 gives 0; with the snap still on it would give 0.075.
    EXPECT_NEAR(input.axis("Horizontal"), 0.0f, 1e-5f);  // without snap it crosses gradually
}

TEST(InputPointers, DownMoveUpInOrderWithMultiTouch) {
    Input input;
    input.pointerDown(engine::kMousePointer, {10, 20});
    input.pointerDown(1, {100, 200});
    input.pointerMove(1, {110, 210});
    input.beginFrame(kFrame);
    ASSERT_EQ(input.pointers().size(), 2u);
    EXPECT_EQ(input.pointers()[1].position, glm::vec2(110, 210));
    // Two downs and one move: the events are kept one by one in the order fed, while pointers()
    // shows only where each pointer ended up.
    ASSERT_EQ(input.pointerEvents().size(), 3u);
    EXPECT_EQ(input.pointerEvents()[2].type, engine::PointerEvent::Type::Move);
    EXPECT_EQ(input.mousePosition(), glm::vec2(10, 20));

    input.pointerUp(engine::kMousePointer, {12, 22});
    input.beginFrame(kFrame);
    ASSERT_EQ(input.pointers().size(), 1u);
    // The finger has moved from index 1 to index 0, so a pointer must be followed by its id and
    // not by its place in the list.
    EXPECT_EQ(input.pointers()[0].id, 1);
    ASSERT_EQ(input.pointerEvents().size(), 1u);

    input.beginFrame(kFrame);
    EXPECT_TRUE(input.pointerEvents().empty());  // events last one frame
}

TEST(InputText, TypedTextLastsOneFrame) {
    Input input;
    input.textInput("ab");
    input.textInput("c");
    input.beginFrame(kFrame);
    EXPECT_EQ(input.typedText(), "abc");
    input.beginFrame(kFrame);
    EXPECT_EQ(input.typedText(), "");
}

TEST(InputAcceleration, EmulatedFromHorizontalUntilASensorReports) {
    Input input;
    axisAfter(input, {Key::D}, 40, "Horizontal");
    // An exact comparison works because 40 frames run well past the 14 needed and the axis is
    // clamped to exactly 1.
    EXPECT_EQ(input.acceleration(), glm::vec3(1.0f, 0.0f, -1.0f));
    input.setAcceleration({0.2f, -0.9f, 0.1f});
    EXPECT_TRUE(input.hasAccelerationSensor());
    // The reading applies at once, without another beginFrame, and replaces the whole vector
    // although D is still held.
    EXPECT_EQ(input.acceleration(), glm::vec3(0.2f, -0.9f, 0.1f));
}

TEST(InputFocus, ReleaseAllLetsGoOfHeldKeysAndPointers) {
    Input input;
    input.keyDown(Key::LeftShift);
    input.pointerDown(3, {5, 5});
    input.beginFrame(kFrame);
    input.releaseAll();
    // The releases pass through a frame like ordinary ones, so code waiting for keyReleased still
    // sees the edge.
    input.beginFrame(kFrame);
    EXPECT_FALSE(input.anyKey());
    EXPECT_TRUE(input.keyReleased(Key::LeftShift));
    EXPECT_TRUE(input.pointers().empty());
}

TEST(KeyNames, RoundTripAndAliases) {
    // Needs the Key values to run from 0 to kKeyCount - 1 without gaps. Two keys sharing a name
    // would fail here, as the name can lead back to only one of them.
    for (int k = 0; k < engine::kKeyCount; ++k) {
        const Key key = static_cast<Key>(k);
        EXPECT_EQ(engine::keyFromName(engine::keyName(key)), key) << engine::keyName(key);
    }
    EXPECT_EQ(engine::keyFromName("leftshift"), Key::LeftShift);
    EXPECT_EQ(engine::keyFromName("enter"), Key::Return);
    EXPECT_FALSE(engine::keyFromName("NoSuchKey").has_value());
}

}  // namespace
