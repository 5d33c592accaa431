// The time-slip card. See time_slip_card.h.
#include "game/ui/time_slip_card.h"

#include <cstdio>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/widget_kit.h"

namespace game {

namespace {

// "<label> <value><unit>", or "<label> -" for a mark not reached.
std::string line(const char* label, const std::optional<double>& value, const char* format) {
    // Tests whether the mark is present, not its value, so a measured 0.0 still prints as "R/T
    // 0.000 s" and an early start as "R/T -0.050 s".
    if (!value) return std::string(label) + " -";
    char number[48];
    // `format` must take exactly one double and carries the unit itself: 142.34 with "%.1f km/h"
    // becomes "142.3 km/h". The buffer size bounds the write, so a longer result is cut rather
    // than overrunning.
    std::snprintf(number, sizeof number, format, *value);
    return std::string(label) + " " + number;
}

constexpr glm::vec4 kPaper{0.94f, 0.93f, 0.87f, 1.0f};
constexpr glm::vec4 kInk{0.08f, 0.08f, 0.1f, 1.0f};
constexpr float kWidth = 540.0f, kRow = 27.0f, kMargin = 22.0f;

engine::Handle<engine::Text> row(engine::World& world, engine::GameObject& card, const char* name, int index,
                                 float left, float width) {
    // Rows are stacked by index below the title: row 0 starts at 34 and row 4 at 34 + 4 * 27 =
    // 142, ending at 169 inside the card's height of 179. The caption fills its parent, so each
    // text needs a box of its own to have a position and width.
    engine::GameObject& box = ui::placed(world, std::string(name) + "Row", card, {0.0f, 0.0f},
                                         {left, 34.0f + kRow * static_cast<float>(index)}, {width, kRow});
    return engine::Handle<engine::Text>(
        ui::caption(world, box, name, "-", 21.0f, kInk, engine::HorizontalAlign::Left));
}

}  // namespace

TimeSlipCardLines timeSlipCardLines(const TimeSlipCardMarks& marks) {
    // Filled by position, so the order must follow the fields of TimeSlipCardLines. All six are
    // strings, and a swapped pair would still compile.
    return {line("R/T", marks.reaction, "%.3f s"), line("60'", marks.ft60, "%.3f s"),
            line("330'", marks.ft330, "%.3f s"), line("201 m", marks.m201, "%.3f s"),
            line("@", marks.m201Speed, "%.1f km/h"), line("rival 201 m", marks.rival201, "%.3f s")};
}

void TimeSlipCard::show(const TimeSlipCardMarks& marks) {
    TimeSlipCardLines lines = timeSlipCardLines(marks);
    // A handle that yields no widget is skipped, so the other lines are still shown. The string is
    // moved out, which is fine because `lines` is local and each entry is put once.
    const auto put = [](engine::Handle<engine::Text>& text, std::string& shown) {
        if (engine::Text* widget = text.get()) widget->text = std::move(shown);
    };
    put(reaction, lines.reaction);
    put(ft60, lines.ft60);
    put(ft330, lines.ft330);
    put(m201, lines.m201);
    put(speed, lines.speed);
    put(rival, lines.rival);
}

TimeSlipCard& buildTimeSlipCard(engine::World& world, engine::GameObject& parent, float top) {
    engine::GameObject& card = ui::placed(world, "timeSlip", parent, {0.5f, 0.0f}, {0.0f, top},
                                          {kWidth, 44.0f + 5.0f * kRow});
    // Pivot at the top middle: `top` is the card's upper edge.
    card.getComponent<engine::RectTransform>()->pivot = {0.5f, 0.0f};
    auto& paper = card.addComponent<engine::Image>();
    // The sprite is a function-local static that lives until the program ends, so its address
    // stays valid for as long as the card does.
    paper.sprite = &ui::roundedSprite();
    paper.colour = kPaper;
    engine::GameObject& title = ui::placed(world, "timeSlipTitle", card, {0.0f, 0.0f}, {kMargin, 8.0f}, {300.0f, 24.0f});
    ui::caption(world, title, "timeSlipTitleText", "TIME SLIP", 17.0f, {0.35f, 0.35f, 0.4f, 1.0f},
                engine::HorizontalAlign::Left);

    auto& shown = card.addComponent<TimeSlipCard>();
    const float full = kWidth - 2.0f * kMargin;
    shown.reaction = row(world, card, "timeSlipReaction", 0, kMargin, full);
    shown.ft60 = row(world, card, "timeSlip60ft", 1, kMargin, full);
    shown.ft330 = row(world, card, "timeSlip330ft", 2, kMargin, full);
    // The time and the speed at 201 m read as one line, the speed after the time.
    shown.m201 = row(world, card, "timeSlip201m", 3, kMargin, 150.0f);
    // Shares row index 3 with the time. Starting 150 further right and 496 - 150 = 346 wide, it
    // ends at 518, the same right edge as the full-width rows.
    shown.speed = row(world, card, "timeSlipSpeed", 3, kMargin + 150.0f, full - 150.0f);
    shown.rival = row(world, card, "timeSlipRival", 4, kMargin, full);
    return shown;
}

}  // namespace game
