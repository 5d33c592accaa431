// The demo scene: a night street with a lit road, street lamps, buildings, parked cars, a
// rider on a motorcycle riding down the road, exhaust smoke, steam from a food cart, and a
// hand-built HUD (until the UI layer's widgets take its place). It shows what the render
// layer draws; the other layers attach to it through the objects named here.
//
// The scene owns nothing itself: the world owns the objects, the struct below holds handles
// and the UI draw list it fills each frame.
#pragma once

#include <memory>

#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_draw_list.h"

namespace app::demo {

struct DemoScene {
    engine::World* world = nullptr;
    engine::Renderer* renderer = nullptr;
    engine::ObjectHandle bike;        // the motorcycle (moves along the road); sound sources go here
    engine::ObjectHandle brakeLight;  // a point light on the bike's tail
    engine::ObjectHandle exhaust;     // the exhaust's particle system
    engine::ObjectHandle camera;      // follows the bike
    engine::UiDrawList hud;           // the HUD quads, refreshed every frame
    engine::UiImage roundImage;       // a soft disc (alpha only) the HUD's lights use
};

// Builds the scene into the world and hands the HUD to the renderer. The returned scene must
// stay where it is (the renderer keeps a pointer to its HUD), hence the unique_ptr.
std::unique_ptr<DemoScene> buildDemoScene(engine::World& world, engine::Renderer& renderer);

}  // namespace app::demo
