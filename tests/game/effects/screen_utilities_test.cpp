// The small screen utilities: the frame-rate label (also paused), the resizer (also with a
// bound of no size), the spinning aids, the cooldown image, the download cache, and the
// screenshot's promise to give the UI back when there is nothing to capture.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"
#include "engine/sdk/fake_gallery.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/effects/download_cache.h"
#include "game/effects/hidden_in_screenshots.h"
#include "game/effects/image_script.h"
#include "game/effects/load_assets_bundles.h"
#include "game/effects/resizer_object.h"
#include "game/effects/rotate_me.h"
#include "game/effects/sc_screen_api.h"
#include "game/effects/screen_tools.h"
#include "game/effects/show_fsp.h"
#include "tests/support/file_test_support.h"

namespace game {
namespace {

// Steps small worlds frame by frame with fixed frame lengths, so that times become frame counts:
// 40 frames of this length are one second. The tests set up the utilities' components by hand or
// through createScreenTools, let runFrame drive them, and read the result from the labels,
// transforms, images, files or object states they act on. The log is one shared instance, so a
// test that reads it starts the capture before the action and stops it before it ends.
constexpr double kFrame = 0.025;

TEST(ShowFspTest, ShowsTheSmoothedRateAndStaysFiniteWhilePaused) {
    struct Case {
        float timeScale;
        const char* why;
    };
    const Case cases[] = {
        {1.0f, "running: 1 / 0.024 s is 41.7 frames a second"},
        {0.0f, "paused: game frames of 0 s must not make the smoothed time 0 and the label 1 / 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        engine::World world;
        world.time().timeScale = c.timeScale;
        engine::GameObject& label = world.createObject("fpsText");
        auto& text = label.addComponent<engine::Text>();
        auto& fps = label.addComponent<showFSP>();
        // 200 frames of 0.024 s are 4.8 s, long enough for the smoothed time to settle on the real
        // frame time. The length passed here is real time, so both rows must end at 0.024 s and at
        // 42 fps, even where the time scale makes game time stand still.
        for (int i = 0; i < 200; ++i) world.runFrame(0.024);
        EXPECT_NEAR(fps.deltaTime, 0.024f, 1e-4f);
        EXPECT_EQ(text.text, "42 fps");
    }
}

TEST(ShowFspTest, LabelsRoundUpAndSayNothingBeforeAFrameIsTimed) {
    struct Case {
        float smoothed;
        const char* label;
        const char* why;
    };
    const Case cases[] = {
        {0.0f, "-- fps", "at creation the smoothed time is 0"},
        {1.0f / 60.0f, "60 fps", "an exact rate stays"},
        {0.0167f, "60 fps", "59.88 rounds up"},
        {0.5f, "2 fps", "a slow frame"},
    };
    // One string serves all rows, so formatLabel has to replace the text left by the row before
    // and not append to it.
    std::string label;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        showFSP::formatLabel(c.smoothed, label);
        EXPECT_EQ(label, c.label);
    }
}

// A box of `size` metres drawn under a new object.
engine::GameObject& drawnBox(engine::World& world, const char* name, glm::vec3 size) {
    engine::GameObject& object = world.createObject(name);
    // The material is null because the resizer tests need only the extent of the mesh.
    object.addComponent<engine::MeshRenderer>(engine::shapes::box(size), nullptr);
    return object;
}

TEST(ResizerObjectTest, ScalesEachAxisToTheReferenceAndLeavesAxesWithoutExtent) {
    engine::World world;
    engine::GameObject& reference = drawnBox(world, "Placeholder", {2.0f, 1.0f, 0.0f});  // a flat card
    engine::GameObject& model = drawnBox(world, "Model", {0.5f, 2.0f, 3.0f});
    // Starts the depth scale at 2, so that a scale left alone can be told from one reset to 1.
    model.transform().setLocalScale({1.0f, 1.0f, 2.0f});
    // The ratio is the reference's size over the model's, axis by axis: 2 / 0.5 gives 4 across and
    // 1 / 2 gives 0.5 in height.
    resizerObject::resizeAll(model, reference);
    const glm::vec3 scale = model.transform().localScale();
    EXPECT_FLOAT_EQ(scale.x, 4.0f);
    EXPECT_FLOAT_EQ(scale.y, 0.5f);
    EXPECT_FLOAT_EQ(scale.z, 2.0f) << "the reference has no depth: no ratio, the scale stays (not 0)";

    engine::GameObject& empty = world.createObject("NothingDrawn");
    resizerObject::resizeAll(empty, reference);
    EXPECT_EQ(empty.transform().localScale(), glm::vec3(1.0f)) << "nothing drawn: no division by a size of 0";
    EXPECT_FALSE(std::isnan(empty.transform().localScale().x));
}

TEST(RotateTest, RotateMeTurnsPerFrameAndRotateLeftPerSecond) {
    engine::World world;
    engine::GameObject& sign = world.createObject("Sign");
    sign.addComponent<rotateMe>();
    engine::GameObject& stand = world.createObject("Stand");
    stand.addComponent<rotateLeft>();
    // The frame length matters to only one of the two. The sign turns by frames, so 40 frames make
    // -40 degrees, which the Euler angles report as 320. The stand turns by time, so the same
    // frames add up to 10 degrees.
    for (int i = 0; i < 40; ++i) world.runFrame(kFrame);  // 1 s
    const glm::vec3 sign_euler = sign.transform().eulerAngles();
    EXPECT_NEAR(sign_euler.z, 360.0f - 40.0f, 1e-2f) << "-1 degree each of 40 frames";
    EXPECT_NEAR(stand.transform().eulerAngles().y, 10.0f, 1e-2f) << "10 degrees in a second";
}

TEST(ImageScriptTest, EmptiesInItsWaitTimeAndNeverBelowZero) {
    struct Case {
        float waitTime;
        int frames;
        float fill;
        const char* why;
    };
    // The fill starts at 1 and loses 1 / waitTime a second. With 2 s, 40 frames take away a half;
    // 200 frames are 5 s and would reach -1.5 if it were not held at 0.
    const Case cases[] = {
        {2.0f, 40, 0.5f, "half of 2 s"},
        {2.0f, 200, 0.0f, "long past empty: held at 0"},
        {0.0f, 1, 0.0f, "no wait time: empty at once, no division by 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        engine::World world;
        engine::GameObject& object = world.createObject("cooldown");
        auto& image = object.addComponent<engine::Image>();
        image.fill = engine::Image::Fill::HorizontalFromLeft;
        auto& cooling = object.addComponent<ImageScript>();
        cooling.waitTime = c.waitTime;
        cooling.coolingDown = true;
        for (int i = 0; i < c.frames; ++i) world.runFrame(kFrame);
        EXPECT_NEAR(image.fillAmount, c.fill, 1e-4f);
    }
}

TEST(ImageScriptTest, StaysFullUntilCoolingDownIsSet) {
    engine::World world;
    engine::GameObject& object = world.createObject("cooldown");
    auto& image = object.addComponent<engine::Image>();
    object.addComponent<ImageScript>();
    // One second passes with the default wait time; the fill may only fall once coolingDown is
    // set.
    for (int i = 0; i < 40; ++i) world.runFrame(kFrame);
    EXPECT_FLOAT_EQ(image.fillAmount, 1.0f);
}

TEST(LoadAssetsBundlesTest, ClearsTheCacheUnlessADownloadHoldsIt) {
    engine::test::TempFolder profile;
    // The loader shares ownership of the cache with the test, so both act on the same object and a
    // hold taken here is seen by the loader.
    auto cache = std::make_shared<DownloadCache>(DownloadCache::inProfileFolder(profile.path()));
    std::filesystem::create_directories(cache->folder() + "/bundles");
    engine::test::writeFile(cache->folder() + "/bundles/mesin_prefab", "data");
    engine::test::writeFile(cache->folder() + "/news.json", "{}");
    engine::test::writeFile(profile.file("profile.db"), "kept");

    engine::World world;
    engine::Log::instance().startCapture();
    auto& loader = world.createObject("LoadAssetsBundles").addComponent<LoadAssetsBundles>();
    loader.cache = cache;
    {
        // The hold lasts as long as this variable lives. The inner braces end it before the frame
        // below, so the same loader is first refused and then succeeds.
        const auto download = cache->hold();
        EXPECT_FALSE(loader.ClearCache());
        EXPECT_TRUE(engine::Log::instance().capturedContains("Cache is being used"));
        EXPECT_TRUE(std::filesystem::exists(cache->folder() + "/news.json")) << "a held cache keeps its files";
    }
    world.runFrame(kFrame);  // before its first frame it clears
    EXPECT_TRUE(engine::Log::instance().capturedContains("Successfully cleaned the cache"));
    engine::Log::instance().stopCapture();
    // The bundles subfolder has to go as well, but the cache folder itself must remain: is_empty
    // throws on a path that does not exist.
    EXPECT_TRUE(std::filesystem::is_empty(cache->folder()));
    EXPECT_TRUE(std::filesystem::exists(profile.file("profile.db"))) << "only the cache's own folder is emptied";

    // The test makes no such folder itself. Having nothing to delete must still count as Cleared
    // and not as a failure.
    DownloadCache missing(profile.file("never-made"));
    EXPECT_EQ(missing.clear(), DownloadCache::ClearResult::Cleared);
}

TEST(ScreenshotTest, FileNamesCarryTheTimeToTheMillisecond) {
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, so 11 is December and appears as 12 in the
    // name.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 25;
    when.tm_hour = 4;
    when.tm_min = 15;
    when.tm_sec = 30;
    // A negative value lets mktime work out daylight saving itself. The time is built as local
    // time and the name is expected in local time, so the test holds in any time zone.
    when.tm_isdst = -1;
    const std::time_t local = std::mktime(&when);
    EXPECT_EQ(SC_ScreenAPI::screenshotFileName(local, 123), "ScreenshotName-20261225-041530-123.png");
    // Two shots within the same second differ only in their milliseconds and must not get the same
    // file name.
    EXPECT_NE(SC_ScreenAPI::screenshotFileName(local, 123), SC_ScreenAPI::screenshotFileName(local, 124));
}

TEST(ScreenshotTest, WithoutAScreenTheUiComesBackAsItWasAndTheFailureIsSaid) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale == 0.0f ? "paused: the shot waits for frames, not game time" : "running");
        engine::World world;
        world.time().timeScale = timeScale;
        engine::FakeGallery gallery;
        world.addSystem(&gallery);
        engine::GameObject& hud = world.createObject("RaceCanvas");
        engine::GameObject& closedPanel = world.createObject("ClosedPanel");
        // Closed before the shot on purpose. The shot must remember the state of each layer,
        // because simply switching all of them on afterwards would open this panel.
        closedPanel.setActive(false);
        engine::GameObject& status = world.createObject("Status");
        auto& statusText = status.addComponent<engine::Text>();
        auto& shots = world.createObject("Shots").addComponent<SC_ScreenAPI>();
        shots.canvasUI = engine::ObjectHandle(hud);
        shots.alsoHidden = {engine::ObjectHandle(closedPanel)};
        shots.statusText = engine::Handle<engine::Text>(statusText);

