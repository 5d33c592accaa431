// The screenshot hook. See renderer_screenshots.h.
#include "app/automation/renderer_screenshots.h"

#include "engine/render/renderer.h"

namespace app {

ScriptHooks rendererScreenshots(engine::Renderer* renderer, int& pending) {
    ScriptHooks hooks;
    if (renderer == nullptr) return hooks;
    hooks.screenshot = [renderer, &pending](const std::string& path) {
        ++pending;
        renderer->requestScreenshot(path, [&pending](bool, const std::string&) { --pending; });
        return true;
    };
    return hooks;
}

}  // namespace app
