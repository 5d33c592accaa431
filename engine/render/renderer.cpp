// The renderer's frame and its lists of components. See renderer.h; the GL drawing itself is
// in gl_renderer.cpp.
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/window.h"

namespace engine {

namespace {
// Erasing shifts the later items down but keeps their order, which decides how cameras of equal
// depth are drawn and who is served first from the particle budget. An item that is not listed is
// ignored.
template <typename T> void removeFrom(std::vector<T*>& list, const T* item) {
    const auto at = std::find(list.begin(), list.end(), item);
    if (at != list.end()) list.erase(at);
}
// The search keeps a component from being listed twice, which would count it twice in the
// statistics and in the particle budget.
template <typename T> void addTo(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
}  // namespace

// The renderer is looked up at each call rather than remembered, so a component may be enabled
// before one exists; the Renderer constructor lists it later.
void RenderComponent::onEnable() {
    if (auto* renderer = world().findSystem<Renderer>()) renderer->enlist(*this);
}

void RenderComponent::onDisable() {
    if (auto* renderer = world().findSystem<Renderer>()) renderer->delist(*this);
}

Renderer::Renderer(World& world, Window* window, int qualityLevel)
    : world_(&world), window_(window), quality_(qualitySettings(qualityLevel)) {
    // GL is set up before addSystem: if this throws, the destructor does not run, and the world
    // would be left holding a pointer to a renderer that was never finished.
    if (window_ != nullptr) gl_ = std::make_unique<GlRenderer>(window_->openGles());
    world.addSystem(this);
    for (RenderComponent* component : world.findComponents<RenderComponent>()) {
        if (component->isActiveAndEnabled()) enlist(*component);
    }
    logInfo(headless() ? "renderer: null (headless)" : "renderer: OpenGL", ", quality ", quality_.level);
}

Renderer::~Renderer() {
    // worldDestroyed() clears world_ when the world goes first, so there is nothing left to leave.
    if (world_ != nullptr) world_->removeSystem(this);
}

void Renderer::enlist(RenderComponent& component) {
    // The static_casts rely on kind() alone, with no check at run time, so a component must pass
    // its base the Kind that matches its class.
    switch (component.kind()) {
        case RenderComponent::Kind::Mesh: addTo(meshes_, static_cast<MeshRenderer*>(&component)); break;
        case RenderComponent::Kind::Camera: addTo(cameras_, static_cast<Camera*>(&component)); break;
        case RenderComponent::Kind::Light: addTo(lights_, static_cast<Light*>(&component)); break;
        case RenderComponent::Kind::Particles:
            addTo(particleSystems_, static_cast<ParticleSystem*>(&component));
            // Kept as long as particleSystems_, since shareParticleBudget writes to it by the same
            // index. The values themselves are set in render().
            particleAllowance_.resize(particleSystems_.size());
            break;
    }
    // Reserving here lets render() copy the cameras into cameraOrder_ without allocating.
    cameraOrder_.reserve(cameras_.size());
}

void Renderer::delist(RenderComponent& component) {
    switch (component.kind()) {
        case RenderComponent::Kind::Mesh: removeFrom(meshes_, static_cast<MeshRenderer*>(&component)); break;
        case RenderComponent::Kind::Camera:
            removeFrom(cameras_, static_cast<Camera*>(&component));
            // camerasInOrder() shows this list between frames, so a camera leaving must go from
            // here too, or its pointer would linger until the next render().
            removeFrom(cameraOrder_, static_cast<Camera*>(&component));
            break;
        case RenderComponent::Kind::Light: removeFrom(lights_, static_cast<Light*>(&component)); break;
        case RenderComponent::Kind::Particles:
            removeFrom(particleSystems_, static_cast<ParticleSystem*>(&component));
            particleAllowance_.resize(particleSystems_.size());
            break;
    }
}

void Renderer::shareParticleBudget() {
    // First come, first served in the order the systems were enabled.
    int left = quality_.particleBudget;
    stats_.particles = 0;
    for (std::size_t i = 0; i < particleSystems_.size(); ++i) {
        const int wanted = static_cast<int>(particleSystems_[i]->aliveCount());
        // With a budget of 1000 and systems holding 600, 500 and 200 particles, the allowances are
        // 600, 400 and 0, and stats_.particles becomes 1000.
        particleAllowance_[i] = std::min(wanted, left);
        left -= particleAllowance_[i];
        stats_.particles += particleAllowance_[i];
    }
}

void Renderer::render(World&) {
    stats_ = RenderStats{};
    // Insertion sort: stable (equal depths keep their enabling order), and unlike
    // std::stable_sort it needs no buffer, so the frame allocates nothing.
    cameraOrder_.assign(cameras_.begin(), cameras_.end());
    for (std::size_t i = 1; i < cameraOrder_.size(); ++i) {
        Camera* moving = cameraOrder_[i];
        std::size_t at = i;
        // Deeper cameras move one place up until the slot for `moving` is found. Depths 2, 0, 1
        // become 0, 2, 1 and then 0, 1, 2. The strict > stops at an equal depth, which is what
        // keeps the sort stable.
        for (; at > 0 && cameraOrder_[at - 1]->depth > moving->depth; --at) cameraOrder_[at] = cameraOrder_[at - 1];
        cameraOrder_[at] = moving;
    }
    stats_.cameras = static_cast<int>(cameraOrder_.size());
    // Must come before the scene is put together, because the allowances are part of it.
    shareParticleBudget();
    stats_.debugLines = static_cast<int>(debugLines_.lines().size());
    stats_.uiQuads = 0;
    for (const UiDrawList* list : uiDrawLists_) stats_.uiQuads += static_cast<int>(list->quads.size());

    if (gl_ != nullptr) {
        SceneInput scene{cameraOrder_, meshes_, lights_, particleSystems_, particleAllowance_, environment_,
                         debugLines_, quality_};
        gl_->drawScene(window_->drawableSize(), scene, stats_);
        for (const UiDrawList* list : uiDrawLists_) gl_->drawUi(*list, window_->pixelScale(), window_->drawableSize(), stats_);
    } else {
        // Without GL each listed mesh counts once per camera, so 5 meshes and 2 cameras give 10.
        stats_.meshes = static_cast<int>(meshes_.size()) * stats_.cameras;
    }
    // Reads come before the swap, because the contents of the back buffer are undefined once it
    // has been swapped.
    finishScreenshots();
    if (gl_ != nullptr) window_->swapBuffers();
    debugLines_.clear();
}

void Renderer::addUiDrawList(const UiDrawList* list) {
    // Null is ignored, so setUiDrawList(nullptr) leaves no UI at all. A list added again keeps its
    // first place and is drawn once.
    if (list != nullptr && std::find(uiDrawLists_.begin(), uiDrawLists_.end(), list) == uiDrawLists_.end()) {
        uiDrawLists_.push_back(list);
    }
}

void Renderer::removeUiDrawList(const UiDrawList* list) { std::erase(uiDrawLists_, list); }

void Renderer::requestScreenshot(std::string path, ScreenshotDone done) {
    // Nothing is read yet: the request waits for finishScreenshots() at the end of the next
    // render().
    pendingShots_.push_back({std::move(path), std::move(done)});
}

bool Renderer::readFrame(RgbaImage& image, std::string* error) {
    // On this path `image` is left as it was.
    if (gl_ == nullptr) {
        if (error) *error = "no pixels: the renderer is headless (null)";
        return false;
    }
    gl_->readBackBuffer(window_->drawableSize(), image);
    return true;
}

bool Renderer::drawWorldView(const World& other, Camera& camera, glm::ivec2 size, RgbaImage& picture,
                             std::string* error) {
    if (gl_ == nullptr) {
        if (error) *error = "no pixels: the renderer is headless (null)";
        return false;
    }
    // The other world's components never enlisted here (they look for a renderer in their own
    // world), so its lists are gathered for this one picture.
    std::vector<MeshRenderer*> meshes;
    for (MeshRenderer* mesh : other.findComponents<MeshRenderer>()) {
        if (mesh->isActiveAndEnabled()) meshes.push_back(mesh);
    }
    std::vector<Light*> lights;
    for (Light* light : other.findComponents<Light>()) {
        if (light->isActiveAndEnabled()) lights.push_back(light);
    }
    // The camera is handed over directly, without the enabled check that meshes and lights go
    // through, and as the sole camera its depth plays no part.
    const std::vector<Camera*> cameras{&camera};
    const std::vector<ParticleSystem*> noParticles;
    const std::vector<int> noAllowance;
    const DebugLines noLines;
    // A copy, so that turning multisampling off does not reach the window's own frames.
    QualitySettings quality = quality_;
    quality.msaaSamples = 0;
    SceneInput scene{cameras, meshes, lights, noParticles, noAllowance, environment_, noLines, quality};
    // Local statistics keep lastFrame() describing the window's frame.
    RenderStats stats;
    try {
        gl_->drawPicture(size, scene, stats, picture);
    } catch (const std::exception& failure) {
        if (error) *error = failure.what();
        return false;
    }
    return true;
}

void Renderer::finishScreenshots() {
    // Reading pixels back is costly, so frames that nobody asked for skip it.
    if (pendingShots_.empty() && pendingFrames_.empty()) return;
    std::string message;
    // One read serves all the waiting requests. If it fails, `message` holds the reason for each
    // of them.
    bool read = readFrame(shotPixels_, &message);
    // Taken out first: a listener may ask for the next frame.
    std::vector<FrameRead> frames;
    frames.swap(pendingFrames_);
    for (FrameRead& done : frames) {
        // The listener gets a pointer to shotPixels_, which the next capture overwrites, so it
        // must copy what it wants to keep.
        if (done) done(read ? &shotPixels_ : nullptr, read ? std::string() : message);
    }
    for (PendingShot& shot : pendingShots_) {
        // After a failed read writePng is skipped, and `message` still carries the read error into
        // the log and to `done`.
        bool written = read && writePng(shot.path, shotPixels_, &message);
        if (written) {
            message = "screenshot written: " + shot.path;
            logInfo(message);
        } else {
            logError("screenshot ", shot.path, " failed: ", message);
        }
        if (shot.done) shot.done(written, message);
    }
    pendingShots_.clear();
}

}  // namespace engine
