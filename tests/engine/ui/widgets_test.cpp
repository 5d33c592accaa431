// Input fields (focus, typing, limit, backspace, submit, placeholder, caret) and dropdowns
// (open, choose, clamp).
#include <gtest/gtest.h>

#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "ui_test_support.h"

namespace {

// Clicks, types and runs frames against real input fields and dropdowns, then checks their values,
// their callbacks and what is drawn. Text and keys queued on `input()` take effect in the next
// `frame()`, while direct calls such as `setText`, `backspace` and `setValue` are checked at once,
// without one. `FieldWithHint` adds a placeholder and a real-time wait for the caret tests, and
// `Dropdowns` sets up one three-option list and records the changes it reports.
class Widgets : public uitest::UiWorld {
protected:
    engine::InputField& field(const std::string& name, glm::vec2 topLeft) {
        engine::GameObject& object = panel(name, topLeft, {300, 40});
        // The text child exists before the `InputField` is added. Nothing here assigns `display`,
        // yet `shownText` dereferences it, so the field has to find this child by itself.
        engine::GameObject& shown = world.createObject(name + "Text", &object);
        shown.addComponent<engine::RectTransform>().stretchToParent();
        shown.addComponent<engine::Text>();
        return object.addComponent<engine::InputField>();
    }
    static const std::string& shownText(engine::InputField& f) { return f.display->text; }
};

TEST_F(Widgets, AFieldTakesTypingOnlyWhileFocused) {
    engine::InputField& name = field("Username", {100, 100});
    std::vector<std::string> changes;
    name.onValueChanged.add([&](const std::string& value) { changes.push_back(value); });
    // Nothing has the focus, so this frame uses up the text. It must not be kept for later either:
    // after the click the field holds "budi" alone.
    input().textInput("ignored");
    frame();
    EXPECT_EQ(name.text(), "");

    clickAt({120, 120});
    EXPECT_TRUE(name.focused());
    input().textInput("budi");
    frame();
    EXPECT_EQ(name.text(), "budi");
    EXPECT_EQ(shownText(name), "budi");
    // One report for the whole typed string, not one per character.
    EXPECT_EQ(changes, (std::vector<std::string>{"budi"}));
}

TEST_F(Widgets, LimitBackspaceAndSubmit) {
    engine::InputField& name = field("Username", {100, 100});
    name.characterLimit = 4;
    std::string submitted, ended;
    name.onSubmit.add([&](const std::string& value) { submitted = value; });
    name.onEndEdit.add([&](const std::string& value) { ended = value; });
    clickAt({120, 120});
    // Five characters go in and the first four stay, which take five bytes because é needs two. A
    // limit counted in bytes would have kept only "sé1".
    input().textInput("sé123");  // the limit counts characters: é is one
    frame();
    EXPECT_EQ(name.text(), "sé12");
    input().keyDown(engine::Key::Backspace);
    input().keyUp(engine::Key::Backspace);
    frame();
    EXPECT_EQ(name.text(), "sé1");
    // A direct call works without a frame, unlike the Backspace key above.
    name.backspace();
    EXPECT_EQ(name.text(), "sé");
    name.backspace();
    EXPECT_EQ(name.text(), "s");  // the whole two-byte character goes
    // Return submits, ends the edit and drops the focus, and both callbacks get the same final
    // text.
    input().keyDown(engine::Key::Return);
    frame();
    EXPECT_EQ(submitted, "s");
    EXPECT_EQ(ended, "s");
    EXPECT_FALSE(name.focused());
}

TEST_F(Widgets, ClickingElsewhereMovesTheFocus) {
    engine::InputField& first = field("First", {100, 100});
    engine::InputField& second = field("Second", {100, 200});
    int endEdits = 0;
    first.onEndEdit.add([&](const std::string&) { ++endEdits; });
    clickAt({120, 120});
    // The fields cover y 100 to 140 and y 200 to 240, so this click leaves the first for the
    // second and ends the first edit exactly once.
    clickAt({120, 220});
    EXPECT_FALSE(first.focused());
    EXPECT_TRUE(second.focused());
    EXPECT_EQ(endEdits, 1);
    clickAt({900, 600});  // on nothing
    EXPECT_FALSE(second.focused());
}

TEST_F(Widgets, SetTextCutsToTheLimitAndReportsOnlyChanges) {
    engine::InputField& name = field("Username", {100, 100});
    name.characterLimit = 3;
    int changes = 0;
    name.onValueChanged.add([&](const std::string&) { ++changes; });
    // Cut to "abc", which is one change. Setting "abc" again equals the stored text and is not
    // reported.
    name.setText("abcdef");
    name.setText("abc");
    EXPECT_EQ(name.text(), "abc");
    EXPECT_EQ(changes, 1);
}

// A field with a placeholder beside its display, as the sign-up panel builds it.
class FieldWithHint : public Widgets {
protected:
    // `name` is a reference, so it must be bound here in the initialiser list. Calling `field` is
    // fine at this point because the base fixture, with its world and canvas, is already built.
    FieldWithHint() : name(field("Nickname", {100, 100})) {
        engine::GameObject& hint = world.createObject("NicknameHint", &name.gameObject());
        hint.addComponent<engine::RectTransform>().stretchToParent();
        name.placeholder = engine::Handle<engine::Text>(hint.addComponent<engine::Text>("nickname"));
        frame();
    }
    bool hintShown() { return name.placeholder->enabled(); }
    // Runs frames until `seconds` of real time have passed since now.
    void runFor(double seconds) {
        // The small slack absorbs rounding in the summed frame times. Without it, 0.6 s could take
        // 25 frames of 1/40 s instead of 24. With `seconds` at 0 the target is already past and no
        // frame runs.
        const double until = world.time().realtimeSinceStartup + seconds - 1e-6;
        while (world.time().realtimeSinceStartup < until) frame();
    }
    engine::InputField& name;
};

TEST_F(FieldWithHint, ThePlaceholderShowsOnlyWhileTheFieldIsEmpty) {
    EXPECT_TRUE(hintShown()) << "empty at the start";
    clickAt({120, 120});
    EXPECT_TRUE(hintShown()) << "focus alone types nothing";
    input().textInput("b");
    frame();
    EXPECT_FALSE(hintShown());
    // No frame runs between this call and the check: the hint must follow the text immediately,
    // from `backspace` as from `setText`.
    name.backspace();
    EXPECT_TRUE(hintShown()) << "emptied by Backspace";
    name.setText("Budi");
    EXPECT_FALSE(hintShown());
    name.setText("");
    EXPECT_TRUE(hintShown()) << "emptied from code";
    frame();
    EXPECT_FALSE(name.placeholder->text.empty());
    EXPECT_EQ(name.display->text, "") << "the hint is never the field's text";
}

TEST_F(FieldWithHint, TheCaretBlinksInRealTimeOnlyWhileFocused) {
    EXPECT_FALSE(name.caretShown()) << "not focused";
    runFor(0.6);
    EXPECT_FALSE(name.caretShown()) << "time alone does not light it";
    clickAt({120, 120});
    struct Step {
        double after;  // seconds of real time since the previous step
        bool lit;
        const char* why;
    };
    // Focus happened during the click's frame: from there the caret is on for 0.5 s, off for 0.5 s.
    const Step steps[] = {
        {0.0, true, "lit at once when focused"},
        {0.3, true, "still in the first half second"},
        {0.3, false, "0.6 s: the off half"},
        {0.3, false, "0.9 s: still off"},
        {0.3, true, "1.2 s: on again"},
        {0.5, false, "1.7 s: off again"},
    };
    // The waits add up to 0, 0.3, 0.6, 0.9, 1.2 and 1.7 s since the focus. The caret is lit while
    // the fraction of the second is below 0.5: 1.2 leaves 0.2, lit, and 1.7 leaves 0.7, dark.
    for (const Step& step : steps) {
        runFor(step.after);
        EXPECT_EQ(name.caretShown(), step.lit) << step.why;
    }
    // Typed in the dark half of the cycle, so a lit caret afterwards shows that typing restarts
    // the blink.
    input().textInput("x");
    frame();
    EXPECT_TRUE(name.caretShown()) << "typing lights it afresh";

    world.time().timeScale = 0.0f;  // a paused game
    // Counted from the typing, the samples below fall at 0.75, 1.25, 1.75 and 2.25 s, each a
    // quarter second from a switch: off, on, off, on.
    runFor(0.25);  // samples between the switches, not on them
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        runFor(0.5);
        seen.push_back(name.caretShown());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true})) << "real time runs while game time stands";

    clickAt({900, 600});  // the focus goes
    EXPECT_FALSE(name.caretShown());
    runFor(1.0);
    EXPECT_FALSE(name.caretShown());
}

