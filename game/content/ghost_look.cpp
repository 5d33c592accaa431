// The ghost's look. See ghost_look.h.
#include "game/content/ghost_look.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace game {

namespace {

// One see-through copy per source material, so a ghost costs as many materials as its model.
class GhostMaterials {
public:
    explicit GhostMaterials(float opacity) : opacity_(opacity) {}
    // Looks the source up by pointer, so meshes that share a material share its copy too. A null
    // source is remembered like any other, and all meshes without a material get one default copy.
    engine::MaterialPtr copyOf(const engine::MaterialPtr& source) {
        for (const auto& [from, to] : copies_) {
            if (from == source) return to;
        }
        // Copied by value, since the real motorcycle still draws with the source and must keep its
        // opacity and glow.
        auto copy = source ? std::make_shared<engine::Material>(*source) : std::make_shared<engine::Material>();
        copy->opacity = opacity_;
        copy->emission = glm::vec3(0.0f);  // a ghost's brake light does not glow
        copies_.emplace_back(source, copy);
        return copy;
    }

private:
    float opacity_;
    std::vector<std::pair<engine::MaterialPtr, engine::MaterialPtr>> copies_;
};

// Copies what lies below `from`, not `from` itself, and returns the mesh count of the whole
// subtree. Objects without a mesh are copied too, because their transforms place their children.
int copyChildren(engine::World& world, engine::GameObject& to, const engine::Transform& from,
                 GhostMaterials& materials) {
    int meshes = 0;
    for (const engine::Transform* child : from.children()) {
        const engine::GameObject& source = child->gameObject();
        // Skipping here drops the whole branch, so active children of an inactive object are left
        // out as well.
        if (!source.activeSelf()) continue;
        engine::GameObject& copy = world.createObject("ghost", &to);
        copy.transform().setLocalPosition(child->localPosition());
        copy.transform().setLocalRotation(child->localRotation());
        copy.transform().setLocalScale(child->localScale());
        if (const auto* shown = source.getComponent<engine::MeshRenderer>(); shown != nullptr && shown->mesh) {
            copy.addComponent<engine::MeshRenderer>(shown->mesh, materials.copyOf(shown->material));
            ++meshes;
        }
        meshes += copyChildren(world, copy, *child, materials);
    }
    return meshes;
}

}  // namespace

// The source root's own mesh and transform are not copied; the ghost stands wherever `root` is.
// `root` must lie outside the source's hierarchy, or the walk would meet the copies it is adding.
int addGhostLook(engine::World& world, engine::GameObject& root, const engine::GameObject& source, float opacity) {
    GhostMaterials materials(opacity);
    return copyChildren(world, root, source.transform(), materials);
}

}  // namespace game
