// The lobby's MAP menu in a real window: the venues' pictures are drawn from their scenes (not
// black, not one colour, and on the screen), the lobby keeps answering while they are drawn
// (the longest frame is printed), the game's world is left as it was (current, its random
// generator at the same draw, its menus and launcher in place), and the pictures are kept for
// the run: a lobby rebuilt after a race shows them at once. The street road is registered as
// the game registers it, so every venue is drawn. Writes the menu as map-menu.png (to
// $GASPOL_MAP_SHOTS, else the working folder). Run under xvfb-run with Mesa's software renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/render/image_file.h"
#include "engine/ui/image.h"
#include "game/content/arena_look.h"
#include "game/content/map_venues.h"
#include "game/content/street_scene.h"
#include "game/profile/launcher.h"
#include "game/ui/message_alert_handler.h"
#include "tests/game/content/map_menu_fixture.h"

namespace game::test {
namespace {

struct Spread {
    double mean = 0.0;       // brightness, 0..255
    double deviation = 0.0;  // of the brightness
    std::size_t colours = 0; // distinct colours (each channel to 16 levels)
};

template <typename Pixel> Spread spreadOf(int x0, int y0, int x1, int y1, Pixel pixel) {
    double sum = 0.0, squares = 0.0;
    std::set<int> colours;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = pixel(x, y);
            const double brightness = (p[0] + p[1] + p[2]) / 3.0;
            sum += brightness;
            squares += brightness * brightness;
            colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        }
    }
    const double count = static_cast<double>((x1 - x0) * (y1 - y0));
    const double mean = sum / count;
    return {mean, std::sqrt(std::max(0.0, squares / count - mean * mean)), colours.size()};
}

class MapMenuWindow : public MapMenuFixture {
protected:
    void SetUp() override {
        MapMenuFixture::SetUp();
        engine::WindowSettings settings;
        settings.title = "map menu";
        settings.width = 1280;
        settings.height = 720;
        start({}, settings);
        // The street road as the game lists it once it is in the build.
        if (!world.hasScene(kStreetSceneNumber)) world.registerScene(kStreetSceneNumber, "street race", buildStreetRoad);
        renderer = &screen->startRenderer(3);
        applyNightSky(renderer->environment());
    }
    engine::RgbaImage screenshot(const std::string& file) {
        const char* shots = std::getenv("GASPOL_MAP_SHOTS");
        const std::string path = std::string(shots != nullptr ? shots : ".") + "/" + file;
        bool written = false;
        renderer->requestScreenshot(path, [&written](bool ok, const std::string&) { written = ok; });
        frame();
        EXPECT_TRUE(written) << path;
        engine::RgbaImage image;
        EXPECT_TRUE(renderer->readFrame(image));
        return image;
    }
    bool allPicturesKept() {
        for (const MapVenue& venue : mapVenues()) {
            if (keptVenuePicture(venue.scene) == nullptr) return false;
        }
        return true;
    }
    engine::Renderer* renderer = nullptr;
};

TEST_F(MapMenuWindow, PicturesAreDrawnFromTheScenesAndKeptForTheRun) {
    openLobby(1500);
    const engine::Random::State drawsBefore = world.random().state();
    openMap();
    // One frame shows the menu with its plates waiting, then a venue a frame.
    for (const MapVenue& venue : mapVenues()) {
        EXPECT_EQ(textOf(mapVenueObject(venue) + "PictureText"), "drawing...") << mapVenueObject(venue);
    }
    double longest = 0.0, total = 0.0;
    int drawingFrames = 0;
    while (!allPicturesKept() && drawingFrames < 20) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        longest = std::max(longest, ms);
        total += ms;
        ++drawingFrames;
    }
    std::printf("map pictures: %d frames, %.0f ms in all, the longest %.0f ms\n", drawingFrames, total, longest);
    ASSERT_TRUE(allPicturesKept()) << "not every venue got its picture";
    frame();

    const engine::RgbaImage shot = screenshot("map-menu.png");
    ASSERT_EQ(shot.width, 1280);
    for (const MapVenue& venue : mapVenues()) {
        const std::string plate = mapVenueObject(venue) + "Picture";
        SCOPED_TRACE(plate);
        const engine::UiImage* picture = keptVenuePicture(venue.scene);
        EXPECT_EQ(the<engine::Image>(plate).sprite, picture) << "the plate shows the kept picture";
        EXPECT_EQ(textOf(plate + "Text"), "");
        const Spread drawn = spreadOf(0, 0, picture->width, picture->height, [&](int x, int y) {
            return picture->pixels.data() + (static_cast<std::size_t>(y) * picture->width + x) * 4;
        });
        EXPECT_GT(drawn.mean, 12.0) << "not black";
        EXPECT_GT(drawn.deviation, 12.0) << "not one colour";
        EXPECT_GT(drawn.colours, 100u) << "a scene, not a fill";
        // On the screen too, where the plate is.
        const engine::UiRect rect = the<engine::RectTransform>(plate).rect();
        const Spread onScreen = spreadOf(static_cast<int>(rect.min.x) + 2, static_cast<int>(rect.min.y) + 2,
                                         static_cast<int>(rect.max.x) - 2, static_cast<int>(rect.max.y) - 2,
                                         [&](int x, int y) { return shot.at(x, y); });
        EXPECT_GT(onScreen.deviation, 12.0);
        EXPECT_GT(onScreen.colours, 60u);
    }

    // The game's world as it was.
    EXPECT_EQ(engine::World::current(), &world);
    EXPECT_EQ(world.random().state(), drawsBefore) << "the pictures drew from the game's generator";
    EXPECT_NE(MenuManager::Instance.get(), nullptr);
    EXPECT_NE(MessageAlertHandler::Instance.get(), nullptr);
    EXPECT_NE(Launcher::instance.get(), nullptr);
    click("Lobby");
    EXPECT_TRUE(shown("title"));

    // The lobby is built anew after a race; the pictures are there at once.
    openLobby(1500);
    openMap();
    for (const MapVenue& venue : mapVenues()) {
        EXPECT_EQ(the<engine::Image>(mapVenueObject(venue) + "Picture").sprite, keptVenuePicture(venue.scene));
    }
}

}  // namespace
}  // namespace game::test
