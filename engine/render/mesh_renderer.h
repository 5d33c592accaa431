// Draws a mesh with a material at its object's transform.
#pragma once

#include <utility>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_component.h"

namespace engine {

class MeshRenderer : public RenderComponent {
public:
    MeshRenderer() : RenderComponent(Kind::Mesh) {}
    MeshRenderer(MeshPtr shape, MaterialPtr look)
        : RenderComponent(Kind::Mesh), mesh(std::move(shape)), material(std::move(look)) {}

    MeshPtr mesh;
    MaterialPtr material;  // nullptr: plain white
};

}  // namespace engine