        engine::Log::instance().startCapture();
        shots.TakeScreenShot();
        // No frame has run yet: the layers are hidden within the call itself.
        EXPECT_FALSE(hud.activeSelf()) << "hidden for the shot";
        shots.TakeScreenShot();  // a second press while the first is taken: ignored
        // Three frames are enough for the whole shot. With a time scale of 0 game time never
        // advances, so a wait measured in game seconds would leave the UI hidden for good.
        for (int i = 0; i < 3; ++i) world.runFrame(kFrame);
        EXPECT_FALSE(shots.takingShot());
        EXPECT_TRUE(hud.activeSelf()) << "shown again although nothing was saved";
        EXPECT_FALSE(closedPanel.activeSelf()) << "a layer that was hidden before stays hidden";
        EXPECT_TRUE(gallery.saved.empty());
        EXPECT_NE(statusText.text.find("Screenshot not saved"), std::string::npos);
        int shotsLogged = 0;
        // Each comparison adds 0 or 1, which counts the lines that are exactly this text. The
        // count of 1 shows that the second press did not start a shot of its own.
        for (const engine::LogLine& line : engine::Log::instance().captured()) shotsLogged += line.text == "TakeScreenShot";
        EXPECT_EQ(shotsLogged, 1);
        EXPECT_FALSE(engine::Log::instance().capturedContains("TakeAndSaveScreenshot"));
        engine::Log::instance().stopCapture();
    }
}

