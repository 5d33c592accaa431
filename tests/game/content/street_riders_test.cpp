// Whole street races on the real road: three road-AI bots from the "streetrace" row's bot
// lanes, the traffic and the disturbances of the scene, and the player's road motorcycle
// ridden by the headless hand (`RoadAutopilot`) from the player's lane. Over 20 seeds the bots
// finish (put back on the road where they crashed or stuck), need few recoveries, none leaves
// the road for good or rides the pavement for long, no race runs past its time bound, and the
// good player beats a bot in most seeds.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/content/bike_templates.h"
#include "game/content/street_route.h"
#include "game/content/street_scene.h"
#include "game/profile/race_mode.h"
#include "game/race/bike_control.h"
#include "game/street/car_driver_ai_road_race.h"
#include "game/street/road_autopilot.h"
#include "game/street/stop_watch.h"
#include "game/street/targets_road_race.h"
#include "tests/game/content/race_scene_fixture.h"

namespace game {
namespace {

using street::StreetRoute;

constexpr float kFrame = 1.0f / 40.0f;
constexpr float kRaceBound = 180.0f;  // game seconds after the lights: a race past it hangs
constexpr int kBotModel = 3;          // the fastest catalogue model
constexpr int kPlayerModel = 3;       // the same motorcycle as the bots'
// Off the asphalt and past the kerb stone: on the pavement or beyond.
constexpr float kOffRoad = street::kRoadHalfWidth + street::kKerbWidth;
// A rider moved this far in one frame was put back by the road AI.
constexpr float kPutBackJump = 5.0f;

struct RiderResult {
    bool finished = false;
    float seconds = 0.0f;        // from the third light to the finish
    int putBack = 0;             // recoveries (crash or stuck)
    float worstAcross = 0.0f;    // metres from the middle, the worst
    float longestOffRoad = 0.0f; // seconds past the kerb in one go
    bool offRoadAtEnd = false;   // past the kerb when the race ended, unfinished: gone for good
};

struct RaceResult {
    std::array<RiderResult, 3> bots;
    std::array<int, 3> styles{};
    RiderResult player;
    float raceSeconds = 0.0f;
    float botsHomeSeconds = 0.0f;  // when the last bot finished (0: not within the bound)
};

// Follows one rider frame by frame.
struct RiderWatch {
    RiderResult result;
    glm::vec3 last{0.0f};
    float offRoadFor = 0.0f;
    bool started = false;

    void see(const glm::vec3& at, bool finished, bool crashed, float raceSeconds) {
        if (started && glm::distance(at, last) > kPutBackJump) ++result.putBack;
        started = true;
        last = at;
        if (result.finished || crashed) return;  // a fallen motorcycle slides where it will
        const float across = std::abs(StreetRoute::get().placeOf(at).across);
        result.worstAcross = std::max(result.worstAcross, across);
        offRoadFor = across > kOffRoad ? offRoadFor + kFrame : 0.0f;
        result.longestOffRoad = std::max(result.longestOffRoad, offRoadFor);
        result.offRoadAtEnd = across > kOffRoad;
        if (finished) {
            result.finished = true;
            result.seconds = raceSeconds;
        }
    }
};

// One street race in a world of its own (a fresh profile, scene and riders per seed).
class StreetRaceRig : public test::RaceSceneFixture {
public:
    StreetRaceRig() {
        SetUp();
        world.addSystem(&input);  // the on-screen buttons reach the controller through the input
    }
    ~StreetRaceRig() override {
        world.removeSystem(&input);
        StopWatch::instance.reset();
        targetsRoadRace::instance.reset();
        BikeControlRoad::player.reset();
        TearDown();
    }
    void TestBody() override {}
    using test::RaceSceneFixture::world;
    engine::InputSystem input;

