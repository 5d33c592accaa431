// The waypoint authoring aid. See waypoint_system.h.
#include "game/street/waypoint_system.h"

#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/debug_lines.h"

namespace game {

// Builds and draws a numbered chain from the object tree under this component. editorRefresh()
// collects the holder and its active descendants into `waypoints` and renames them;
// drawWaypoints() only reads that list, so it shows the chain as of the last refresh. onCreate()
// sets `disabledOnPlay`, which turns later refreshes into no-ops.
engine::Handle<WaypointSystem> WaypointSystem::instance;

namespace {

// The holder first, then its active descendants depth-first, as the hierarchy lists them.
void collectActive(engine::GameObject& object, std::vector<engine::ObjectHandle>& into) {
    // The object passed in is added without an active check; only children are tested. An inactive
    // child is skipped with its whole subtree.
    into.emplace_back(object);
    for (engine::Transform* child : object.transform().children()) {
        if (child->gameObject().activeInHierarchy()) collectActive(child->gameObject(), into);
    }
}

}  // namespace

void WaypointSystem::onCreate() {
    if (instance.empty()) instance = this;
    // Set on every component created, not just the one registered as `instance`, so no chain
    // renames its objects in play.
    disabledOnPlay = true;
}

void WaypointSystem::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void WaypointSystem::editorRefresh() {
    if (disabledOnPlay) return;
    // The list is rebuilt from nothing; without this a second refresh would append every object
    // again.
    waypoints.clear();
    collectActive(gameObject(), waypoints);
    // The counter is the member `index`, so it holds the number of waypoints afterwards. A holder
    // with children A and B, where A has a child C, gives holder 0, A 1, C 2, B 3.
    for (index = 0; index < static_cast<int>(waypoints.size()); ++index) {
        waypoints[static_cast<std::size_t>(index)]->setName("Way_" + std::to_string(index));
    }
}

void WaypointSystem::drawWaypoints(engine::DebugLines& lines) const {
    const glm::vec4 green{0.0f, 1.0f, 0.0f, 1.0f};
    const glm::vec4 red{1.0f, 0.0f, 0.0f, 1.0f};
    constexpr int kSegments = 16;
    const engine::GameObject* previous = nullptr;
    for (const engine::ObjectHandle& handle : waypoints) {
        const engine::GameObject* waypoint = handle.get();
        // A waypoint that has gone is passed over without touching `previous`, so the red line
        // joins its two neighbours directly.
        if (waypoint == nullptr) continue;
        const glm::vec3 centre = waypoint->transform().position();
        // The sphere as its three great circles.
        for (int s = 0; s < kSegments; ++s) {
            // Each step spans 22.5 degrees; the last one, s = 15, ends at a full turn and closes
            // the circle.
            const float a0 = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
            const float a1 = glm::two_pi<float>() * static_cast<float>(s + 1) / kSegments;
            const glm::vec2 p0 = kSphereRadius * glm::vec2(std::cos(a0), std::sin(a0));
            const glm::vec2 p1 = kSphereRadius * glm::vec2(std::cos(a1), std::sin(a1));
            lines.add(centre + glm::vec3(p0.x, p0.y, 0.0f), centre + glm::vec3(p1.x, p1.y, 0.0f), green);
            lines.add(centre + glm::vec3(p0.x, 0.0f, p0.y), centre + glm::vec3(p1.x, 0.0f, p1.y), green);
            lines.add(centre + glm::vec3(0.0f, p0.x, p0.y), centre + glm::vec3(0.0f, p1.x, p1.y), green);
        }
        if (previous != nullptr) lines.add(previous->transform().position(), centre, red);
        previous = waypoint;
    }
}

}  // namespace game
