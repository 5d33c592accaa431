// The demo's interactive part: a canvas of real UI widgets (a title, a button that switches
// the bike's brake light and opens a panel, a quality dropdown, a name field) and the bike's
// engine sound and a rider driven by an animator. Scripts find the widgets by name:
// "DemoTitle", "DemoButton", "DemoPanel",
// "DemoQuality", "DemoName".
#pragma once

#include <memory>

#include "app/demo/demo_scene.h"
#include "engine/audio/audio_clip.h"

namespace app::demo {

struct DemoWidgets {
    engine::AudioClip engineSound;  // the clip the bike's sound source plays
};

// Builds the widgets and the sound into the scene's world; the result owns the clip and must
// live as long as the world plays it.
std::unique_ptr<DemoWidgets> buildDemoWidgets(DemoScene& scene);

}  // namespace app::demo
