// Whole races through the real `gaspol race` command: outcomes, coins, activity reports and
// the time slip, per mode; the tuning the game's balance rests on; and the command's errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/support/file_test_support.h"
#include "tests/support/process.h"

namespace {

using test_support::runProcess;

class RaceCommand : public ::testing::Test {
protected:
    test_support::ProcessResult race(std::vector<std::string> arguments, const std::string& folder) {
        arguments.insert(arguments.begin(), "race");
        arguments.push_back("--profile-dir");
        arguments.push_back(folder);
        return runProcess(GASPOL_EXECUTABLE, arguments, {{"GASPOL_CREDENTIALS", "file"}});
    }
    // One race for a new player signed up as "Budi" (1500 coins).
    nlohmann::json play(const std::string& mode, int motor, const std::string& driver, const std::string& balloon,
                        int seed = 1) {
        engine::test::TempFolder folder;
        const auto run = race({"--mode", mode, "--motor", std::to_string(motor), "--driver", driver, "--balloon",
                               balloon, "--seed", std::to_string(seed), "--nickname", "Budi"},
                              folder.path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return nlohmann::json::parse(run.out);
    }
    static std::vector<std::string> activityOf(const nlohmann::json& result) {
        std::vector<std::string> data;
        for (const auto& report : result["activity"]) {
            EXPECT_EQ(report["event"], "race");
            data.push_back(report["data"]);
        }
        return data;
    }
    // The copies of a line logged alone: the log writes a line once and counts the copies that
    // follow it straight away in a "(repeated N times)" line.
    static int countLines(const nlohmann::json& result, const std::string& text) {
        const auto& log = result["log"];
        int count = 0;
        for (std::size_t i = 0; i < log.size(); ++i) {
            if (log[i].get<std::string>() != text) continue;
            ++count;
            int copies = 0;
            if (i + 1 < log.size() && std::sscanf(log[i + 1].get<std::string>().c_str(), "(repeated %d times)", &copies) == 1) {
                count += copies;
            }
        }
        return count;
    }
};

struct RaceCase {
    const char* mode;
    const char* driver;
    const char* balloon;
    const char* winner;  // nullptr: no winner
    int coinsAfter;
    std::vector<std::string> activity;
    const char* history;  // nullptr: never written
};

TEST_F(RaceCommand, OutcomesAndCoinsByModeAndDriving) {
    const RaceCase cases[] = {
        // A clean GOOD run with the boost beats the bot: the entry stake of 500 goes, the stake
        // of 1000 comes back 5 s after the line. The bot still crosses within those 5 s; the
        // history keeps the player's win.
        {"liar", "good", "take", "player", 2000, {"win"}, "win"},
        // Bad shifts halve the grip: the bot wins, its controller reports the loss.
        {"liar", "bad", "skip", "bot", 1000, {"lost"}, "lost"},
        // Leaving before the third light: disqualified at once, reported, held on the line.
        {"liar", "jump", "skip", "bot", 1000, {"lost", "lost"}, "lost"},
        // The official strip: same rules, its own start line and a 201 m run.
        {"resmi", "good", "skip", "player", 2000, {"win"}, "win"},
        {"resmi", "jump", "skip", "bot", 1000, {"lost", "lost"}, "lost"},
        // Four lanes, no bot: whoever finishes is paid, even after bad shifts; nothing jumps
        // the start there.
        {"royalrumble", "bad", "skip", "player", 2000, {"win"}, "win"},
        {"royalrumble", "jump", "skip", "player", 2000, {"win"}, "win"},
        // Practice: lights and a timed run, no stake, no finish, no reports.
        {"practice", "good", "skip", nullptr, 1500, {}, nullptr},
    };
    for (const RaceCase& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.driver + " " + c.balloon);
        const nlohmann::json result = play(c.mode, 0, c.driver, c.balloon);
        EXPECT_EQ(result["mode"], c.mode);
        if (c.winner != nullptr) {
            EXPECT_EQ(result["winner"], c.winner);
        } else {
            EXPECT_TRUE(result["winner"].is_null());
        }
        EXPECT_EQ(result["coins_before"], 1500);
        EXPECT_EQ(result["coins_after"], c.coinsAfter);
        EXPECT_EQ(activityOf(result), c.activity);
        if (c.history != nullptr) {
            EXPECT_EQ(result["history_last_race"], c.history);
        } else {
            EXPECT_TRUE(result["history_last_race"].is_null());
        }
        EXPECT_GT(result["wall_seconds"].get<double>(), 0.0);
    }
}

TEST_F(RaceCommand, TheTimeSlipAndFinishTimesTellTheRace) {
    const nlohmann::json win = play("liar", 0, "good", "take");
    const auto& slip = win["timeslip"];
    // Each mark comes after the one before it; the finish is 350.7 m past the start line.
    EXPECT_GT(slip["reaction"].get<double>(), 0.0);
    EXPECT_LT(slip["ft60"].get<double>(), slip["ft330"].get<double>());
    EXPECT_LT(slip["ft330"].get<double>(), slip["m201"].get<double>());
    EXPECT_LT(slip["m201"].get<double>(), slip["et"].get<double>());
    EXPECT_LT(slip["m201_speed"].get<double>(), slip["trap_speed"].get<double>());
    EXPECT_NEAR(win["player_finish_time"].get<double>(), slip["reaction"].get<double>() + slip["et"].get<double>(),
                0.05);
    EXPECT_GT(win["bot_finish_time"].get<double>(), win["player_finish_time"].get<double>());

    const nlohmann::json jump = play("liar", 0, "jump", "skip");
    EXPECT_LT(jump["timeslip"]["reaction"].get<double>(), 0.0) << "it crossed the line before the third light";
    EXPECT_TRUE(jump["player_finish_time"].is_null());
    EXPECT_TRUE(jump["timeslip"]["et"].is_null()) << "a disqualified bike is held";

    const nlohmann::json idle = play("liar", 0, "idle", "skip");
    EXPECT_TRUE(idle["timeslip"]["reaction"].is_null());
    EXPECT_EQ(idle["winner"], "bot");
    EXPECT_EQ(idle["coins_after"], 1000) << "the entry stake is gone";

    // The official strip's finish is 201 m past its start line.
    const nlohmann::json official = play("resmi", 0, "good", "skip");
    EXPECT_NEAR(official["timeslip"]["et"].get<double>(), official["timeslip"]["m201"].get<double>(), 1e-9);
}

TEST_F(RaceCommand, TheRoyalRumbleSpawnsOnlyThePlayer) {
    const nlohmann::json result = play("royalrumble", 0, "good", "skip");
    EXPECT_EQ(countLines(result, "revamp Ninja_Modif_bot"), 3);
    EXPECT_TRUE(result["bot_finish_time"].is_null());
}

TEST_F(RaceCommand, ARaceLogsItsPerFrameLinesOnceAndTheFileHoldsWhatTheResultShows) {
    engine::test::TempFolder folder;
    const auto run = race({"--mode", "liar", "--motor", "0", "--driver", "good", "--balloon", "take", "--nickname", "Budi"},
                          folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto result = nlohmann::json::parse(run.out);
    std::vector<std::string> shown;
    for (const auto& line : result["log"]) shown.push_back(line.get<std::string>());
    // Without the collapse the race logged about 880 lines, most of them three per-frame ones.
    EXPECT_LT(shown.size(), 200u);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "MeFinish"), shown.end());
    std::vector<std::string> filed;
    std::istringstream file(engine::test::readFile(folder.file("gaspol.log")));
    for (std::string line; std::getline(file, line);) filed.push_back(line.substr(line.find("] ") + 2));
    EXPECT_LT(filed.size(), 200u);
    EXPECT_NE(std::search(filed.begin(), filed.end(), shown.begin(), shown.end()), filed.end())
        << "the result's log is not the file's";
}