TEST_F(FieldWithHint, TheCaretStandsAfterTheText) {
    clickAt({120, 120});
    // The caret: the one plain (imageless) quad only a few pixels wide.
    const auto caretQuad = [&]() -> engine::UiQuad {
        // Delivers any text queued just before the call and refreshes the draw list. The caret
        // must be in its lit half, which holds here because only a few frames pass after the
        // click.
        frame();
        std::vector<engine::UiQuad> bars;
        for (const engine::UiQuad& quad : ui.drawList().quads) {
            if (quad.image == nullptr && quad.max.x - quad.min.x < 6.0f) bars.push_back(quad);
        }
        EXPECT_EQ(bars.size(), 1u);
        // The expectation above does not stop the test, so an empty list is handled here:
        // `front()` on it would be undefined behaviour.
        return bars.empty() ? engine::UiQuad{} : bars.front();
    };
    const engine::UiQuad empty = caretQuad();
    EXPECT_NEAR(empty.min.x, 100.0f, 3.0f) << "an empty left-aligned field: where typing starts";
    EXPECT_GT(empty.max.x, empty.min.x);
    EXPECT_GT(empty.max.y, empty.min.y);
    input().textInput("WWW");
    const engine::UiQuad after = caretQuad();
    const float textWidth = name.display->usedFont().measure("WWW", name.display->fontSize);
    EXPECT_NEAR(after.min.x, 100.0f + textWidth, 3.0f) << "moved past the typed text";
}

