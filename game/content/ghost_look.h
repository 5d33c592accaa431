// The ghost's look: a see-through copy of a motorcycle's visible meshes.
//
// The copy mirrors the source's hierarchy below its root (local positions, turns and scales)
// with a mesh renderer wherever the source has one, each in a copy of its material with the
// given opacity, so the renderer blends it. It carries nothing else: no collider, no rigid
// body, no lights, no particles, no behaviour, and every object is named "ghost" and left
// untagged, so no look-up by name or tag finds it in place of the real motorcycle.
#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

inline constexpr float kGhostOpacity = 0.35f;

// Copies what `source`'s active descendants show under `root`; returns the number of meshes.
int addGhostLook(engine::World& world, engine::GameObject& root, const engine::GameObject& source,
                 float opacity = kGhostOpacity);

}  // namespace game
