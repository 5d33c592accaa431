// The race scenes' look. See arena_look.h. The numbers place the look on each scene's road
// and lanes (race_arenas.cpp); the look's own frame has the start line's middle at its origin.
#include "game/content/arena_look.h"

#include "engine/core/world.h"
#include "engine/render/environment.h"
#include "game/content/race_props.h"
#include "game/content/strip_look.h"

namespace game {

namespace {

void addLook(engine::World& world, const look::StripLayout& layout) {
    if (world.find(layout.name)) return;  // the scene has its look already
    engine::GameObject& strip = look::addStripScenery(world, layout);
    look::addRaceProps(world, layout, strip);
}

}  // namespace

void addDragArenaLook(engine::World& world) {
    look::StripLayout layout;
    layout.name = "dragArenaLook";
    // Start line x = -62; the lanes z = -8.53 (player, on the riders' left) and -13.19 (bot);
    // riders face +x, so the strip's +x (their right) is the world's -z.
    constexpr float kLanesMiddle = -10.86f;
    layout.origin = {-62.0f, 0.0f, kLanesMiddle};
    layout.yaw = 90.0f;
    // The road runs x -120..420: -58..482 from the line; the finish is 350.7 m out.
    layout.fromAlong = -58.0f;
    layout.toAlong = 482.0f;
    layout.halfWidth = 9.5f;  // the balloons (z -6.23 and -17.5) and the four rumble lanes inside
    layout.lines = {-7.0f, -4.66f, 0.0f, 4.66f, 7.0f};
    layout.laneMiddles = {-2.33f, 2.33f};
    layout.finishAlong = 350.7f;
    layout.stands = {{-45.0f, 35.0f}, {300.0f, 380.0f}};
    layout.spectatorsElsewhere = 0.45f;
    layout.seed = 1;
    addLook(world, layout);
}

void addOfficialArenaLook(engine::World& world) {
    look::StripLayout layout;
    layout.name = "officialArenaLook";
    // Four lanes x = -16.72, -9.95, -3.59, 3.16 on the deck at y = 2.81; start line z = 10.
    constexpr float kLanesMiddle = -6.78f, kDeck = 2.81f;
    layout.origin = {kLanesMiddle, kDeck, 10.0f};
    layout.yaw = 0.0f;
    // The deck runs x -40..30, z -30..280; the finish is at z = 211.
    layout.fromAlong = -40.0f;
    layout.toAlong = 270.0f;
    layout.halfWidth = 15.0f;
    layout.lines = {-13.3f, -6.56f, 0.0f, 6.57f, 13.3f};
    layout.laneMiddles = {-9.94f, -3.17f, 3.19f, 9.94f};
    layout.finishAlong = 201.0f;
    layout.groundBelow = kDeck;
    layout.deckLeft = -40.0f - kLanesMiddle;
    layout.deckRight = 30.0f - kLanesMiddle;
    layout.stands = {{-30.0f, 40.0f}, {150.0f, 250.0f}};
    layout.spectatorsElsewhere = 0.5f;
    layout.seed = 4;
    addLook(world, layout);
}

void addPracticeLook(engine::World& world) {
    look::StripLayout layout;
    layout.name = "practiceLook";
    // The spawn at x = 0 faces +z on the road at y = 0.31; the start line is z = 4.63 and
    // the time slip's 201 m mark is z = 205.63. The road runs z -30..900.
    constexpr float kRoad = 0.31f, kStartLine = 4.63f;
    layout.origin = {0.0f, kRoad, kStartLine};
    layout.yaw = 0.0f;
    layout.fromAlong = -34.0f;
    layout.toAlong = 895.0f;
    layout.halfWidth = 7.0f;  // the balloons (x 2.3 and -4.3) inside
    layout.lines = {-6.4f, -2.33f, 2.33f, 6.4f};
    layout.laneMiddles = {0.0f};
    layout.markAlong = 201.0f;
    layout.groundBelow = kRoad;
    layout.deckLeft = -30.0f;
    layout.deckRight = 30.0f;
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