TEST(ScreenToolsTest, HidesTheMarkedLayerElseTheTopmostCanvasAndEveryOtherCanvasShowing) {
    engine::World world;
    engine::GameObject& tools = createScreenTools(world);
    engine::GameObject* lobbyPanel = nullptr;
    // The callback builds the scene's objects when the scene is loaded. The marked panel is a
    // child of the canvas, so the expected list can tell whether the panel or the whole canvas was
    // chosen.
    world.registerScene(0, "lobby", [&](engine::World& w) {
        engine::GameObject& canvas = w.createObject("TitleCanvas");
        canvas.addComponent<engine::Canvas>();
        lobbyPanel = &w.createObject("title");
        lobbyPanel->transform().setParent(&canvas.transform());
        lobbyPanel->addComponent<HiddenInScreenshots>();
        lobbyPanel->setActive(false);  // a sub-menu is open
    });
    world.registerScene(1, "race", [](engine::World& w) {
        w.createObject("Backdrop").addComponent<engine::Canvas>().sortOrder = 0;
        w.createObject("RaceCanvas").addComponent<engine::Canvas>().sortOrder = 10;
        engine::GameObject& off = w.createObject("ClosedCanvas");
        // Its order of 50 lies above the 10 of RaceCanvas, so leaving it out must come from its
        // being inactive and not from its place in the order.
        off.addComponent<engine::Canvas>().sortOrder = 50;
        off.setActive(false);
    });
    engine::GameObject& banner = world.createObject("Banner");  // an advertising banner, over all
    // Without this the banner would not outlast loadScene, and both expected lists contain it.
    world.keepAcrossScenes(banner);
    banner.addComponent<engine::Canvas>().sortOrder = 1000;
    auto names = [&] {
        std::vector<std::string> shown;
        // Asks for the layers anew on each call, since the answer changes with the scene. The
        // tools object is passed along so that its own canvas can be left out.
        for (const engine::ObjectHandle& layer : sceneUiLayers(world, &tools)) shown.push_back(layer->name());
        return shown;
    };

    world.loadScene(0);
    world.runFrame(kFrame);
    EXPECT_EQ(names(), (std::vector<std::string>{"title", "Banner"}))
        << "the lobby's canvas paints its backdrop: its menu goes, even while hidden, and the banner";
    world.loadScene(1);
    world.runFrame(kFrame);
    EXPECT_EQ(names(), (std::vector<std::string>{"Banner", "Backdrop", "RaceCanvas"}))
        << "the topmost first, then every other canvas showing; never the tools' own or a closed one";
}

TEST(ScreenToolsTest, F3TogglesTheFrameRateLabel) {
    engine::World world;
    engine::InputSystem input;
    world.addSystem(&input);
    engine::GameObject& tools = createScreenTools(world);
    // The label is found although it is inactive, so the lookup also reaches hidden children.
    engine::Transform* found = tools.transform().find("fpsText");
    ASSERT_NE(found, nullptr);
    engine::GameObject& fps = found->gameObject();
    EXPECT_FALSE(fps.activeSelf()) << "hidden until asked for";
    // Each round is one full press: a frame with the key down, then a frame with it up. The label
    // is read after the release, so a toggle on both edges, or on every frame the key is held,
    // would not pass unnoticed as long as it leaves the wrong state.
    for (bool shown : {true, false}) {
        input.input().keyDown(engine::Key::F3);
        world.runFrame(kFrame);
        input.input().keyUp(engine::Key::F3);
        world.runFrame(kFrame);
        EXPECT_EQ(fps.activeSelf(), shown);
    }
}

}  // namespace
}  // namespace game
