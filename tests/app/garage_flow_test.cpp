// The garage as a newcomer lives it, through the real executable: signed up offline with 40000
// coins, the player buys "CB 100" in the showroom and chooses it, races it, restarts the game
// and still owns it, gives it a bore-up, races again faster, then rents "Metic Modif" and races
// that. The showroom scripts run headless and in a window under Xvfb; the races are `gaspol
// race` on the same profile without --motor, so they ride what the garage chose, and their
// JSON shows what the motorcycle raced with.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/file_test_support.h"
#include "tests/support/process.h"

namespace {

const std::map<std::string, std::string> kEnvironment{
    {"GASPOL_CREDENTIALS", "file"}, {"LIBGL_ALWAYS_SOFTWARE", "1"}, {"SDL_VIDEODRIVER", "x11"}};

class GarageFlow : public ::testing::TestWithParam<bool> {
protected:
    engine::test::TempFolder work;
    std::string profile = work.path() + "/profile";

    bool inAWindow() const { return GetParam(); }

    // The game playing one script of tests/app/scripts on the profile, as a fresh start.
    void play(const std::string& script) {
        const std::string path = std::string(GASPOL_SCRIPTS) + "/" + script;
        test_support::ProcessResult run;
        if (inAWindow()) {
            const std::string command = "cd '" + work.path() + "' && '" + XVFB_RUN +
                                        "' -a -s '-screen 0 1280x720x24' '" + GASPOL_EXECUTABLE + "' --profile-dir '" +
                                        profile + "' --script '" + path + "'";
            run = test_support::runProcess("/bin/sh", {"-c", command}, kEnvironment);
        } else {
            run = test_support::runProcess(GASPOL_EXECUTABLE, {"--headless", "--profile-dir", profile, "--script", path},
                                           kEnvironment);
        }
        ASSERT_EQ(run.exitCode, 0) << script << "\n" << run.err;
    }
    void gaspol(const std::vector<std::string>& arguments) {
        std::vector<std::string> all{"--profile-dir", profile};
        all.insert(all.end(), arguments.begin(), arguments.end());
        const auto run = test_support::runProcess(GASPOL_EXECUTABLE, all, kEnvironment);
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    // A liar race on what the garage chose.
    nlohmann::json race() {
        const auto run = test_support::runProcess(GASPOL_EXECUTABLE,
                                                  {"race", "--mode", "liar", "--driver", "good", "--balloon", "skip",
                                                   "--seed", "1", "--profile-dir", profile},
                                                  kEnvironment);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return nlohmann::json::parse(run.out);
    }
    std::string pref(const std::string& key) {
        const auto run = test_support::runProcess(GASPOL_EXECUTABLE, {"--profile-dir", profile, "profile", "get", key},
                                                  kEnvironment);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::string value = run.out;
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
        return value;
    }
};

TEST_P(GarageFlow, BuyRideRestartBoreUpRentAndRideAgain) {
    ASSERT_NO_FATAL_FAILURE(play("signup_offline.txt"));
    ASSERT_NO_FATAL_FAILURE(gaspol({"profile", "set", "score", "40000"}));

    ASSERT_NO_FATAL_FAILURE(play("garage_buy.txt"));  // 40000 - 20000
    const nlohmann::json first = race();
    EXPECT_EQ(first["rider"]["motor"], 1) << "the bought CB 100 is what the race rides";
    EXPECT_EQ(first["rider"]["boreup"], 0);
    EXPECT_EQ(first["coins_before"], 20000);

    // A new process: the title start must still know the purchase.
    ASSERT_NO_FATAL_FAILURE(play("garage_bore_up.txt"));
    const int boreup = std::stoi(pref("boreup"));
    EXPECT_GE(boreup, 10);
    EXPECT_LE(boreup, 50);
    const nlohmann::json second = race();
    EXPECT_EQ(second["rider"]["motor"], 1);
    EXPECT_EQ(second["rider"]["boreup"], boreup);
    EXPECT_EQ(second["coins_before"].get<int>(), first["coins_after"].get<int>() - 12000);
    ASSERT_FALSE(second["rider"]["engine_blow"].get<bool>()) << "this seed's run keeps its engine";
    EXPECT_LT(second["timeslip"]["m201"].get<double>(), first["timeslip"]["m201"].get<double>())
        << "the bore-up shows in the time slip";

    ASSERT_NO_FATAL_FAILURE(play("garage_rent.txt"));
    const nlohmann::json third = race();
    EXPECT_EQ(third["rider"]["motor"], 2) << "the rented Metic Modif is ridden";
    EXPECT_EQ(third["coins_before"].get<int>(), second["coins_after"].get<int>() - 1000);
    EXPECT_EQ(pref("sewa_remain"), "4") << "the race used one of the rental's five";
}

INSTANTIATE_TEST_SUITE_P(HeadlessAndInAWindow, GarageFlow, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "InAWindow" : "Headless"; });

}  // namespace
