// Looking into a built scene by object name, as the game's own look-ups do (hidden objects
// included): a component, an object, whether it shows. Shared by the fixtures of the title,
// the lobby and the garage.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/world.h"
#include "game/ui/scene_lookup.h"

namespace game::test {

// The component T of the scene object `name` (hidden ones included); throws when there is none.
template <typename T> T& componentNamed(const engine::World& world, const std::string& name) {
    engine::GameObject* object = findInScene(world, name);
    T* component = object != nullptr ? object->getComponent<T>() : nullptr;
    if (component == nullptr) throw std::runtime_error("no " + name + " with that component");
    return *component;
}

inline engine::GameObject& objectNamed(const engine::World& world, const std::string& name) {
    engine::GameObject* object = findInScene(world, name);
    if (object == nullptr) throw std::runtime_error("no object " + name);
    return *object;
}

// The object exists and shows (it and every parent active).
inline bool shown(const engine::World& world, const std::string& name) {
    const engine::GameObject* object = findInScene(world, name);
    return object != nullptr && object->activeInHierarchy();
}

}  // namespace game::test
