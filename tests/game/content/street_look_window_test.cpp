// The street scene in a real window: views of the start, a bend with traffic, a disturbance
// site and the finish, each checked for the scene's light (the road lit under the street
// lights, the stopwatch on screen) and written as a PNG (to $GASPOL_STREET_SHOTS, else the
// working folder). Run under xvfb-run with Mesa's software renderer.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "app/screen/player_screen.h"
#include "engine/render/camera.h"
#include "engine/render/image_file.h"
#include "game/content/arena_look.h"
#include "game/content/street_route.h"
#include "game/content/street_scene.h"
#include "game/race/bike_camera.h"
#include "game/street/stop_watch.h"
#include "game/street/targets_road_race.h"
#include "tests/game/content/race_scene_fixture.h"

namespace game {
namespace {

using street::StreetRoute;

constexpr float kFrame = 1.0f / 40.0f;

struct View {
    const char* file;
    street::RoadPlace eye;
    float eyeHeight;
    street::RoadPlace look;
    float lookHeight;
};

class StreetLookWindow : public test::RaceSceneFixture {
protected:
    void SetUp() override {
        RaceSceneFixture::SetUp();
        engine::WindowSettings settings;
        settings.title = "street";
        settings.width = 1280;
        settings.height = 720;
        screen = std::make_unique<app::PlayerScreen>(world, settings);
        renderer = &screen->startRenderer(3);
        applyNightSky(renderer->environment());
        buildStreetRoad(world);
        // The race camera follows a rider; with none it is ours to place.
        engine::GameObject* chase = world.find("camera").get();
        ASSERT_NE(chase, nullptr);
        if (auto* follow = chase->getComponent<BikeCamera>()) follow->setEnabled(false);
        auto* view = chase->getComponent<engine::Camera>();
        ASSERT_NE(view, nullptr);
        view->setEnabled(true);
        camera = chase;
    }
    void TearDown() override {
        screen.reset();
        StopWatch::instance.reset();
        targetsRoadRace::instance.reset();
        RaceSceneFixture::TearDown();
    }
    // Places the camera, lets the scene run a little and reads the frame; writes it too.
    engine::RgbaImage shoot(const View& view, float seconds = 0.5f) {
        const StreetRoute& road = StreetRoute::get();
        camera->transform().setPosition(road.toWorld(view.eye, view.eyeHeight));
        camera->transform().lookAt(road.toWorld(view.look, view.lookHeight));
        for (float t = 0.0f; t < seconds; t += kFrame) world.runFrame(kFrame);
        const char* shots = std::getenv("GASPOL_STREET_SHOTS");
        const std::string path = std::string(shots != nullptr ? shots : ".") + "/" + view.file;
        bool written = false;
        renderer->requestScreenshot(path, [&written](bool ok, const std::string&) { written = ok; });
        world.runFrame(kFrame);
        EXPECT_TRUE(written) << path;
        engine::RgbaImage image;
        EXPECT_TRUE(renderer->readFrame(image));
        return image;
    }
    static float brightness(const engine::RgbaImage& image, int x0, int y0, int x1, int y1) {
        double sum = 0.0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = image.at(x, y);
                sum += (p[0] + p[1] + p[2]) / 3.0;
            }
        }
        return static_cast<float>(sum / ((x1 - x0) * (y1 - y0)));
    }
    std::unique_ptr<app::PlayerScreen> screen;
    engine::Renderer* renderer = nullptr;
    engine::GameObject* camera = nullptr;
};

TEST_F(StreetLookWindow, ViewsOfTheRoadShowItLitAtNight) {
    const float start = StreetRoute::get().placeOf({0.0f, 0.0f, 482.0f}).along;
    const View views[] = {
        {"street-start.png", {start - 40.0f, 0.0f}, 2.2f, {start + 40.0f, 0.0f}, 0.8f},
        {"street-bend.png", {560.0f, -3.0f}, 3.0f, {640.0f, 0.0f}, 0.5f},
        {"street-disturbance.png", {1150.0f, 3.0f}, 2.5f, {1200.0f, -6.0f}, 0.6f},
        {"street-finish.png", {street::finishAlong() - 30.0f, 2.0f}, 2.0f, {street::finishAlong() + 10.0f, 0.0f}, 0.5f},
    };
    for (const View& view : views) {
        // The police or the first obstacles of a site appear once the spawners have drawn.
        const engine::RgbaImage image = shoot(view, 2.0f);
        ASSERT_EQ(image.width, 1280) << view.file;
        // Rows from the top: the road fills the lower middle, lit by the street lights; the
        // sky over it is dark.
        const float road = brightness(image, 440, 520, 840, 700);
        const float sky = brightness(image, 0, 0, 1280, 60);
        EXPECT_GT(road, 18.0f) << view.file << ": the road shows under the lights";
        EXPECT_LT(sky, 110.0f) << view.file << ": a night sky";
    }
    // The stopwatch at the top right shows the limit in yellow.
    const engine::RgbaImage image = shoot(views[0], 0.1f);
    int yellow = 0;
    for (int y = 24; y < 94; ++y) {
        for (int x = 1000; x < 1256; ++x) {
            const std::uint8_t* p = image.at(x, y);
            if (p[0] > 180 && p[1] > 140 && p[2] < 110) ++yellow;
        }
    }
    EXPECT_GT(yellow, 100) << "the stopwatch's digits";
}

}  // namespace
}  // namespace game
