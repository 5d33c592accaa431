// The screenshot hook. See renderer_screenshots.h.
#include "app/automation/renderer_screenshots.h"

#include "engine/render/renderer.h"

namespace app {

// Wraps the renderer's screenshot request in a hook that holds the raw pointer, so the renderer
// must outlive every call through the hook.
ScriptHooks rendererScreenshots(engine::Renderer* renderer) {
    ScriptHooks hooks;
    if (renderer == nullptr) return hooks;
    hooks.screenshot = [renderer](const std::string& path, ScreenshotDone done) {
        renderer->requestScreenshot(path, std::move(done));
    };
    return hooks;
}

}  // namespace app
