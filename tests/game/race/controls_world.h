// A race world with a player's hands: the input and UI systems, a canvas for the driving
// buttons and the dashboard, and helpers that press buttons with a pointer and keys on the
// keyboard, as a player would. The race camera is the way from the buttons to the motorcycle.
#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/race/bike_camera.h"
#include "game/race/driver_controls.h"
#include "tests/game/race/bike_world.h"

namespace game::test {

// A component the test put there; throws (failing the test) when it is not.
template <typename T> T& componentOf(const engine::GameObject& object) {
    T* found = object.getComponent<T>();
    if (found == nullptr) throw std::logic_error("test object lacks a component: " + object.name());
    return *found;
}

class ControlsWorld : public BikeWorld {
protected:
    void SetUp() override {
        BikeWorld::SetUp();
        world.addSystem(&inputSystem);
        world.addSystem(&ui);
        canvas = &world.createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
    }
    void TearDown() override {
        world.removeSystem(&ui);
        world.removeSystem(&inputSystem);
        BikeWorld::TearDown();
    }

    engine::Input& input() { return inputSystem.input(); }
    void frame() { world.runFrame(0.025); }

    // A widget on the canvas, each in a slot of its own so that pointers hit only it.
    engine::GameObject& widget(const std::string& name) {
        const glm::vec2 topLeft{20.0f + 100.0f * static_cast<float>(slots_.size()), 600.0f};
        const glm::vec2 size{80.0f, 80.0f};
        engine::GameObject& object = world.createObject(name, canvas);
        object.addComponent<engine::RectTransform>().anchorAt({0.0f, 0.0f}, topLeft, size);
        slots_[name] = topLeft + 0.5f * size;
        return object;
    }
    // A driving button as the control panel has them: image, button, then the handler.
    engine::GameObject& drivingButton(const std::string& name) {
        engine::World::BuildScope scope(world);
        engine::GameObject& object = widget(name);
        object.addComponent<engine::Image>();
        object.addComponent<engine::Button>();
        object.addComponent<ClickExample>();
        return object;
    }
    // The dashboard's widgets, named as the race camera looks them up.
    void addDashboard() {
        widget("Needle").addComponent<engine::Image>();
        widget("Bar").addComponent<engine::Image>();
        widget("Speed").addComponent<engine::Text>();
        widget("Gear").addComponent<engine::Text>();
    }
    BikeCamera& addRaceCamera(const engine::GameObject& motorcycle) {
        BikeCamera& camera = world.createObject("camera").addComponent<BikeCamera>();
        camera.target = engine::ObjectHandle(motorcycle);
        return camera;
    }

    // Pointer `finger` goes down on, or comes up from, the named widget; one frame passes.
    void press(const std::string& name, int finger = 1) {
        input().pointerDown(finger, slots_.at(name));
        frame();
    }
    void release(const std::string& name, int finger = 1) {
        input().pointerUp(finger, slots_.at(name));
        frame();
    }
    void tap(const std::string& name) {
        input().pointerDown(1, slots_.at(name));
        input().pointerUp(1, slots_.at(name));
        frame();
    }
    void keyDown(engine::Key key) {
        input().keyDown(key);
        frame();
    }
    void keyUp(engine::Key key) {
        input().keyUp(key);
        frame();
    }
    void keyTap(engine::Key key) {
        input().keyDown(key);
        input().keyUp(key);
        frame();
    }

    engine::InputSystem inputSystem;
    engine::UiSystem ui{world, &inputSystem.input()};
    engine::GameObject* canvas = nullptr;

private:
    std::map<std::string, glm::vec2> slots_;
};

}  // namespace game::test
