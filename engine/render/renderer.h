// The renderer: the WorldSystem that draws the world's cameras, meshes, lights, particles and
// debug lines, then the UI draw list over them, and presents the frame.
//
// Built with a Window it draws through OpenGL; built without one it is the null renderer of
// headless runs: the same components, lists, budgets and statistics, no pixels (screenshots
// fail with a clear message). Each frame, in render(): cameras (enabled, on active objects)
// lowest depth first; for each, the sky, opaque meshes, transparent meshes back to front,
// particles and light glows, debug lines; the scene is drawn at the quality level's
// resolution scale and samples and then stretched to the window; the UI on top at full
// size; pending screenshots are read; the buffers swap; debug lines are cleared.
// Steady-state frames allocate nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/debug_lines.h"
#include "engine/render/environment.h"
#include "engine/render/image_file.h"
#include "engine/render/quality.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class Camera;
class GlRenderer;
class Light;
class MeshRenderer;
class ParticleSystem;
class RenderComponent;
class Window;

struct RenderStats {
    int cameras = 0;
    int meshes = 0;       // mesh draws, summed over cameras
    int particles = 0;    // particles drawn (within the budget), per frame
    int pointLights = 0;  // of the first camera
    int uiQuads = 0;
    int debugLines = 0;
    int drawCalls = 0;    // GL draw calls; 0 for the null renderer
};

class Renderer : public WorldSystem {
public:
    using ScreenshotDone = std::function<void(bool written, const std::string& message)>;
    // Hears the pixels of a presented frame (valid only during the call), or the failure.
    using FrameRead = std::function<void(const RgbaImage* frame, const std::string& error)>;

    // Attaches itself to the world (and lists the render components already enabled in it);
    // leaves it when destroyed first, and forgets it when the world goes first.
    // A null window makes the null renderer. Throws std::runtime_error when GL set-up fails.
    Renderer(World& world, Window* window, int qualityLevel = kDefaultQuality);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool headless() const { return gl_ == nullptr; }
    Window* window() const { return window_; }

    void setQualityLevel(int level) { quality_ = qualitySettings(level); }
    const QualitySettings& quality() const { return quality_; }

    Environment& environment() { return environment_; }
    DebugLines& debugLines() { return debugLines_; }
    // The UI to draw over the scene each frame, lists in the order added (not owned; each
    // must stay alive while it is added). setUiDrawList replaces them all with one.
    void addUiDrawList(const UiDrawList* list);
    void removeUiDrawList(const UiDrawList* list);
    void setUiDrawList(const UiDrawList* list) {
        uiDrawLists_.clear();
        addUiDrawList(list);
    }

    // Writes the next presented frame to a PNG file; `done` hears the outcome.
    void requestScreenshot(std::string path, ScreenshotDone done = {});
    // Hands the next presented frame's pixels to `done` (a capture kept in memory).
    void requestFrame(FrameRead done) { pendingFrames_.push_back(std::move(done)); }
    // Reads the frame just drawn, before it is presented (tests; the end of render()).
    bool readFrame(RgbaImage& image, std::string* error = nullptr);
    // Draws one view of another world (one that has no renderer of its own: a preview) into
    // an off-screen picture of `size` pixels and reads it back, rows from the top: its enabled
    // meshes and lights on active objects, seen through `camera` (one of its cameras, enabled
    // or not), with this renderer's environment and quality settings but without
    // multisampling, particles or debug lines (point lights keep their glows). The window's
    // frame is not touched. False, and `error` says why, on the null renderer. It costs a
    // whole scene's drawing and allocates: not for every frame.
    bool drawWorldView(const World& other, Camera& camera, glm::ivec2 size, RgbaImage& picture,
                       std::string* error = nullptr);

    const RenderStats& lastFrame() const { return stats_; }
    const std::vector<Camera*>& camerasInOrder() const { return cameraOrder_; }

    void render(World& world) override;
    void worldDestroyed() override { world_ = nullptr; }

    // Kept by RenderComponent's enable and disable hooks.
    void enlist(RenderComponent& component);
    void delist(RenderComponent& component);
    std::size_t meshCount() const { return meshes_.size(); }
    std::size_t particleSystemCount() const { return particleSystems_.size(); }

    // Particles of one system to draw this frame, after the budget (filled by render()).
    const std::vector<int>& particleAllowance() const { return particleAllowance_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }

private:
    struct PendingShot {
        std::string path;
        ScreenshotDone done;
    };
    void shareParticleBudget();
    void finishScreenshots();

    World* world_;  // nullptr once the world is gone
    Window* window_;
    std::unique_ptr<GlRenderer> gl_;
    QualitySettings quality_;
    Environment environment_;
    DebugLines debugLines_;
    std::vector<const UiDrawList*> uiDrawLists_;
    RenderStats stats_;

    std::vector<MeshRenderer*> meshes_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<Camera*> cameraOrder_;
    std::vector<int> particleAllowance_;
    std::vector<PendingShot> pendingShots_;
    std::vector<FrameRead> pendingFrames_;
    RgbaImage shotPixels_;
};

}  // namespace engine
