// Screenshots. See sc_screen_api.h.
#include "game/effects/sc_screen_api.h"

#include <chrono>
#include <memory>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/sdk/gallery.h"
#include "game/effects/capture_scaling.h"

namespace game {

// Takes a picture of the running game with chosen UI layers hidden and hands it to the gallery.
// TakeScreenShot hides the layers and starts the Shoot routine, which waits a frame, captures
// through CaptureScreen, encodes, saves, restores the layers and reports. `shooting_` spans that
// whole stretch: it turns away a second request and tells onDisable that layers still have to be
// restored. `hidden_` holds what to restore, and is filled and emptied within one shot.
std::string SC_ScreenAPI::screenshotFileName(std::time_t when, int millisecond) {
    std::tm local{};
    localtime_r(&when, &local);
    char name[96];
    std::snprintf(name, sizeof name, "%s-%04d%02d%02d-%02d%02d%02d-%03d.png", kScreenshotName, local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millisecond % 1000);
    return name;
}

// `done` may run before this returns, when there is no renderer, or later from the renderer's
// callback, so callers have to cope with both. The callback owns `done` and the limit and touches
// no component, and so does not depend on the caller still existing.
void SC_ScreenAPI::CaptureScreen(engine::World& world, CaptureDone done, int limitSize) {
    engine::Renderer* renderer = world.findSystem<engine::Renderer>();
    if (renderer == nullptr) {
        if (done) done(nullptr, "no screen to read: the game runs without a window");
        return;
    }
    renderer->requestFrame([done = std::move(done), limitSize](const engine::RgbaImage* frame, const std::string& error) {
        if (!done) return;
        if (frame == nullptr) {
            done(nullptr, error);
            return;
        }
        // This picture is a local that ends with the callback, so a listener that needs it longer
        // has to copy it, as Shoot does.
        const engine::RgbaImage capture = scaleCapture(*frame, limitSize);
        done(&capture, {});
    });
}

void SC_ScreenAPI::TakeScreenShot() {
    if (shooting_) return;
    shooting_ = true;
    hideLayers();
    engine::logInfo("TakeScreenShot");
    startRoutine("TakeScreenShot", Shoot());
}

engine::Routine SC_ScreenAPI::Shoot() {
    // The layers were hidden during this frame's work, which may already have laid out its UI:
    // the next frame is the first drawn without them.
    co_await engine::nextFrame();
    // Shared with the renderer's call, which may outlive this routine (the tools destroyed
    // while the frame is pending).
    struct Answer {
        bool answered = false;
        bool read = false;
        std::string error;
        engine::RgbaImage frame;
    };
    auto answer = std::make_shared<Answer>();
    CaptureScreen(world(), [answer](const engine::RgbaImage* capture, const std::string& why) {
        answer->answered = true;
        answer->read = capture != nullptr;
        if (capture != nullptr) answer->frame = *capture;
        answer->error = why;
    });
    // Without a renderer the answer is already there and no wait is needed. Otherwise one frame
    // end is the only chance given: a shot still unanswered then counts as failed, and a late
    // reply only writes into the shared Answer.
    if (!answer->answered) co_await engine::endOfFrame();  // the renderer reads the frame as it draws it
    if (!answer->answered) answer->error = "the frame was not drawn";
    const bool read = answer->read;
    std::string error = answer->error;

    std::string message;
    bool saved = false;
    std::vector<std::uint8_t> png;
    engine::Gallery* gallery = engine::Gallery::of(world());
    if (!read) {
        message = error;
    } else if (!engine::encodePng(answer->frame, png, &message)) {
        // `message` says why
    } else if (gallery == nullptr) {
        message = "no gallery to save pictures in";
    } else {
        // The name's seconds and milliseconds come from this one clock reading; two readings could
        // straddle a second and give a mismatched pair.
        const auto now = std::chrono::system_clock::now();
        const int millisecond = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
        const engine::GallerySaveResult result =
            gallery->savePng(kAlbumName, screenshotFileName(std::chrono::system_clock::to_time_t(now), millisecond), png);
        saved = result.saved;
        message = saved ? result.location : result.error;
        if (saved) engine::logInfo("TakeAndSaveScreenshot");
    }
    answer->frame = {};  // a full-screen picture is not kept between shots
    // The layers come back before the report, because the status label may be among them and has
    // to show the message. This point is reached after failures too, since none of the branches
    // above returns early.
    showLayers();
    shooting_ = false;
    report(saved, message);
}

void SC_ScreenAPI::hideLayers() {
    hidden_.clear();
    auto hide = [this](const engine::ObjectHandle& layer) {
        engine::GameObject* object = layer.get();
        if (object == nullptr) return;
        // The state is recorded before hiding, so a layer that was already inactive stays so
        // afterwards. Each layer must be listed once: a second record would read inactive, and
        // restoring in order would end on it.
        hidden_.push_back({layer, object->activeSelf()});
        object->setActive(false);
    };
    hide(canvasUI);
    for (const engine::ObjectHandle& layer : alsoHidden) hide(layer);
}

void SC_ScreenAPI::showLayers() {
    for (const HiddenLayer& layer : hidden_) {
        // Handles are resolved again here because a layer may have been destroyed while the shot
        // was running.
        if (engine::GameObject* object = layer.object.get()) object->setActive(layer.wasActive);
    }
    hidden_.clear();
}

void SC_ScreenAPI::onDisable() {
    // A shot cut short (its routine ends with this component) still gives the UI back.
    if (!shooting_) return;
    showLayers();
    shooting_ = false;
}

void SC_ScreenAPI::report(bool saved, const std::string& message) {
    if (saved) {
        engine::logInfo("screenshot saved: ", message);
    } else {
        engine::logError("screenshot not saved: ", message);
    }
    if (engine::Text* status = statusText.get()) {
        status->text = saved ? "Screenshot saved: " + message : "Screenshot not saved: " + message;
        // An earlier countdown would cut the new message short: one started 2 seconds ago would
        // clear it after 1 second instead of 3.
        stopRoutine("ClearStatus");
        startRoutine("ClearStatus", ClearStatus());
    }
}

engine::Routine SC_ScreenAPI::ClearStatus() {
    co_await engine::waitRealSeconds(kStatusSeconds);  // a paused game clears it too
    if (engine::Text* status = statusText.get()) status->text.clear();
}

}  // namespace game
