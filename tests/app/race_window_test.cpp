// A liar race in a real window under Xvfb (Mesa's software renderer), driven by a script that
// presses the race screen's buttons by name; its screenshots are checked for what a player
// must see: the start, the race under way, and the defeat alert over a hidden driving panel.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/render/image_file.h"
#include "tests/support/file_test_support.h"
#include "tests/support/process.h"

namespace {

// Pixels in the rectangle [x0, x1) × [y0, y1) that pass `test`.
template <typename Test>
int countPixels(const engine::RgbaImage& image, int x0, int y0, int x1, int y1, Test test) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = image.at(x, y);
            count += test(p[0], p[1], p[2]) ? 1 : 0;
        }
    }
    return count;
}

// Mean absolute difference of two images over the upper part (the 3D view above the HUD).
double sceneDifference(const engine::RgbaImage& a, const engine::RgbaImage& b) {
    double sum = 0.0;
    const int rows = a.height / 2;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < a.width; ++x) {
            for (int c = 0; c < 3; ++c) sum += std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c]));
        }
    }
    return sum / (3.0 * rows * a.width);
}

engine::RgbaImage load(const std::string& path) {
    engine::RgbaImage image;
    std::string error;
    EXPECT_TRUE(engine::readPng(path, image, &error)) << path << ": " << error;
    return image;
}

TEST(RaceWindow, AScriptedLiarRaceShowsTheStartTheRaceAndTheResult) {
    engine::test::TempFolder work;
    const std::string command = "cd '" + work.path() + "' && '" + XVFB_RUN +
                                "' -a -s '-screen 0 1280x720x24' '" + GASPOL_EXECUTABLE +
                                "' race --window --mode liar --motor 0 --nickname Budi --profile-dir profile --script '" +
                                RACE_SCRIPT + "'";
    const auto run = test_support::runProcess("/bin/sh", {"-c", command},
                                              {{"GASPOL_CREDENTIALS", "file"}, {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                               {"SDL_VIDEODRIVER", "x11"}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto result = nlohmann::json::parse(run.out);
    EXPECT_EQ(result["winner"], "bot");
    EXPECT_EQ(result["coins_after"], 1000) << "the entry stake went, nothing came back";
    EXPECT_GT(result["player_finish_time"].get<double>(), result["bot_finish_time"].get<double>());

    const engine::RgbaImage lights = load(work.file("lights.png"));
    const engine::RgbaImage mid = load(work.file("midrace.png"));
    const engine::RgbaImage end = load(work.file("result.png"));
    ASSERT_EQ(lights.width, 1280);
    ASSERT_EQ(lights.height, 720);
    auto greenPad = [](int r, int g, int b) { return g > r + 40 && g > b + 40; };
    // The throttle pad ("Accel", bottom right) is on screen while racing...
    EXPECT_GT(countPixels(lights, 1100, 500, 1230, 680, greenPad), 5000);
    EXPECT_GT(countPixels(mid, 1100, 500, 1230, 680, greenPad), 5000);
    // ...the view moves with the bike...
    EXPECT_GT(sceneDifference(lights, mid), 4.0);
    // ...and at the end the red defeat title covers the middle, the driving panel is gone.
    auto redTitle = [](int r, int g, int b) { return r > 180 && g < 110 && b < 110; };
    EXPECT_GT(countPixels(end, 480, 240, 800, 330, redTitle), 1500);
    EXPECT_LT(countPixels(end, 1100, 500, 1230, 680, greenPad), 200);
}

}  // namespace
