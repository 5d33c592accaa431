// A headless world with input and UI systems and one canvas, for the UI tests: widgets are
// laid out by the real system and clicked through Input, as a player's pointer would.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace uitest {

constexpr double kFrame = 1.0 / 40.0;

// A component the test put there; throws (failing the test) when it is not.
template <typename T> T& componentOf(engine::GameObject& object) {
    T* found = object.getComponent<T>();
    if (found == nullptr) throw std::logic_error("test object lacks a component: " + object.name());
    return *found;
}
inline engine::RectTransform& rectOf(engine::GameObject& object) { return componentOf<engine::RectTransform>(object); }
inline engine::Image& imageOf(engine::GameObject& object) { return componentOf<engine::Image>(object); }

class UiWorld : public ::testing::Test {
protected:
    UiWorld() : ui(world, &inputSystem.input()) {
        world.addSystem(&inputSystem);
        world.addSystem(&ui);
        canvasObject = &world.createObject("Canvas");
        canvas = &canvasObject->addComponent<engine::Canvas>();
    }
    ~UiWorld() override {
        world.removeSystem(&ui);
        world.removeSystem(&inputSystem);
    }

    engine::Input& input() { return inputSystem.input(); }

    // An object under `parent` (the canvas when null) at a top-left position and size, in
    // reference units, with an image so it can be hit.
    engine::GameObject& panel(const std::string& name, glm::vec2 topLeft, glm::vec2 size,
                              engine::GameObject* parent = nullptr) {
        engine::GameObject& object = world.createObject(name, parent != nullptr ? parent : canvasObject);
        auto& rect = object.addComponent<engine::RectTransform>();
        rect.anchorAt({0.0f, 0.0f}, topLeft, size);
        object.addComponent<engine::Image>();
        return object;
    }
    engine::Button& button(const std::string& name, glm::vec2 topLeft, glm::vec2 size,
                           engine::GameObject* parent = nullptr) {
        return panel(name, topLeft, size, parent).addComponent<engine::Button>();
    }

    void frame() { world.runFrame(kFrame); }
    // A full click (down and up in one frame) at a window point.
    void clickAt(glm::vec2 point, int pointer = engine::kMousePointer) {
        input().pointerDown(pointer, point);
        input().pointerUp(pointer, point);
        frame();
    }

    engine::World world;
    engine::InputSystem inputSystem;
    engine::UiSystem ui;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

// Records "<label>.<event>" for every listener call of the buttons it watches.
struct ButtonLog {
    std::vector<std::string> events;
    void watch(engine::Button& button, const std::string& label) {
        button.onPointerDown.add([this, label] { events.push_back(label + ".down"); });
        button.onPointerUp.add([this, label] { events.push_back(label + ".up"); });
        button.onClick.add([this, label] { events.push_back(label + ".click"); });
    }
};

}  // namespace uitest
