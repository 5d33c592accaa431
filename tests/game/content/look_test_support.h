// Helpers for the look tests: objects by name whether active or not (World::find sees active
// ones only), and counts of a component type over a whole hierarchy, inactive parts included.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace game::test {

inline engine::GameObject* findBelow(engine::GameObject& object, std::string_view name) {
    if (object.name() == name && !object.destroyRequested()) return &object;
    for (engine::Transform* child : object.transform().children()) {
        if (engine::GameObject* found = findBelow(child->gameObject(), name)) return found;
    }
    return nullptr;
}

// The object of that name anywhere in the world; a missing one throws, failing the test.
inline engine::GameObject& named(engine::World& world, std::string_view name) {
    for (engine::GameObject* root : world.rootObjects()) {
        if (engine::GameObject* found = findBelow(*root, name)) return *found;
    }
    throw std::logic_error("no object named " + std::string(name));
}

template <typename T> std::size_t countBelow(const engine::GameObject& object) {
    std::size_t count = object.getComponents<T>().size();
    for (engine::Transform* child : object.transform().children()) count += countBelow<T>(child->gameObject());
    return count;
}

template <typename T> std::size_t countInWorld(engine::World& world) {
    std::size_t count = 0;
    for (engine::GameObject* root : world.rootObjects()) count += countBelow<T>(*root);
    return count;
}

}  // namespace game::test
