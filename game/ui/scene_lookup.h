// Finding the objects a scene supplies by name, inactive ones included, and wiring its buttons.
//
// The title scene's panels start hidden, so the engine's find (active objects only) cannot
// see their buttons and texts; these look through every object of the world, roots in
// creation order and each subtree depth-first.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {
class World;
}

namespace game {

// The first object named `name`, or nullptr.
engine::GameObject* findInScene(const engine::World& world, std::string_view name);
// The first object named `name` in `top`'s subtree (`top` first, then depth-first), or nullptr.
engine::GameObject* findInSubtree(engine::GameObject& top, std::string_view name);
// Every object named `name`, in the order above.
std::vector<engine::GameObject*> findAllInScene(const engine::World& world, std::string_view name);

// Adds `call` to the click listeners of every button named `name`; the count of buttons bound.
int bindButtons(const engine::World& world, std::string_view name, const std::function<void()>& call);

// Every component of type T in the world, inactive objects included, in the order above.
template <typename T> std::vector<T*> findAllComponentsInScene(const engine::World& world);

// The component T on the active object named `name` (the engine's find), or nullptr.
template <typename T> T* componentOn(const engine::World& world, std::string_view name);

}  // namespace game

#include "engine/core/world.h"

namespace game {
template <typename T> T* componentOn(const engine::World& world, std::string_view name) {
    engine::GameObject* object = world.find(name).get();
    return object != nullptr ? object->getComponent<T>() : nullptr;
}

template <typename T> std::vector<T*> findAllComponentsInScene(const engine::World& world) {
    std::vector<T*> found;
    for (engine::GameObject* root : world.rootObjects()) {
        if (root->destroyRequested()) continue;
        for (T* component : root->getComponentsInChildren<T>(/*includeInactive=*/true)) found.push_back(component);
    }
    return found;
}
}  // namespace game
