// The MAP menu's venue pictures, drawn from the venues' own scenes.
//
// A venue's scene is laid out in a world of its own with the builder the game registered for
// it. It is not loaded: no scene-loaded listener runs, so nobody lines up, and the game's
// world, clocks and random generator are left alone. A camera behind the start grid
// (`venueCamera`) looks down the strip, the window's renderer draws that view into a picture
// (`Renderer::drawWorldView`), the world is dropped and the picture kept for the rest of the
// run: the lobby is rebuilt after every race, the pictures are not redrawn. Without a GL
// renderer (headless) there are no pictures.
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/ui_draw_list.h"
#include "game/content/map_venues.h"

namespace engine {
class World;
}

namespace game {

// Twice the plate the menu shows it on, so the scaled-down picture stays sharp.
inline constexpr glm::ivec2 kVenuePictureSize{512, 288};

enum class VenuePicture {
    drawn,     // drawn now, and kept
    kept,      // drawn before in this run
    noScene,   // the game has no such scene in this build
    headless,  // no renderer that draws pixels
    failed,    // the scene's build or the drawing failed (logged)
};

// The picture kept for the venue's scene, or nullptr.
const engine::UiImage* keptVenuePicture(int scene);

// Draws the venue's picture (once a run) with the game world's renderer; the game world is the
// current one again when it returns. Logs how long the scene's build and the drawing took.
VenuePicture drawVenuePicture(engine::World& game, const MapVenue& venue);

// Drops every kept picture (tests that need a fresh run).
void forgetVenuePictures();

}  // namespace game
