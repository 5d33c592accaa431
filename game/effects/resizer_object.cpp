// The resizer. See resizer_object.h.
#include "game/effects/resizer_object.h"

#include <limits>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace game {

// Stretches one object to the extent of another by comparing the world-space boxes round their
// drawn vertices. onStart resolves both handles and does nothing if either is missing; resizeAll
// measures both objects with drawnSize and turns the two sizes into a new local scale.
glm::vec3 resizerObject::drawnSize(const engine::GameObject& object) {
    // Starting from reversed extremes lets the first vertex set both corners; `any` covers the
    // case with no vertex, where high − low would be meaningless.
    glm::vec3 low{std::numeric_limits<float>::max()};
    glm::vec3 high{std::numeric_limits<float>::lowest()};
    bool any = false;
    for (const engine::MeshRenderer* renderer : object.getComponentsInChildren<engine::MeshRenderer>()) {
        if (!renderer->mesh) continue;
        const engine::Transform& place = renderer->transform();
        for (const engine::Vertex& vertex : renderer->mesh->vertices) {
            const glm::vec3 world = place.transformPoint(vertex.position);
            low = glm::min(low, world);
            high = glm::max(high, world);
            any = true;
        }
    }
    return any ? high - low : glm::vec3(0.0f);
}

void resizerObject::resizeAll(engine::GameObject& go, const engine::GameObject& referenceGO) {
    const glm::vec3 own = drawnSize(go);
    const glm::vec3 reference = drawnSize(referenceGO);
    glm::vec3 scale = go.transform().localScale();
    for (int axis = 0; axis < 3; ++axis) {
        // A scale of 2 that draws 4 units wide against a reference of 6 becomes 2 × 6 / 4 = 3.
        if (own[axis] > 0.0f && reference[axis] > 0.0f) scale[axis] *= reference[axis] / own[axis];
    }
    go.transform().setLocalScale(scale);
}

void resizerObject::onStart() {
    engine::GameObject* go = object2.get();
    const engine::GameObject* reference = object1.get();
    if (go != nullptr && reference != nullptr) resizeAll(*go, *reference);
}

}  // namespace game
