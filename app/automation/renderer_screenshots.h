// The script runner's screenshot hook on a real renderer: each `screenshot FILE` asks the
// renderer for a PNG of the next presented frame and counts it in `pending` until it is on
// disk, so a run can wait for its last screenshot before it ends. Without a renderer the hooks
// are empty (the runner then logs that no screenshot was taken).
#pragma once

#include "app/automation/script_runner.h"

namespace engine {
class Renderer;
}

namespace app {

ScriptHooks rendererScreenshots(engine::Renderer* renderer, int& pending);

}  // namespace app
