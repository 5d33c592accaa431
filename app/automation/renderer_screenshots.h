// The script runner's screenshot hook on a real renderer: each `screenshot FILE` asks the
// renderer for a PNG of the next frame it draws, read before that frame is presented; the
// runner holds its later commands until then. Without a renderer the hooks are empty (the
// runner then logs that no screenshot was taken).
#pragma once

#include "app/automation/script_runner.h"

namespace engine {
class Renderer;
}

namespace app {

ScriptHooks rendererScreenshots(engine::Renderer* renderer);

}  // namespace app
