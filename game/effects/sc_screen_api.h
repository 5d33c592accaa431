// Screenshots: the picture of the game without its buttons, saved to the player's gallery.
//
// `TakeScreenShot()` hides `canvasUI` and `alsoHidden` (the tools' labels, a banner), waits for a frame
// drawn without them, reads that frame, encodes it as PNG and saves it in the gallery's album
// "AlbumName" under a name of its own ("ScreenshotName-<date>-<time>-<ms>.png": a second shot
// never overwrites the first). The hidden layers come back as they were whether the save
// worked or not, and `statusText` (when set) says where the picture went or why it did not.
// A shot asked for while one is being taken is ignored.
//
// `CaptureScreen` reads the next frame into memory instead, scaled down to a size limit
// (capture_scaling.h).
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/render/image_file.h"
#include "engine/ui/text.h"

namespace game {

class SC_ScreenAPI : public engine::Component {
public:
    static constexpr const char* kAlbumName = "AlbumName";
    static constexpr const char* kScreenshotName = "ScreenshotName";
    static constexpr double kStatusSeconds = 3.0;  // real seconds the status line stays

    engine::ObjectHandle canvasUI;             // the UI layer hidden for the shot
    std::vector<engine::ObjectHandle> alsoHidden;  // more layers hidden with it (overlays)
    engine::Handle<engine::Text> statusText;   // where the outcome is shown, if anywhere

    // Hears a capture (valid only during the call), or nullptr and why not.
    using CaptureDone = std::function<void(const engine::RgbaImage* capture, const std::string& error)>;

    void TakeScreenShot();
    bool takingShot() const { return shooting_; }
    // The next presented frame, scaled down when `limitSize` is above 0.
    static void CaptureScreen(engine::World& world, CaptureDone done, int limitSize = 0);
    // "ScreenshotName-20261225-041530-123.png" for that local time and millisecond.
    static std::string screenshotFileName(std::time_t when, int millisecond);

    void onDisable() override;

private:
    engine::Routine Shoot();
    void hideLayers();
    void showLayers();
    void report(bool saved, const std::string& message);
    engine::Routine ClearStatus();

    struct HiddenLayer {
        engine::ObjectHandle object;
        bool wasActive = false;
    };
    bool shooting_ = false;
    std::vector<HiddenLayer> hidden_;
};

}  // namespace game
