// Sizes one object to another on start: `object2`'s local scale is multiplied, axis by axis,
// by the size of `object1`'s drawn bounds over the size of its own, so a placeholder's size
// carries over to the model that replaces it. An axis on which either object has no extent
// (a flat quad's depth, an object with nothing drawn) keeps its scale: there is no ratio.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class GameObject;
}

namespace game {

class resizerObject : public engine::Component {
public:
    engine::ObjectHandle object1;  // the reference
    engine::ObjectHandle object2;  // the object resized to it

    void onStart() override;
    // Scales `go` to the size of `referenceGO`.
    static void resizeAll(engine::GameObject& go, const engine::GameObject& referenceGO);
    // The world-space extent of what `object` and its children draw; 0 where nothing is drawn.
    static glm::vec3 drawnSize(const engine::GameObject& object);
};

}  // namespace game
