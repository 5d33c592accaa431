// The contact-added hook: combines the two colliders' materials and smooths mesh edges.
// See material_combine.h.
#include "engine/physics/material_combine.h"

#include <algorithm>

#include "engine/physics/physics_world_impl.h"

namespace engine::physics {

namespace {

bool isTriangle(const btCollisionObjectWrapper* wrapper) {
    return wrapper->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE;
}

bool combineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int part0, int index0,
                      const btCollisionObjectWrapper* wrapper1, int part1, int index1) {
    // A box sliding over a road must not catch on the edges between its triangles.
    if (isTriangle(wrapper0)) {
        btAdjustInternalEdgeContacts(point, wrapper0, wrapper1, part0, index0);
    } else if (isTriangle(wrapper1)) {
        btAdjustInternalEdgeContacts(point, wrapper1, wrapper0, part1, index1);
    }
    const ColliderRecord* a = colliderOf(wrapper0->getCollisionObject(), index0);
    const ColliderRecord* b = colliderOf(wrapper1->getCollisionObject(), index1);
    if (a == nullptr || b == nullptr) return false;
    const PhysicsMaterial& ma = a->material;
    const PhysicsMaterial& mb = b->material;
    point.m_combinedFriction = std::clamp(ma.friction * mb.friction, 0.0f, 10.0f);
    point.m_combinedRollingFriction =
        std::clamp(ma.rollingFriction * mb.friction + mb.rollingFriction * ma.friction, 0.0f, 10.0f);
    point.m_combinedRestitution = std::max(ma.bounciness, mb.bounciness);
    return true;
}

}  // namespace

void installMaterialCombiner() { gContactAddedCallback = &combineMaterials; }

}  // namespace engine::physics
