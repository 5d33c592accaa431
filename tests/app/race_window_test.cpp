// A liar race in a real window under Xvfb (Mesa's software renderer), driven by a script that
// presses the race screen's buttons by name; its screenshots are checked for what a player
// must see: the start, the race under way, and the defeat alert over a hidden driving panel;
// and a won race for the race screen's own parts: the light tree and the screen's lamps, "GO!",
// the dial's shift bands and the time-slip card on an opaque win alert; and a race where the
// rider holds the fire button until the bot is thrown off.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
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
    // ...and at the end the red defeat title covers the middle (high on the alert, which holds
    // the time-slip card below it), the driving panel is gone.
    auto redTitle = [](int r, int g, int b) { return r > 180 && g < 110 && b < 110; };
    EXPECT_GT(countPixels(end, 480, 160, 800, 250, redTitle), 1500);
    EXPECT_LT(countPixels(end, 1100, 500, 1230, 680, greenPad), 200);
}

// The race command in a window under Xvfb, playing `script` from a fresh folder.
test_support::ProcessResult runWindowRace(const engine::test::TempFolder& work, const std::string& options,
                                          const std::string& script) {
    const std::string command = "cd '" + work.path() + "' && '" + XVFB_RUN + "' -a -s '-screen 0 1280x720x24' '" +
                                GASPOL_EXECUTABLE + "' race --window " + options +
                                " --nickname Budi --profile-dir profile --script '" + script + "'";
    return test_support::runProcess("/bin/sh", {"-c", command},
                                    {{"GASPOL_CREDENTIALS", "file"}, {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                     {"SDL_VIDEODRIVER", "x11"}});
}

// The script itself checks the timing ("GO!" up just after the third light and gone 3.5 s
// later with the screen's lamps, the card on the win alert); the pictures check what shows.
TEST(RaceWindow, AWonRaceShowsTheLightTreeGoTheDialsBandsAndTheTimeSlip) {
    engine::test::TempFolder work;
    const auto run = runWindowRace(work, "--mode liar --motor 0 --driver good --balloon take", RACE_SCREEN_SCRIPT);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["winner"], "player");

    const engine::RgbaImage lights = load(work.file("lights.png"));
    const engine::RgbaImage go = load(work.file("go.png"));
    const engine::RgbaImage dial = load(work.file("dial.png"));
    const engine::RgbaImage slip = load(work.file("timeslip.png"));
    auto lit = [](int r, int g, int b) { return g > 200 && r < 100 && b < 140; };
    auto glow = [](int r, int g, int b) { return g > 150 && g > r + 60 && g > b + 40; };
    // After the second light: the screen's first two lamps (34 px discs, top middle) green,
    // the third dark...
    EXPECT_GT(countPixels(lights, 577, 34, 611, 68, lit), 600);
    EXPECT_GT(countPixels(lights, 623, 34, 657, 68, lit), 600);
    EXPECT_LT(countPixels(lights, 669, 34, 703, 68, lit), 50);
    // ...and the tree's two lamps glowing green right of the rider, in the 3D view.
    EXPECT_GT(countPixels(lights, 700, 120, 900, 330, glow), 400);
    // "GO!" fills the middle just after the third light, and was not there before.
    EXPECT_GT(countPixels(go, 480, 230, 760, 370, lit), 3000);
    EXPECT_LT(countPixels(lights, 480, 230, 760, 370, lit), 300);
    // The dial's GOOD band (4000-4700 rpm, lower right of the dial) and its BAD one below it.
    EXPECT_GT(countPixels(dial, 680, 600, 735, 655, glow), 150);
    EXPECT_GT(countPixels(dial, 635, 645, 685, 668, [](int r, int g, int b) { return r > 180 && g < 90 && b < 90; }),
              100);
    // The win alert: a paper card with dark print, on a back the race does not show through.
    EXPECT_GT(countPixels(slip, 380, 375, 900, 540, [](int r, int g, int b) { return r > 215 && g > 215 && b > 190; }),
              50000);
    EXPECT_GT(countPixels(slip, 390, 400, 890, 535, [](int r, int g, int b) { return r < 90 && g < 90 && b < 90; }), 800);
    const std::uint8_t* back = slip.at(640, 140);
    auto sameAsBack = [back](int r, int g, int b) {
        return std::abs(r - back[0]) <= 2 && std::abs(g - back[1]) <= 2 && std::abs(b - back[2]) <= 2;
    };
    EXPECT_EQ(countPixels(slip, 340, 125, 940, 165, sameAsBack), 600 * 40) << "one even colour above the title";
}

}  // namespace

namespace {

// A script in the folder of the race script.
std::string scriptBeside(const std::string& script, const std::string& name) {
    return script.substr(0, script.rfind('/') + 1) + name;
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RaceWindow, HoldingTheFireButtonThrowsTheBotsRiderOff) {
    engine::test::TempFolder work;
    const std::string command = "cd '" + work.path() + "' && '" + XVFB_RUN +
                                "' -a -s '-screen 0 1280x720x24' '" + GASPOL_EXECUTABLE +
                                "' race --window --mode liar --motor 0 --nickname Budi --profile-dir profile --script '" +
                                scriptBeside(RACE_SCRIPT, "shooting_window.txt") + "'";
    const auto run = test_support::runProcess("/bin/sh", {"-c", command},
                                              {{"GASPOL_CREDENTIALS", "file"}, {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                               {"SDL_VIDEODRIVER", "x11"}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string log = readText(work.file("shooting.log"));
    EXPECT_NE(log.find("assss"), std::string::npos) << "the trigger was pulled";
    EXPECT_NE(log.find("Object that collided with me: chassis my parent"), std::string::npos) << "a bullet hit the bot";
    EXPECT_NE(log.find("adaaa BIKEA"), std::string::npos) << "and threw its rider off";
    EXPECT_NE(log.find("GetMouseButtonUp up"), std::string::npos) << "the trigger was let go";
    const engine::RgbaImage firing = load(work.file("firing.png"));
    ASSERT_EQ(firing.width, 1280);
    auto firePad = [](int r, int g, int b) { return r > 120 && b > 50 && g < 60; };
    EXPECT_GT(countPixels(firing, 1090, 355, 1240, 435, firePad), 5000) << "the fire button shows in an armed race";
}

}  // namespace
