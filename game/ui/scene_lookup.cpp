// Scene look-ups by name. See scene_lookup.h.
#include "game/ui/scene_lookup.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"

namespace game {

namespace {
// Visits an object before its children and appends matches in that order. An object marked for
// destruction is skipped with its whole subtree. With `first` set, every call after the first
// match returns at once, so `found` holds one entry at most.
void collect(engine::GameObject& object, std::string_view name, std::vector<engine::GameObject*>& found, bool first) {
    if (object.destroyRequested() || (first && !found.empty())) return;
    if (object.name() == name) found.push_back(&object);
    for (engine::Transform* child : object.transform().children()) collect(child->gameObject(), name, found, first);
}
}  // namespace

engine::GameObject* findInSubtree(engine::GameObject& top, std::string_view name) {
    std::vector<engine::GameObject*> found;
    collect(top, name, found, /*first=*/true);
    return found.empty() ? nullptr : found.front();
}

engine::GameObject* findInScene(const engine::World& world, std::string_view name) {
    // Roots are searched in turn, so a match deep under an earlier root wins over a later root of
    // that name.
    for (engine::GameObject* root : world.rootObjects()) {
        if (engine::GameObject* found = findInSubtree(*root, name)) return found;
    }
    return nullptr;
}

std::vector<engine::GameObject*> findAllInScene(const engine::World& world, std::string_view name) {
    std::vector<engine::GameObject*> found;
    for (engine::GameObject* root : world.rootObjects()) collect(*root, name, found, /*first=*/false);
    return found;
}

// Objects of that name without a Button are passed over and not counted: three matches, one
// without a Button, give 2. Binding twice adds the listener twice.
int bindButtons(const engine::World& world, std::string_view name, const std::function<void()>& call) {
    int bound = 0;
    for (engine::GameObject* object : findAllInScene(world, name)) {
        if (auto* button = object->getComponent<engine::Button>()) {
            button->onClick.add(call);
            ++bound;
        }
    }
    return bound;
}

}  // namespace game
