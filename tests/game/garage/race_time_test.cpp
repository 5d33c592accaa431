// What the upgrades do to a run down the strip, through the real `gaspol race` command: the same
// GOOD run (motorcycle 0, seed 1, no balloon) with one stat raised level by level.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/file_test_support.h"
#include "tests/support/process.h"

namespace {

using test_support::runProcess;

// What the time slip says of the run with `key` at `level` (no key for level 0).
nlohmann::json timeSlip(const std::string& key, int level) {
    engine::test::TempFolder folder;
    const std::map<std::string, std::string> env{{"GASPOL_CREDENTIALS", "file"}};
    if (level > 0) {
        const auto set = runProcess(GASPOL_EXECUTABLE, {"profile", "set", key, std::to_string(level), "--profile-dir", folder.path()}, env);
        EXPECT_EQ(set.exitCode, 0) << set.err;
    }
    const auto run = runProcess(GASPOL_EXECUTABLE,
                                {"race", "--mode", "liar", "--motor", "0", "--driver", "good", "--balloon", "skip",
                                 "--nickname", "Budi", "--seed", "1", "--profile-dir", folder.path()},
                                env);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return nlohmann::json::parse(run.out)["timeslip"];
}

// The 201 m time, timed from the start line.
double time201(const std::string& key, int level) { return timeSlip(key, level)["m201"].get<double>(); }

// The 201 m mark timed from the green light: the launch behind the line included.
double greenTo201(const std::string& key, int level) {
    const nlohmann::json slip = timeSlip(key, level);
    return slip["reaction"].get<double>() + slip["m201"].get<double>();
}

void expectEachLevelLowersTheTime(const std::string& key) {
    const double level0 = time201(key, 0), level1 = time201(key, 1), level2 = time201(key, 2);
    EXPECT_LT(level1, level0) << key << " level 1 against none";
    EXPECT_LT(level2, level1) << key << " level 2 against 1";
}

TEST(UpgradeRaceTime, EachTyreLevelLowersThe201mTime) { expectEachLevelLowersTheTime("banStat_beat"); }

TEST(UpgradeRaceTime, EachWeightLevelLowersThe201mTime) {
    expectEachLevelLowersTheTime("shockStat_beat");
    expectEachLevelLowersTheTime("frameStat_beat");
}

// The engine level is grip: it tells where the tyres slip, which is off the line, so it shows in
// the run from the green light to the 201 m mark. Every grip a manual shift sets keeps it (the
// first shift, neutral to first, comes before the motorcycle moves; without that the level was
// gone before the run began and every level rode the same run).
TEST(UpgradeRaceTime, EachEngineLevelLowersTheTimeFromTheGreenLightTo201m) {
    const double level0 = greenTo201("engineStat_beat", 0), level1 = greenTo201("engineStat_beat", 1),
                 level2 = greenTo201("engineStat_beat", 2);
    EXPECT_LT(level1, level0) << "level 1 against none";
    EXPECT_LT(level2, level1) << "level 2 against 1";
}

}  // namespace
