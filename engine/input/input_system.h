// The input layer's part in the frame: owns the Input and turns the events fed since the last
// frame into this frame's state, in beginFrame. Add it to the world before the UI system, so
// the UI routes this frame's pointer events; a window adapter feeds it before runFrame.
#pragma once

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {

class InputSystem : public WorldSystem {
public:
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    void beginFrame(World& world) override { input_.beginFrame(world.time().unscaledDeltaTime); }

private:
    Input input_;
};

// The world's input, or nullptr when no InputSystem was added.
inline Input* findInput(const World& world) {
    InputSystem* system = world.findSystem<InputSystem>();
    return system != nullptr ? &system->input() : nullptr;
}

}  // namespace engine
