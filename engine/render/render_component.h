// The base of the components the renderer draws (MeshRenderer, Camera, Light, ParticleSystem).
//
// While enabled on an active object, a render component is listed with the world's Renderer
// (if one is attached), so the renderer walks short lists each frame instead of searching the
// world. Components enabled before the renderer was attached are found when it attaches.
#pragma once

#include "engine/core/component.h"

namespace engine {

class RenderComponent : public Component {
public:
    enum class Kind { Mesh, Camera, Light, Particles };
    explicit RenderComponent(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }

    void onEnable() override;
    void onDisable() override;

private:
    Kind kind_;
};

}  // namespace engine