TEST_F(RaceCommand, TheSameSeedGivesTheSameRace) {
    nlohmann::json first = play("liar", 2, "good", "take", 42);
    nlohmann::json second = play("liar", 2, "good", "take", 42);
    first.erase("wall_seconds");
    second.erase("wall_seconds");
    EXPECT_EQ(first, second);
}

// The balance the game is tuned to (docs/tuning.md).
TEST_F(RaceCommand, TuningTargetsHold) {
    const nlohmann::json bad = play("liar", 0, "bad", "skip");
    const double bot = bad["bot_finish_time"].get<double>();
    EXPECT_GE(bot, 10.0);
    EXPECT_LE(bot, 18.0) << "a liar race lasts 10 to 18 s from the third light";
    EXPECT_EQ(bad["winner"], "bot") << "the bot beats motor 0 shifting badly without a balloon";
    const nlohmann::json good = play("liar", 0, "good", "take");
    EXPECT_EQ(good["winner"], "player") << "motor 0 with GOOD shifts and the green balloon beats the bot";
    EXPECT_LE(good["player_finish_time"].get<double>(), 18.0);
    EXPECT_GE(good["player_finish_time"].get<double>(), 10.0);

    // Same driving, slowest to fastest: CB 100 (1), Beat Original (0), Metic Modif (2), Ninja R Modif (3).
    for (const char* driver : {"good", "bad"}) {
        SCOPED_TRACE(driver);
        double previous = 1e9;
        for (int motor : {1, 0, 2, 3}) {
            const double elapsed = play("practice", motor, driver, "skip")["timeslip"]["et"].get<double>();
            EXPECT_LT(elapsed, previous) << "motor " << motor;
            previous = elapsed;
        }
    }
}

