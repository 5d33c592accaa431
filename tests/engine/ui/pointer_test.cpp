// Pointer routing: hit testing (topmost, raycast targets, inactive objects, canvases), event
// order, drags off a button, multi-touch, and listener failures.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "ui_test_support.h"

namespace {

using uitest::ButtonLog;
using Events = std::vector<std::string>;

// Feeds pointer events to a real world with its input and UI systems and checks which button
// listeners run, and in what order. The routing tests place widgets, queue events on `input()` and
// let `frame()` deliver them. `ButtonLog` turns listener calls into strings that are compared as
// one list, so an extra, lost or reordered call fails the test. Its listeners hold the log's
// address, so a log must outlive the frames that can reach its buttons. The UiEvents tests at the
// end need no world and exercise the listener list alone.
class PointerRouting : public uitest::UiWorld {};

TEST_F(PointerRouting, DownUpClickInOrderOnTheButtonHit) {
    ButtonLog log;
    log.watch(button("Play", {100, 100}, {200, 50}), "Play");
    clickAt({150, 120});
    EXPECT_EQ(log.events, (Events{"Play.down", "Play.up", "Play.click"}));
    // The button covers x 100 to 300 and y 100 to 150. Both clicks miss it, and the count staying
    // at three shows that a miss adds nothing.
    clickAt({99, 120});  // one pixel left of it
    clickAt({300, 120});  // the far edge is outside (half-open rectangles)
    EXPECT_EQ(log.events.size(), 3u);
}

TEST_F(PointerRouting, TheTopmostOverlappingObjectWins) {
    ButtonLog log;
    log.watch(button("Under", {100, 100}, {200, 100}), "Under");
    log.watch(button("Over", {150, 150}, {200, 100}), "Over");  // later sibling: drawn on top
    // Under covers (100, 100) to (300, 200) and Over covers (150, 150) to (350, 250), so (200,
    // 175) lies in both. Under must log nothing for that first click.
    clickAt({200, 175});  // in both
    clickAt({120, 120});  // only in Under
    EXPECT_EQ(log.events, (Events{"Over.down", "Over.up", "Over.click", "Under.down", "Under.up", "Under.click"}));
}

TEST_F(PointerRouting, AChildLabelPassesTheClickToItsButton) {
    ButtonLog log;
    engine::Button& play = button("Play", {100, 100}, {200, 50});
    log.watch(play, "Play");
    // The position is relative to the parent, so (0, 0) with the button's own size covers the
    // button completely and no click can reach its image directly.
    engine::GameObject& label = panel("Label", {0, 0}, {200, 50}, &play.gameObject());
    label.addComponent<engine::Text>("PLAY");
    clickAt({150, 120});  // hits the label's image, on top; the button above it in the tree gets it
    EXPECT_EQ(log.events, (Events{"Play.down", "Play.up", "Play.click"}));
}

TEST_F(PointerRouting, WhatDoesNotTakePointersLetsThemThrough) {
    struct Case {
        const char* why;
        void (*cover)(engine::GameObject&);
    };
    // Three separate ways to make a full-window cover let pointers through. The lambdas capture
    // nothing, which is what lets them convert to the plain function pointer in `Case`.
    const Case cases[] = {
        {"an image that is not a raycast target",
         [](engine::GameObject& o) { uitest::imageOf(o).raycastTarget = false; }},
        {"an inactive object", [](engine::GameObject& o) { o.setActive(false); }},
        {"a disabled image", [](engine::GameObject& o) { uitest::imageOf(o).setEnabled(false); }},
    };
    for (const Case& c : cases) {
        ButtonLog log;
        engine::Button& below = button("Below", {100, 100}, {200, 100});
        log.watch(below, "Below");
        engine::GameObject& cover = panel("Cover", {0, 0}, {1280, 720});
        c.cover(cover);
        clickAt({150, 150});
        EXPECT_EQ(log.events, (Events{"Below.down", "Below.up", "Below.click"})) << c.why;
        // Both objects go before the next case starts: the button's listeners point at this
        // iteration's `log`, and a leftover cover would still lie over the next button.
        world.destroy(cover);
        world.destroy(below.gameObject());
    }
}

TEST_F(PointerRouting, ACoveringPanelBlocksWhatIsBelow) {
    ButtonLog log;
    log.watch(button("Below", {100, 100}, {200, 100}), "Below");
    // Created after the button, so it lies on top, and its image is left as a raycast target. It
    // has no listener of its own, yet the click must stop there instead of falling through.
    panel("Modal", {0, 0}, {1280, 720});
    clickAt({150, 150});
    EXPECT_TRUE(log.events.empty());
}

TEST_F(PointerRouting, InactiveOrDisabledButtonsReceiveNothing) {
    struct Case {
        const char* why;
        void (*disable)(engine::Button&);
    };
    const Case cases[] = {
        {"own object inactive", [](engine::Button& b) { b.gameObject().setActive(false); }},
        {"parent inactive", [](engine::Button& b) { b.transform().parent()->gameObject().setActive(false); }},
        {"component disabled", [](engine::Button& b) { b.setEnabled(false); }},
        {"not interactable", [](engine::Button& b) { b.interactable = false; }},
    };
    for (const Case& c : cases) {
        // Gives the "parent inactive" case a parent of its own to switch off, so the canvas stays
        // active for the cases after it.
        engine::GameObject& group = panel("Group", {0, 0}, {400, 400});
        uitest::imageOf(group).raycastTarget = false;
        ButtonLog log;
        engine::Button& target = button("Target", {100, 100}, {200, 100}, &group);
        log.watch(target, "Target");
        c.disable(target);
        clickAt({150, 150});
        EXPECT_TRUE(log.events.empty()) << c.why;
        world.destroy(group);
    }
}

TEST_F(PointerRouting, ReleasingOffTheButtonIsNoClick) {
    ButtonLog log;
    log.watch(button("A", {0, 0}, {100, 100}), "A");
    log.watch(button("B", {200, 0}, {100, 100}), "B");
    input().pointerDown(engine::kMousePointer, {50, 50});
    // The press gets a frame of its own, so A is already held when the move and the release arrive
    // together in the next one.
    frame();
    input().pointerMove(engine::kMousePointer, {250, 50});
    input().pointerUp(engine::kMousePointer, {250, 50});
    frame();
    // The up goes to the button that was pressed, not to the one under the release point. B spans
    // x 200 to 300 and has the pointer at x 250, but logs nothing because its press began
    // elsewhere.
    EXPECT_EQ(log.events, (Events{"A.down", "A.up"}));
}

TEST_F(PointerRouting, AButtonDeactivatedWhilePressedGetsNoUp) {
    ButtonLog log;
    engine::Button& a = button("A", {0, 0}, {100, 100});
    log.watch(a, "A");
    input().pointerDown(engine::kMousePointer, {50, 50});
    frame();
    EXPECT_TRUE(a.pressed());
    // The release below is at the same point as the press, so only the deactivation can explain
    // the missing up and click. The pressed state must be cleared all the same.
    a.gameObject().setActive(false);
    input().pointerUp(engine::kMousePointer, {50, 50});
    frame();
    EXPECT_EQ(log.events, (Events{"A.down"}));
    EXPECT_FALSE(a.pressed());
}

TEST_F(PointerRouting, TwoTouchesPressTwoButtonsAtOnce) {
    ButtonLog log;
    log.watch(button("Gas", {1000, 500}, {200, 200}), "Gas");
    log.watch(button("Brake", {80, 500}, {200, 200}), "Brake");
    // The first argument is the pointer id. The touches are released in the opposite order to the
    // presses, so each up must find its button by id and not by which press came first or last.
    input().pointerDown(1, {1100, 600});
    input().pointerDown(2, {100, 600});
    frame();
    input().pointerUp(2, {100, 600});
    frame();
    input().pointerUp(1, {1100, 600});
    frame();
    EXPECT_EQ(log.events, (Events{"Gas.down", "Brake.down", "Brake.up", "Brake.click", "Gas.up", "Gas.click"}));
}

TEST_F(PointerRouting, AHigherCanvasIsOnTop) {
    ButtonLog log;
    log.watch(button("Game", {0, 0}, {400, 400}), "Game");
    engine::GameObject& overlayObject = world.createObject("Overlay");
    overlayObject.addComponent<engine::Canvas>().sortOrder = 10;
    log.watch(button("Pause", {0, 0}, {100, 100}, &overlayObject), "Pause");
    // The overlay has order 10. At 20 the first canvas wins although the overlay was created
    // later, so creation order does not decide; at 0 the overlay wins the same point.
    canvas->sortOrder = 20;  // now the first canvas is above the overlay
    clickAt({50, 50});
    canvas->sortOrder = 0;
    clickAt({50, 50});
    EXPECT_EQ(log.events, (Events{"Game.down", "Game.up", "Game.click", "Pause.down", "Pause.up", "Pause.click"}));
}

TEST_F(PointerRouting, ClicksFollowTheLayoutAtOtherWindowSizes) {
    ButtonLog log;
    engine::Button& corner = button("Corner", {0, 0}, {100, 100});
    // Anchored to the bottom-right corner. At scale 0.5 the 100-unit button covers x 590 to 640
    // and y 310 to 360, so (600, 320) hits and (580, 300) misses.
    uitest::rectOf(corner.gameObject()).anchorAt({1, 1}, {0, 0}, {100, 100});
    log.watch(corner, "Corner");
    ui.setWindowSize({640, 360});  // scale 0.5: the button is 50 px in the corner
    clickAt({600, 320});
    clickAt({580, 300});  // inside at 1280×720, outside at this size
    EXPECT_EQ(log.events, (Events{"Corner.down", "Corner.up", "Corner.click"}));
}

TEST_F(PointerRouting, AFailingListenerIsLoggedAndTheOthersStillRun) {
    engine::Log::instance().startCapture();
    engine::Button& play = button("Play", {0, 0}, {100, 100});
    int calls = 0;
    // The throwing listener is added first, so the count of 1 below proves that the call went on
    // to the next listener after the exception.
    play.onClick.add([] { throw std::runtime_error("boom"); });
    play.onClick.add([&] { ++calls; });
    clickAt({50, 50});
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(engine::Log::instance().capturedContains("Button.onClick failed on 'Play': boom"));
    engine::Log::instance().stopCapture();
}

TEST(UiEvents, ListenersAddedRemovedAndCleared) {
    engine::UiEvent<> event;
    Events calls;
    const engine::ListenerId a = event.add([&] { calls.push_back("a"); });
    event.add([&] { calls.push_back("b"); });
    event.invoke();
    // The first invoke gives a and b, the one after this removal gives b, and the one after
    // `clear` gives nothing, hence a, b, b.
    EXPECT_TRUE(event.remove(a));
    EXPECT_FALSE(event.remove(a));  // already gone
    event.invoke();
    event.clear();
    event.invoke();
    EXPECT_EQ(calls, (Events{"a", "b", "b"}));
    EXPECT_EQ(event.count(), 0u);
}

TEST(UiEvents, ChangesDuringAnInvokeTakeEffectSafely) {
    engine::UiEvent<> event;
    Events calls;
    // Declared ahead of the listeners because the first one captures it by reference. The real id
    // is assigned further down and is read only when `invoke` runs.
    engine::ListenerId second = 0;
    event.add([&] {
        calls.push_back("first");
        event.remove(second);                          // not called any more this time
        event.add([&] { calls.push_back("added"); });  // waits for the next invoke
    });
    second = event.add([&] { calls.push_back("second"); });
    event.invoke();
    EXPECT_EQ(calls, (Events{"first"}));
    // "first" and "added" remain. "added" is counted although it has not run yet.
    EXPECT_EQ(event.count(), 2u);
}

TEST(UiEvents, AListenerMayRemoveItself) {
    engine::UiEvent<int> event;
    int total = 0;
    engine::ListenerId self = 0;
    self = event.add([&](int value) {
        total += value;
        // Removal is the last thing the listener does. The 5 is already added by then, and the
        // later 7 finds no listener.
        event.remove(self);
    });
    event.invoke(5);
    event.invoke(7);
    EXPECT_EQ(total, 5);
}

}  // namespace
