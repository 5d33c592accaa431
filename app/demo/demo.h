// The demo: opens a window (or runs headless), builds the demo scene and runs the main loop
// until the window closes, a frame limit is reached or a screenshot has been taken.
//
// The world gets the window (when not headless), input, UI, audio and the renderer, in that
// order; the scene gets its widgets and the bike's engine sound (demo_widgets.h). With a
// script, the run plays it and ends with it: the exit code is the script's. The hooks let a
// caller add to the scene (afterBuild) and look at each frame (everyFrame).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/demo/demo_scene.h"
#include "engine/render/quality.h"

namespace app::demo {

struct DemoOptions {
    bool headless = false;                 // the null renderer: no window, no pixels
    int width = 1280;
    int height = 720;
    int quality = engine::kDefaultQuality;
    std::int64_t maxFrames = -1;           // below 0: until the window closes
    std::string screenshotPath;            // set: write this PNG, then stop
    std::int64_t screenshotFrame = 120;    // the frame the screenshot shows
    std::uint64_t seed = 1;
    std::string scriptPath;                // set: play this automation script, exit with its code
    std::function<void(DemoScene&)> afterBuild;
    std::function<void(DemoScene&)> everyFrame;
};

// The process exit code: 0, or 1 when the window or the screenshot failed (the log says why);
// with a script, the script's code (0 passed, 1 an expectation failed, 2 an error).
int runDemo(const DemoOptions& options);

}  // namespace app::demo