    // The player's street template on the player's lane.
    BikeControlRoad& streetPlayer(const Lineup& lineup) {
        const engine::ObjectHandle made = world.instantiate(std::string(lineup.playerFolder) + bikeModel(kPlayerModel).playerName,
                                                            lineup.lanes[static_cast<std::size_t>(lineup.playerLane)]);
        return *made->getComponent<BikeControlRoad>();
    }

    RaceResult race(std::uint64_t seed, DriverStyle playerStyle) {
        world.random().reseed(seed);
        Launcher::instance->RaceMode = "streetrace";
        buildStreetRoad(world);
        const Lineup& lineup = raceModeRow("streetrace").lineup;
        std::array<BikeControl*, 3> bots{};
        std::array<CarDriverAIRoadRace*, 3> ais{};
        for (int i = 0, lane = 0; i < 3; ++i, ++lane) {
            if (lane == lineup.playerLane) ++lane;
            const engine::ObjectHandle made = world.instantiate(std::string(lineup.botFolder) + bikeModel(kBotModel).botName,
                                                                lineup.lanes[static_cast<std::size_t>(lane)]);
            bots[static_cast<std::size_t>(i)] = made->getComponent<BikeControl>();
            ais[static_cast<std::size_t>(i)] = made->getComponent<CarDriverAIRoadRace>();
        }
        BikeControlRoad& player = streetPlayer(lineup);
        world.createObject("autopilot").addComponent<RoadAutopilot>().style = playerStyle;

        RaceResult result;
        std::array<RiderWatch, 3> botWatch;
        RiderWatch playerWatch;
        float raceSeconds = 0.0f;
        for (float t = 0.0f; t < 7.5f + kRaceBound; t += kFrame) {
            world.runFrame(kFrame);
            if (player.gameOn) raceSeconds += kFrame;
            bool botsHome = true;
            for (std::size_t i = 0; i < 3; ++i) {
                botWatch[i].see(bots[i]->transform().position(), bots[i]->meFinish, bots[i]->crash, raceSeconds);
                botsHome = botsHome && bots[i]->meFinish;
            }
            playerWatch.see(player.transform().position(), player.meFinish, player.crash, raceSeconds);
            if (botsHome && result.botsHomeSeconds == 0.0f) result.botsHomeSeconds = raceSeconds;
            // A player that has not finished when the last bot has is beaten by all of them.
            if (botsHome) break;
        }
        for (std::size_t i = 0; i < 3; ++i) {
            result.bots[i] = botWatch[i].result;
            result.styles[i] = ais[i]->styleSteer;
        }
        result.player = playerWatch.result;
        result.raceSeconds = raceSeconds;
        return result;
    }
};

std::string describe(std::uint64_t seed, const RaceResult& r) {
    char line[400];
    auto rider = [](const RiderResult& x, char* out, std::size_t size) {
        std::snprintf(out, size, "%s%6.1f s %d back %4.1f m %4.1f s off", x.finished ? "" : "DNF ", x.seconds,
                      x.putBack, x.worstAcross, x.longestOffRoad);
    };
    char b[3][80], p[80];
    for (std::size_t i = 0; i < 3; ++i) rider(r.bots[i], b[i], sizeof b[i]);
    rider(r.player, p, sizeof p);
    std::snprintf(line, sizeof line, "seed %2llu | bot s%d %s | bot s%d %s | bot s%d %s | player %s",
                  static_cast<unsigned long long>(seed), r.styles[0], b[0], r.styles[1], b[1], r.styles[2], b[2], p);
    return line;
}

bool beats(const RiderResult& player, const RiderResult& bot) {
    return player.finished && (!bot.finished || player.seconds < bot.seconds);
}

// Seeds 1..20 in five shards of four that CTest runs side by side (a shard takes about 3 s of
// wall time). Measured over the 20 seeds: see docs/street.md. The bounds hold with a margin
// over what was measured (per shard: 11 or 12 bots home, 2 to 5 recoveries, at most 1 for one
// bot, at least 7 bots with none, at most 1 bot past the kerb at all and for 0.8 s; the player
// home and ahead of a bot in every seed).
constexpr int kSeedsPerShard = 4;
constexpr int kMostRecoveriesPerShard = 7;
constexpr int kMostRecoveriesPerBot = 2;
constexpr int kFewestBotsWithoutRecoveryPerShard = 6;
constexpr int kMostBotsPastTheKerbPerShard = 2;
constexpr float kLongOffRoad = 3.0f;      // seconds past the kerb in one go: a long run
constexpr int kMostLongOffRoadsPerShard = 1;
constexpr float kLongestOffRoad = 5.0f;   // seconds: no bot rides the pavement longer
class StreetRiders : public ::testing::TestWithParam<int> {};

TEST_P(StreetRiders, BotsFinishOnTheRoadAndTheGoodPlayerBeatsOne) {
    int botsHome = 0, recoveries = 0, botsWithoutRecovery = 0, botsPastTheKerb = 0, longOffRoads = 0;
    int playerHome = 0, playerBeatABot = 0;
    const int first = GetParam() * kSeedsPerShard + 1;
    for (int seed = first; seed < first + kSeedsPerShard; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StreetRaceRig rig;
        const RaceResult r = rig.race(static_cast<std::uint64_t>(seed), DriverStyle::good);
        std::printf("%s\n", describe(static_cast<std::uint64_t>(seed), r).c_str());
        bool allHome = true, beatOne = false;
        for (const RiderResult& bot : r.bots) {
            allHome = allHome && bot.finished;
            beatOne = beatOne || beats(r.player, bot);
            EXPECT_FALSE(bot.offRoadAtEnd) << "a bot that leaves the road is put back on it";
            EXPECT_LE(bot.putBack, kMostRecoveriesPerBot) << "a bot rides the road on its own most of the way";
            EXPECT_LE(bot.longestOffRoad, kLongestOffRoad) << "a bot past the kerb comes back onto the road";
            botsHome += bot.finished ? 1 : 0;
            recoveries += bot.putBack;
            botsWithoutRecovery += bot.putBack == 0 ? 1 : 0;
            botsPastTheKerb += bot.worstAcross > kOffRoad ? 1 : 0;
            longOffRoads += bot.longestOffRoad > kLongOffRoad ? 1 : 0;
        }
        playerHome += r.player.finished ? 1 : 0;
        if (allHome) {
            EXPECT_GT(r.botsHomeSeconds, 0.0f);
            EXPECT_LE(r.botsHomeSeconds, kRaceBound);
        }
        playerBeatABot += beatOne ? 1 : 0;
    }
    EXPECT_GE(botsHome, 3 * kSeedsPerShard - 1) << "all but at most one bot reach the finish";
    EXPECT_LE(recoveries, kMostRecoveriesPerShard) << "most bots need one recovery or none";
    EXPECT_GE(botsWithoutRecovery, kFewestBotsWithoutRecoveryPerShard) << "many bots ride the whole road on their own";
    EXPECT_LE(botsPastTheKerb, kMostBotsPastTheKerbPerShard) << "most bots keep inside the kerbs all the way";
    EXPECT_LE(longOffRoads, kMostLongOffRoadsPerShard) << "few bots ride the pavement for long";
    EXPECT_GE(playerHome, kSeedsPerShard - 1) << "the good player's autopilot reaches the finish";
    EXPECT_GE(playerBeatABot, kSeedsPerShard - 1) << "the good player beats a bot in almost every seed";
}

INSTANTIATE_TEST_SUITE_P(Seeds, StreetRiders, ::testing::Range(0, 20 / kSeedsPerShard));

// The styles that do not race: "idle" never opens the throttle and stays on the grid, "jump"
// opens it on the grid and is over the false-start line before the third light.
TEST(StreetPlayerStyles, IdleStaysOnTheGridAndJumpStartsFalse) {
    struct Case {
        DriverStyle style;
        bool disqualified;
        bool leavesTheGrid;
        const char* why;
    };
    const Case cases[] = {
        {DriverStyle::idle, false, false, "no throttle, no false start, no ride"},
        {DriverStyle::jump, true, true, "the throttle before the lights carries it over z 482"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        StreetRaceRig rig;
        rig.world.random().reseed(1);
        Launcher::instance->RaceMode = "streetrace";
        buildStreetRoad(rig.world);
        const Lineup& lineup = raceModeRow("streetrace").lineup;
        const glm::vec3 lane = lineup.lanes[static_cast<std::size_t>(lineup.playerLane)];
        BikeControlRoad& player = rig.streetPlayer(lineup);
        auto& hand = rig.world.createObject("autopilot").addComponent<RoadAutopilot>();
        hand.style = c.style;
        float mostThrottle = 0.0f;
        for (float t = 0.0f; t < 12.0f; t += kFrame) {
            rig.world.runFrame(kFrame);
            mostThrottle = std::max(mostThrottle, player.accelFwd);
        }
        EXPECT_EQ(player.pelanggaran, c.disqualified);
        EXPECT_EQ(glm::distance(player.transform().position(), lane) > 5.0f, c.leavesTheGrid);
        if (c.style == DriverStyle::idle) {
            EXPECT_EQ(mostThrottle, 0.0f);
        }
    }
}

// The good hand with its nose against the railing (as against a stopped car): it does not hold
// the throttle into it for ever, it backs off through reverse and rides on down the road.
TEST(StreetPlayerWedged, TheHandBacksOffTheRailingAndRidesOn) {
    StreetRaceRig rig;
    rig.world.random().reseed(1);
    Launcher::instance->RaceMode = "streetrace";
    buildStreetRoad(rig.world);
    BikeControlRoad& player = rig.streetPlayer(raceModeRow("streetrace").lineup);
    auto& hand = rig.world.createObject("autopilot").addComponent<RoadAutopilot>();
    hand.style = DriverStyle::good;
    for (float t = 0.0f; t < 12.0f && !player.gameOn; t += kFrame) rig.world.runFrame(kFrame);
    ASSERT_TRUE(player.gameOn);
    // On the pavement 1.9 m short of the railing, square to the road and facing it, a crate on
    // either side: a pocket it cannot turn out of.
    const StreetRoute& road = StreetRoute::get();
    constexpr float kAlong = 80.0f;
    const street::RoadFrame frame = road.frame(kAlong);
    for (const float side : {-0.9f, 0.9f}) {
        engine::World::BuildScope scope(rig.world);
        engine::GameObject& crate = rig.world.createObject("crate");
        crate.transform().setPositionAndRotation(road.toWorld({kAlong + side, 11.4f}, street::kKerbHeight + 0.75f),
                                                 CarDriverAIRoadRace::uprightHeading(frame.ahead));
        crate.addComponent<engine::BoxCollider>().size = {3.0f, 1.5f, 0.6f};
    }
    engine::RigidBody& body = *player.physicsBody;
    body.setPosition(road.toWorld({kAlong, 11.0f}, street::kKerbHeight + street::kRiderRootHeight));
    body.setRotation(CarDriverAIRoadRace::uprightHeading(frame.right));
    body.setVelocity(glm::vec3(0.0f));
    for (float t = 0.0f; t < 10.0f && hand.backOffs() == 0; t += kFrame) rig.world.runFrame(kFrame);
    ASSERT_EQ(hand.backOffs(), 1) << "wedged against the railing, it backs off";
    for (float t = 0.0f; t < 20.0f; t += kFrame) rig.world.runFrame(kFrame);
    const street::RoadPlace now = road.placeOf(player.transform().position());
    EXPECT_GT(now.along, kAlong + 100.0f) << "and rides on down the road";
    EXPECT_LT(std::abs(now.across), kOffRoad) << "back on the asphalt";
}

}  // namespace
}  // namespace game
