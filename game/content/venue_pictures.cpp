// The MAP menu's venue pictures. See venue_pictures.h.
#include "game/content/venue_pictures.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace game {

namespace {

// Built on the first call. A std::map keeps its entries in place when others are added, so the
// pointers `keptVenuePicture` hands out survive later drawings. There is no lock here: calls from
// several threads would need one.
std::map<int, engine::UiImage>& keptPictures() {
    static std::map<int, engine::UiImage> pictures;
    return pictures;
}

// Every picture gets a revision of its own: one drawn after `forgetVenuePictures` may take the
// place of a dropped one, and the renderer must not take it for the texture it already has.
std::uint64_t nextRevision() {
    // Raised before it is returned, so the first picture gets 1. Forgetting the pictures does not
    // reset it, otherwise a redrawn picture could repeat an old number.
    static std::uint64_t revision = 0;
    return ++revision;
}

// The game's world is current again however the preview ends.
class BackToGameWorld {
public:
    explicit BackToGameWorld(engine::World& game) : game_(game) {}
    ~BackToGameWorld() { game_.makeCurrent(); }
    BackToGameWorld(const BackToGameWorld&) = delete;
    BackToGameWorld& operator=(const BackToGameWorld&) = delete;

private:
    engine::World& game_;
};

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The venue's scene in a world of its own, seen from its camera.
bool drawPreview(const engine::SceneBuilder& builder, const MapVenue& venue, engine::Renderer& renderer,
                 engine::RgbaImage& pixels, double& buildMs, double& drawMs) {
    const auto start = std::chrono::steady_clock::now();
    engine::World preview;  // current while it lives
    {
        engine::World::BuildScope scope(preview);
        builder(preview);
    }
    engine::GameObject& eye = preview.createObject("MapPictureCamera");
    auto& camera = eye.addComponent<engine::Camera>();
    camera.farClip = 1500.0f;
    const VenueCamera view = venueCamera(venue);
    eye.transform().setPosition(view.eye);
    eye.transform().lookAt(view.target);
    // The build time also covers placing the camera. It is set before the drawing starts, so it
    // stands even when the drawing fails.
    buildMs = millisecondsSince(start);
    const auto drawing = std::chrono::steady_clock::now();
    std::string error;
    const bool drawn = renderer.drawWorldView(preview, camera, kVenuePictureSize, pixels, &error);
    drawMs = millisecondsSince(drawing);
    if (!drawn) engine::logWarning("map picture of scene ", venue.scene, " not drawn: ", error);
    return drawn;
}

}  // namespace

// The pointer leads into the map itself, so it is good only until `forgetVenuePictures` clears the
// map.
const engine::UiImage* keptVenuePicture(int scene) {
    const auto& pictures = keptPictures();
    const auto at = pictures.find(scene);
    return at == pictures.end() ? nullptr : &at->second;
}

// A kept picture is answered first, before the scene or the renderer is looked up. Failures store
// nothing, so a later call for the same scene tries again.
VenuePicture drawVenuePicture(engine::World& game, const MapVenue& venue) {
    if (keptVenuePicture(venue.scene) != nullptr) return VenuePicture::kept;
    const engine::SceneBuilder* builder = game.sceneBuilder(venue.scene);
    if (builder == nullptr) return VenuePicture::noScene;
    engine::Renderer* renderer = game.findSystem<engine::Renderer>();
    if (renderer == nullptr || renderer->headless()) return VenuePicture::headless;
    const auto start = std::chrono::steady_clock::now();
    engine::RgbaImage pixels;
    double buildMs = 0.0, drawMs = 0.0;
    bool drawn = false;
    try {
        // Declared before the preview's world exists, so it is destroyed after it: the preview is
        // gone by the time the game's world becomes current. When the build throws, this happens
        // before the catch block runs.
        const BackToGameWorld restore(game);
        drawn = drawPreview(*builder, venue, *renderer, pixels, buildMs, drawMs);
    } catch (const std::exception& failure) {
        engine::logWarning("map picture of scene ", venue.scene, " failed: ", failure.what());
    }
    if (!drawn) return VenuePicture::failed;
    // `operator[]` creates the entry, so it waits until the drawing has succeeded; earlier, a
    // failure would leave an empty picture that counts as kept.
    engine::UiImage& picture = keptPictures()[venue.scene];
    picture.width = pixels.width;
    picture.height = pixels.height;
    picture.channels = 4;
    // Moved, not copied: at 512 x 288 with 4 channels that is 589,824 values.
    picture.pixels = std::move(pixels.pixels);
    picture.revision = nextRevision();
    // The total also includes making and dropping the preview's world, so it can exceed the sum of
    // the two parts.
    engine::logInfo("map picture of scene ", venue.scene, " drawn in ", static_cast<int>(millisecondsSince(start)),
                    " ms (scene ", static_cast<int>(buildMs), " ms, drawing ", static_cast<int>(drawMs), " ms)");
    return VenuePicture::drawn;
}

void forgetVenuePictures() { keptPictures().clear(); }

}  // namespace game
