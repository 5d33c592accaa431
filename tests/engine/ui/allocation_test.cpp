// Steady-state UI frames allocate nothing: layout, text, nine-sliced images, a blinking caret,
// the draw list, pointer moves and the input state, once the lists have grown. Links the
// counting allocator, so it is a program of its own.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/input_field.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/support/counting_allocator.h"

namespace {

long countAllocations(const std::function<void()>& work) {
    test_support::startCountingAllocations();
    work();
    return test_support::stopCountingAllocations();
}

class UiAllocation : public uitest::UiWorld {};

TEST_F(UiAllocation, CountingIsLive) {
    const long counted = countAllocations([] {
        int* volatile kept = new int(7);
        delete kept;
    });
    EXPECT_EQ(counted, 1);
}

TEST_F(UiAllocation, SteadyStateFramesAllocateNothing) {
    // 50 widgets: buttons with wrapped labels, and a rev bar.
    for (int i = 0; i < 50; ++i) {
        engine::Button& button = this->button("Button" + std::to_string(i), {float(i % 10) * 120, float(i / 10) * 100},
                                              {110, 90});
        engine::GameObject& label = world.createObject("Label" + std::to_string(i), &button.gameObject());
        label.addComponent<engine::RectTransform>().stretchToParent();
        auto& text = label.addComponent<engine::Text>("GAS POL RACE " + std::to_string(i));
        text.wrap = true;
        text.horizontal = engine::HorizontalAlign::Centre;
    }
    auto& bar = uitest::imageOf(panel("RevBar", {0, 600}, {1280, 40}));
    bar.fill = engine::Image::Fill::HorizontalFromLeft;
    // A nine-sliced card and a focused field whose caret blinks.
    engine::UiImage rounded;
    rounded.width = rounded.height = 8;
    rounded.pixels.assign(8 * 8 * 4, 255);
    rounded.border = 3;
    rounded.borderUnits = 12.0f;
    engine::GameObject& card = panel("Card", {0, 650}, {400, 60});
    uitest::imageOf(card).sprite = &rounded;
    engine::GameObject& shown = world.createObject("CardText", &card);
    shown.addComponent<engine::RectTransform>().stretchToParent();
    shown.addComponent<engine::Text>();
    auto& field = card.addComponent<engine::InputField>();
    field.setText("Budi");
    field.focus();
    for (int i = 0; i < 5; ++i) {  // warm-up: lists grow to size
        input().pointerMove(engine::kMousePointer, {float(i), 10});
        frame();
    }
    const long allocations = countAllocations([&] {
        for (int i = 0; i < 100; ++i) {
            bar.fillAmount = float(i) / 100.0f;
            input().pointerMove(engine::kMousePointer, {float(i), 10});
            frame();
        }
    });
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(ui.drawList().quads.size(), 500u);  // the frames drew the widgets and their text
}

}  // namespace
