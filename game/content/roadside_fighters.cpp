// The practice road's street fighters. See roadside_fighters.h.
#include "game/content/roadside_fighters.h"

#include <array>
#include <string>

#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "game/brawl/enemy_controller.h"
#include "game/brawl/figura_controller.h"
#include "game/content/arena_plan.h"
#include "game/content/fighter_look.h"
#include "game/content/look_kit.h"

namespace game {

namespace {
constexpr float kWalkSpeed = 3.0f;   // m/s
constexpr float kReach = 1.2f;       // the agents' stopping distance: the chassis within a strike
constexpr float kStrikePause = 0.6f;
}  // namespace

void addRoadsideFighters(engine::World& world, const arena::StripPlan& plan) {
    const look::Shapes shapes = look::Shapes::make();
    // Metres past the strip's origin and across from the lane; both sides of the road.
    const std::array<glm::vec2, 4> spots{{{22.0f, 4.5f}, {48.0f, -4.5f}, {85.0f, 5.0f}, {130.0f, -5.0f}}};
    const std::array<glm::vec3, 4> shirts{{{0.75f, 0.15f, 0.12f}, {0.85f, 0.5f, 0.1f}, {0.2f, 0.55f, 0.25f}, {0.5f, 0.2f, 0.6f}}};
    for (std::size_t i = 0; i < spots.size(); ++i) {
        FighterColours colours;
        colours.shirt = shirts[i];
        colours.band = {0.1f, 0.1f, 0.1f};
        const glm::vec3 at{plan.origin.x + spots[i].y, plan.origin.y, plan.origin.z + spots[i].x};
        const float facingRoad = spots[i].y > 0.0f ? -90.0f : 90.0f;
        figuraController& fighter = buildFighter(world, shapes, "RoadsideFighter" + std::to_string(i + 1), kEnemyFighterTag,
                                                 at, facingRoad, colours);
        auto& agent = fighter.gameObject().addComponent<engine::NavAgent>();
        agent.speed = kWalkSpeed;
        agent.stoppingDistance = kReach;
        auto& mind = fighter.gameObject().addComponent<EnemyController>();
        mind.targetTag = "playermotor";
        mind.strikePause = kStrikePause;
    }
}

}  // namespace game
