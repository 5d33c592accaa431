// The race scenes' look. See arena_look.h. Each look stands on its strip's ground plan
// (arena_plan.h), as the scene's road does; the numbers here place the paint, the barriers and
// the stands in the look's own frame, which has the start line's middle at its origin.
#include "game/content/arena_look.h"

#include <vector>

#include "engine/core/world.h"
#include "engine/render/environment.h"
#include "game/content/arena_plan.h"
#include "game/content/race_props.h"
#include "game/content/strip_look.h"
#include "game/profile/race_mode.h"

namespace game {

namespace {

// The layout's ground from the strip's plan: where the paving, the run-off and the catch
// barrier lie; the scenery stops just behind the barrier.
void placeOnPlan(look::StripLayout& layout, const arena::StripPlan& plan) {
    layout.origin = plan.origin;
    layout.yaw = plan.yaw;
    layout.fromAlong = plan.fromAlong;
    layout.toAlong = plan.catchAlong + arena::kCatchDepth;
    layout.runOff = look::RunOff{plan.runOffAlong, plan.catchAlong, arena::kCatchDepth, arena::kCatchHeight, plan.left,
                                 plan.right};
    layout.finishAlong = plan.finishAlong;
}

// Where the tyres run: the middles of the mode's spawn lanes, across the strip.
std::vector<float> laneMiddlesOf(const arena::StripPlan& plan, const Lineup& lineup) {
    std::vector<float> middles;
    for (int lane = 0; lane < lineup.laneCount; ++lane) {
        middles.push_back(plan.acrossOf(lineup.lanes[static_cast<std::size_t>(lane)]));
    }
    return middles;
}

void addLook(engine::World& world, const look::StripLayout& layout) {
    if (world.find(layout.name)) return;  // the scene has its look already
    engine::GameObject& strip = look::addStripScenery(world, layout);
    look::addRaceProps(world, layout, strip);
}

}  // namespace

void addDragArenaLook(engine::World& world) {
    look::StripLayout layout;
    layout.name = "dragArenaLook";
    // The liar race's two lanes (the player on the riders' left); riders face +x, so the
    // strip's +x (their right) is the world's -z.
    const arena::StripPlan& plan = arena::dragArenaPlan();
    placeOnPlan(layout, plan);
    layout.halfWidth = 9.5f;  // the balloons (z -6.23 and -17.5) and the four rumble lanes inside
    layout.lines = {-7.0f, -4.66f, 0.0f, 4.66f, 7.0f};
    layout.laneMiddles = laneMiddlesOf(plan, raceModeRow("liar").lineup);
    layout.stands = {{-45.0f, 35.0f}, {300.0f, 380.0f}};
    layout.spectatorsElsewhere = 0.45f;
    layout.seed = 1;
    addLook(world, layout);
}

void addOfficialArenaLook(engine::World& world) {
    look::StripLayout layout;
    layout.name = "officialArenaLook";
    // The official race's four lanes on the deck, as wide as the road.
    const arena::StripPlan& plan = arena::officialArenaPlan();
    placeOnPlan(layout, plan);
    layout.halfWidth = 15.0f;
    layout.lines = {-13.3f, -6.56f, 0.0f, 6.57f, 13.3f};
    layout.laneMiddles = laneMiddlesOf(plan, raceModeRow("resmi").lineup);
    layout.groundBelow = plan.origin.y;
    layout.deckLeft = plan.left;
    layout.deckRight = plan.right;
    layout.stands = {{-30.0f, 40.0f}, {150.0f, 250.0f}};
    layout.spectatorsElsewhere = 0.5f;
    layout.seed = 4;
    addLook(world, layout);
}

void addPracticeLook(engine::World& world) {
    look::StripLayout layout;
    layout.name = "practiceLook";
    // The time slip's 201 m mark is z = 205.63.
    const arena::StripPlan& plan = arena::practicePlan();
    placeOnPlan(layout, plan);
    layout.halfWidth = 7.0f;  // the balloons (x 2.3 and -4.3) inside
    layout.lines = {-6.4f, -2.33f, 2.33f, 6.4f};
    layout.laneMiddles = laneMiddlesOf(plan, raceModeRow("practice").lineup);
    layout.markAlong = kTimedDistance;
    layout.groundBelow = plan.origin.y;
    layout.deckLeft = plan.left;
    layout.deckRight = plan.right;
    layout.stands = {{-25.0f, 15.0f}};
    layout.spectatorsElsewhere = 0.12f;  // a practice run: hardly anyone watches
    layout.seed = 5;
    addLook(world, layout);
}

void applyNightSky(engine::Environment& environment) {
    environment.skyZenith = {0.01f, 0.014f, 0.045f};
    environment.skyHorizon = {0.26f, 0.13f, 0.2f};  // the city's lights on the haze
    environment.ground = {0.025f, 0.022f, 0.03f};
    environment.ambient = {0.09f, 0.09f, 0.13f};
    environment.fog = true;
    environment.fogColour = {0.11f, 0.075f, 0.12f};
    environment.fogDensity = 0.0055f;  // about a third fogged at 100 m, nearly all at 300 m
}

}  // namespace game