TEST_F(RaceCommand, ErrorsAreClear) {
    engine::test::TempFolder folder;
    auto empty = race({"--mode", "liar", "--driver", "good", "--balloon", "skip"}, folder.path());
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_NE(empty.err.find("--nickname"), std::string::npos) << empty.err;

    auto missing = race({"--mode", "liar", "--nickname", "Budi"}, folder.path());
    EXPECT_EQ(missing.exitCode, 2);
    auto unknown = race({"--mode", "drift", "--driver", "good", "--balloon", "skip"}, folder.path());
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("--mode wants one of liar|resmi|royalrumble|streetrace|practice"), std::string::npos);
    auto motor = race({"--mode", "liar", "--motor", "4", "--driver", "good", "--balloon", "skip"}, folder.path());
    EXPECT_EQ(motor.exitCode, 2);

    // A player below the liar threshold is refused before anything is spent.
    ASSERT_EQ(runProcess(GASPOL_EXECUTABLE, {"profile", "set", "user_id", "1234567890", "--profile-dir", folder.path()},
                         {{"GASPOL_CREDENTIALS", "file"}}).exitCode, 0);
    ASSERT_EQ(runProcess(GASPOL_EXECUTABLE, {"profile", "set", "score", "499", "--profile-dir", folder.path()},
                         {{"GASPOL_CREDENTIALS", "file"}}).exitCode, 0);
    auto poor = race({"--mode", "liar", "--driver", "good", "--balloon", "skip"}, folder.path());
    EXPECT_EQ(poor.exitCode, 1);
    EXPECT_NE(poor.err.find("Coin is not enough"), std::string::npos) << poor.err;
    // Practice has no threshold.
    auto practice = race({"--mode", "practice", "--driver", "idle", "--balloon", "skip"}, folder.path());
    EXPECT_EQ(practice.exitCode, 0) << practice.err;
    EXPECT_EQ(nlohmann::json::parse(practice.out)["coins_after"], 499);
}

}  // namespace
