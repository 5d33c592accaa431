// The street race as a newcomer plays it, through the real lobby: a signed-up player with 1500
// coins presses STREET RACE, waits out the search, rides the road against three bots through
// the traffic (the road autopilot's hand on the on-screen buttons), sees the stopwatch and the
// result, and goes back to the lobby by the race's back button, where the balance shows what
// the race settled. Headless, and in a window under Xvfb, where it also writes the start, the
// traffic, a bot's respawn and the finish as PNGs (to $GASPOL_STREET_SHOTS, else the working
// folder).
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/image_file.h"
#include "engine/render/renderer.h"
#include "game/content/arena_look.h"
#include "game/content/street_route.h"
#include "game/profile/launcher.h"
#include "game/profile/race_mode.h"
#include "game/profile/race_outcome.h"
#include "game/race/bike_camera.h"
#include "game/street/bike_control_road.h"
#include "game/street/road_autopilot.h"
#include "game/street/stop_watch.h"
#include "tests/game/content/map_menu_fixture.h"

namespace game::test {
namespace {

constexpr int kCoins = 1500;
constexpr int kStake = 500;
constexpr double kRaceLimit = 200.0;  // game seconds from the third light: no race may hang

class StreetRaceFlow : public MapMenuFixture, public ::testing::WithParamInterface<bool> {
protected:
    bool inAWindow() const { return GetParam(); }
    void TearDown() override {
        StopWatch::instance.reset();
        MapMenuFixture::TearDown();
    }

    void startGame() {
        if (inAWindow()) {
            engine::WindowSettings settings;
            settings.title = "street race";
            settings.width = 1280;
            settings.height = 720;
            start({}, settings);
            applyNightSky(screen->startRenderer(3).environment());
        } else {
            start();
        }
    }

    // The picture of the next frame, written and checked for more than one colour.
    void shoot(const std::string& file) {
        if (!inAWindow()) return;
        const char* shots = std::getenv("GASPOL_STREET_SHOTS");
        const std::string path = std::string(shots != nullptr ? shots : ".") + "/" + file;
        bool written = false;
        screen->renderer()->requestScreenshot(path, [&written](bool ok, const std::string&) { written = ok; });
        frame();
        EXPECT_TRUE(written) << path;
        engine::RgbaImage image;
        ASSERT_TRUE(screen->renderer()->readFrame(image)) << file;
        const std::uint8_t* first = image.at(0, image.height - 1);
        bool varied = false;
        for (int y = 0; y < image.height && !varied; y += 7) {
            for (int x = 0; x < image.width && !varied; x += 7) {
                const std::uint8_t* p = image.at(x, y);
                varied = p[0] != first[0] || p[1] != first[1] || p[2] != first[2];
            }
        }
        EXPECT_TRUE(varied) << file << " shows one colour";
    }

    // For the respawn's picture: the race camera stops following the player for a moment and
    // looks at the bot from behind, then follows again.
    void shootBot(const BikeControl& bot, const std::string& file) {
        if (!inAWindow()) return;
        engine::GameObject* chase = world.find("camera").get();
        ASSERT_NE(chase, nullptr);
        auto* follow = chase->getComponent<BikeCamera>();
        follow->setEnabled(false);
        const engine::Transform& at = bot.transform();
        chase->transform().setPosition(at.position() - at.forward() * 7.0f + glm::vec3(0.0f, 2.5f, 0.0f));
        chase->transform().lookAt(at.position() + at.forward() * 4.0f);
        shoot(file);
        follow->setEnabled(true);
    }

    static const RaceOutcome& outcome() { return Launcher::instance->outcome; }
};

TEST_P(StreetRaceFlow, ANewcomerRacesThreeBotsThroughTrafficAndComesBack) {
    startGame();
    ASSERT_NO_FATAL_FAILURE(openLobby(kCoins));
    ASSERT_EQ(textOf("FindStreetRaceCost"), "stake 500");
    ASSERT_NO_FATAL_FAILURE(click("FindStreetRace"));
    frames(4.5);
    ASSERT_EQ(world.activeScene(), kStreetSceneNumber);
    world.createObject("hand").addComponent<RoadAutopilot>();
    // The lights: the third one comes 7 s after the load.
    while (!outcome().greenLightAt && world.time().timeSinceLevelLoad() < 15.0) frame();
    ASSERT_TRUE(outcome().greenLightAt) << "the lights went green";
    EXPECT_EQ(store->readInt(keys::kScore), kCoins) << "nothing taken at the start";
    frames(0.5);
    shoot("street-race-start.png");

    BikeControlRoad* player = BikeControlRoad::player.get();
    ASSERT_NE(player, nullptr);
    const int bots = outcome().rivalCount;
    EXPECT_EQ(bots, 3);
    bool trafficShot = false, respawnShot = false;
    std::array<int, RaceOutcome::kMaxRivals> respawnsSeen{};
    const double green = *outcome().greenLightAt;
    while (!outcome().resultShown && world.time().timeSinceLevelLoad() - green < kRaceLimit) {
        frame();
        const glm::vec3 at = player->transform().position();
        if (!trafficShot) {
            for (int car = 0; car < 6 && !trafficShot; ++car) {
                engine::GameObject* traffic = world.find("trafficCar" + std::to_string(car)).get();
                if (traffic == nullptr) continue;
                const glm::vec3 ahead = traffic->transform().position() - at;
                if (glm::dot(ahead, player->transform().forward()) > 8.0f && glm::length(ahead) < 35.0f) {
                    shoot("street-race-traffic.png");
                    trafficShot = true;
                }
            }
        }
        for (int i = 0; i < bots && !respawnShot; ++i) {
            const int now = outcome().rivals[static_cast<std::size_t>(i)].respawns;
            if (now > respawnsSeen[static_cast<std::size_t>(i)]) {
                std::vector<BikeControl*> riders;
                for (BikeControl* bike : world.findComponents<BikeControl>()) {
                    if (bike->thisIsBot) riders.push_back(bike);
                }
                if (static_cast<std::size_t>(i) < riders.size()) {
                    frames(0.5);  // the bot rides off from its point
                    shootBot(*riders[static_cast<std::size_t>(i)], "street-race-respawn.png");
                    respawnShot = true;
                }
            }
            respawnsSeen[static_cast<std::size_t>(i)] = now;
        }
    }
    ASSERT_TRUE(outcome().resultShown) << "the race settled within " << kRaceLimit << " s of the green light";
    ASSERT_TRUE(outcome().playerFinish) << "the player reached the finish";
    shoot("street-race-finish.png");
    EXPECT_TRUE(trafficShot) << "the player met traffic";

    // The stopwatch showed the time left and its verdict.
    const StopWatch* watch = StopWatch::instance.get();
    ASSERT_NE(watch, nullptr);
    EXPECT_TRUE(watch->shown == "Success" || watch->shown == "You Failed") << watch->shown;
    const int expected = outcome().winner == RaceOutcome::Winner::player ? kCoins + kStake : kCoins - kStake;

    ASSERT_NO_FATAL_FAILURE(click("BackToLobby"));
    frames(1.0);
    ASSERT_EQ(world.activeScene(), kTitleScene);
    EXPECT_EQ(store->readInt(keys::kScore), expected);
    EXPECT_EQ(textOf("scoreText"), std::to_string(expected)) << "the lobby shows the settled balance";
}

INSTANTIATE_TEST_SUITE_P(Ways, StreetRaceFlow, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "InAWindow" : "Headless"; });

}  // namespace
}  // namespace game::test