class Dropdowns : public uitest::UiWorld {
protected:
    Dropdowns() {
        engine::GameObject& object = panel("Model", {100, 100}, {200, 40});
        engine::GameObject& label = world.createObject("ModelLabel", &object);
        label.addComponent<engine::RectTransform>().stretchToParent();
        label.addComponent<engine::Text>();
        dropdown = &object.addComponent<engine::Dropdown>();
        dropdown->setOptions({"Bebek", "Sport", "Matic"});
        // Attached after `setOptions`, so `changes` records only what the tests themselves cause.
        dropdown->onValueChanged.add([this](int value) { changes.push_back(value); });
    }
    engine::Dropdown* dropdown = nullptr;
    std::vector<int> changes;
};

TEST_F(Dropdowns, ClickOpensAndARowChooses) {
    EXPECT_EQ(dropdown->caption->text, "Bebek");
    clickAt({150, 120});
    ASSERT_TRUE(dropdown->expanded());
    frame();
    EXPECT_GT(ui.drawList().quads.size(), 3u);  // the rows are drawn
    // This is y 240. The widget ends at y 140 and the rows are 40 high, so row 2 covers 220 to 260
    // and the click lands in its middle.
    clickAt({150, 100 + 40 * 3 + 20});  // the third row (rows start under the widget)
    EXPECT_FALSE(dropdown->expanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(dropdown->caption->text, "Matic");
    EXPECT_EQ(changes, (std::vector<int>{2}));
}

TEST_F(Dropdowns, TheOpenListCoversWhatIsBelowIt) {
    int hits = 0;
    // A later sibling that covers y 140 to 340 would normally win over the dropdown, so the open
    // list has to take pointers ahead of ordinary sibling order.
    engine::Button& below = button("Below", {100, 140}, {200, 200});  // drawn after the dropdown
    below.onClick.add([&] { ++hits; });
    clickAt({150, 120});
    clickAt({150, 200});  // row 1, over the button
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(dropdown->value(), 1);
    clickAt({150, 200});  // closed now: the button gets it
    EXPECT_EQ(hits, 1);
}

TEST_F(Dropdowns, ClickingOutsideCloses) {
    clickAt({150, 120});
    clickAt({900, 600});
    EXPECT_FALSE(dropdown->expanded());
    EXPECT_TRUE(changes.empty());
}

TEST_F(Dropdowns, SetValueClampsAndReportsOnlyChanges) {
    struct Case {
        int set;
        int value;
    };
    // Valid indices are 0 to 2, so 9 becomes 2 and -3 becomes 0. The repeated 1 changes nothing,
    // which is why four calls give three reports.
    const Case cases[] = {{1, 1}, {1, 1}, {9, 2}, {-3, 0}};
    for (const Case& c : cases) {
        dropdown->setValue(c.set);
        EXPECT_EQ(dropdown->value(), c.value) << c.set;
    }
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 0}));
}

}  // namespace
