// The tachometer's scale. See tachometer_scale.h.
#include "game/ui/tachometer_scale.h"

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/widget_kit.h"

namespace game {

namespace {

using engine::GameObject;

constexpr glm::vec4 kGood{0.15f, 0.9f, 0.3f, 1.0f};
constexpr glm::vec4 kBad{1.0f, 0.15f, 0.1f, 1.0f};
constexpr glm::vec4 kTick{0.92f, 0.92f, 0.95f, 1.0f};
constexpr float kBandSegmentDegrees = 6.0f;  // short enough that the chords read as an arc

// Where `angle` points, `radius` out from the centre, in the dial's y-down units.
glm::vec2 outward(float angle, float radius) {
    const float turn = glm::radians(angle);
    return {radius * std::cos(turn), radius * std::sin(turn)};
}

// A bar centred `radius` out at `angle`, its length along the radius or across it.
GameObject& bar(engine::World& world, GameObject& parent, const std::string& name, float angle, float radius,
                glm::vec2 size, glm::vec4 colour, bool across) {
    GameObject& object = ui::placed(world, name, parent, {0.5f, 0.5f}, outward(angle, radius), size);
    // The image turns counter-clockwise by its z angle; the needle's convention is clockwise.
    object.transform().setLocalEulerAngles({0.0f, 0.0f, -(angle + (across ? 90.0f : 0.0f))});
    object.addComponent<engine::Image>().colour = colour;
    return object;
}

// A band along the rim from one rpm to another, as chords of a few degrees each.
void band(engine::World& world, GameObject& scale, const char* name, float fromRpm, float toRpm, float radius,
          glm::vec4 colour) {
    const float from = needleAngle(fromRpm), to = needleAngle(toRpm);
    const int pieces = std::max(1, static_cast<int>(std::ceil((to - from) / kBandSegmentDegrees)));
    const float step = (to - from) / static_cast<float>(pieces);
    // Each chord a little longer than its arc, so neighbours meet without a gap.
    const float chord = 2.0f * radius * std::sin(glm::radians(step) * 0.5f) + 1.5f;
    for (int i = 0; i < pieces; ++i) {
        const float middle = from + step * (static_cast<float>(i) + 0.5f);
        bar(world, scale, std::string(name) + std::to_string(i), middle, radius, {chord, 8.0f}, colour, true);
    }
}

}  // namespace

GameObject& addTachometerScale(engine::World& world, GameObject& dial, float radius) {
    using namespace tachometer;
    GameObject& scale = world.createObject("TachometerScale", &dial);
    scale.addComponent<engine::RectTransform>().stretchToParent();
    band(world, scale, "TachometerGood", kGoodShiftFromRpm, kGoodShiftToRpm, radius - 4.0f, kGood);
    band(world, scale, "TachometerBad", kBadShiftFromRpm, kNeedleStopRpm, radius - 4.0f, kBad);
    // The plain bars first and the numbers after: the screen draws each run of widgets with
    // the same image at once, so ticks and numbers taking turns would cost a draw each.
    for (float rpm = 0.0f; rpm <= kScaleTopRpm; rpm += kTickEveryRpm) {
        const bool thousand = std::fmod(rpm, 1000.0f) == 0.0f;
        const float length = thousand ? 14.0f : 8.0f;
        bar(world, scale, "TachometerTick" + std::to_string(static_cast<int>(rpm)), needleAngle(rpm),
            radius - length * 0.5f, {length, thousand ? 3.0f : 2.0f}, kTick, false);
    }
    for (float rpm = 0.0f; rpm <= kScaleTopRpm; rpm += 1000.0f) {
        const std::string id = std::to_string(static_cast<int>(rpm));
        GameObject& number = ui::placed(world, "TachometerNumber" + id, scale, {0.5f, 0.5f},
                                        outward(needleAngle(rpm), radius - 27.0f), {26.0f, 22.0f});
        ui::caption(world, number, "TachometerNumber" + id + "Text", std::to_string(static_cast<int>(rpm / 1000.0f)),
                    17.0f, kTick);
    }
    return scale;
}

}  // namespace game
