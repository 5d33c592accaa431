// The real `gaspol` executable: the headless loop, signals, the profile command, bad input.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/file_test_support.h"
#include "tests/support/process.h"

namespace {

using test_support::runProcess;

class GaspolCommand : public ::testing::Test {
protected:
    test_support::ProcessResult gaspol(std::vector<std::string> arguments) {
        arguments.push_back("--profile-dir");
        arguments.push_back(profile.path());
        return runProcess(GASPOL_EXECUTABLE, arguments, {{"GASPOL_CREDENTIALS", "file"}});
    }
    engine::test::TempFolder profile;
};

TEST_F(GaspolCommand, HeadlessRunsTheAskedFramesAndExits) {
    const auto run = gaspol({"--headless", "--frames", "40", "--seed", "9"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("ran 40 frames, 1.000 s of game time, seed 9"), std::string::npos) << run.out;
    EXPECT_TRUE(engine::test::fileContains(profile.file("gaspol.log"), "scene loaded: 0"));
}

TEST_F(GaspolCommand, TheFrameTimeFlagSetsTheHeadlessClock) {
    const auto run = gaspol({"--frame-time", "0.02", "--frames", "50", "--headless"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("ran 50 frames, 1.000 s of game time"), std::string::npos) << run.out;
}

TEST_F(GaspolCommand, ASignalStopsAnEndlessHeadlessRunCleanly) {
    for (int signal : {SIGTERM, SIGINT}) {
        test_support::ChildProcess child(GASPOL_EXECUTABLE, {"--headless", "--profile-dir", profile.path()},
                                         {{"GASPOL_CREDENTIALS", "file"}});
        ASSERT_TRUE(child.waitForError("headless run: seed"));
        child.signal(signal);
        const auto run = child.finish();
        EXPECT_EQ(run.signal, 0) << "killed by the signal instead of stopping";
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("gaspol: ran "), std::string::npos);
    }
}

TEST_F(GaspolCommand, ProfileSetGetDumpDelete) {
    EXPECT_EQ(gaspol({"profile", "set", "score", "1500"}).exitCode, 0);
    EXPECT_EQ(gaspol({"profile", "set", "name", "12abc"}).exitCode, 0);
    EXPECT_EQ(gaspol({"profile", "set", "password", "rahasia99"}).exitCode, 0);
    EXPECT_EQ(gaspol({"profile", "get", "score"}).out, "1500\n");
    EXPECT_EQ(gaspol({"profile", "get", "password"}).out, "present\n");

    const auto dump = gaspol({"profile", "dump"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const auto json = nlohmann::json::parse(dump.out);
    EXPECT_EQ(json["values"]["score"], 1500) << "a whole number is stored as an int";
    EXPECT_EQ(json["values"]["name"], "12abc") << "anything else is stored as text";
    EXPECT_EQ(json["password"], "present");
    EXPECT_FALSE(json["values"].contains("password"));
    EXPECT_EQ(dump.out.find("rahasia99"), std::string::npos);
    EXPECT_FALSE(engine::test::fileContains(profile.file("gaspol.log"), "rahasia99"));
    EXPECT_FALSE(engine::test::fileContains(profile.file("profile.db"), "rahasia99"));

    EXPECT_EQ(gaspol({"profile", "delete", "score"}).exitCode, 0);
    EXPECT_EQ(gaspol({"profile", "get", "score"}).exitCode, 1);
    EXPECT_EQ(gaspol({"profile", "delete", "password"}).exitCode, 0);
    EXPECT_EQ(gaspol({"profile", "get", "password"}).out, "absent\n");
}

TEST_F(GaspolCommand, ProfileSetKeepsEachKnownKeysKind) {
    struct Case {
        const char* why;
        const char* key;
        const char* value;
        int exitCode;
        const char* stored;  // the dump's JSON of the stored value, or nullptr for nothing stored
    };
    const Case cases[] = {
        {"the largest 32-bit balance", "score", "2147483647", 0, "2147483647"},
        {"the smallest one (the wallet has no floor)", "score", "-2147483648", 0, "-2147483648"},
        {"one past the top would be text, read as 0 coins", "score", "2147483648", 2, nullptr},
        {"one past the bottom", "score", "-2147483649", 2, nullptr},
        {"an int key refuses a word", "selectedMotor", "two", 2, nullptr},
        {"an int key refuses a fraction", "sewa_remain", "1.5", 2, nullptr},
        {"a stat key is an int key too", "engineStat_bebek", "99999999999", 2, nullptr},
        {"a text key keeps digits as text", "misi1", "05", 0, "\"05\""},
        {"a text key keeps a long number as text", "name", "99999999999", 0, "\"99999999999\""},
        {"an unknown key takes a number as an int", "my_counter", "7", 0, "7"},
        {"an unknown key refuses a number past 32 bits", "my_counter", "4294967296", 2, nullptr},
        {"an unknown key keeps a word as text", "my_note", "halo", 0, "\"halo\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        gaspol({"profile", "delete", c.key});
        const auto set = gaspol({"profile", "set", c.key, c.value});
        EXPECT_EQ(set.exitCode, c.exitCode) << set.err;
        const auto values = nlohmann::json::parse(gaspol({"profile", "dump"}).out)["values"];
        if (c.stored == nullptr) {
            EXPECT_EQ(set.err, std::string("gaspol profile: '") + c.key +
                                   "' holds a whole number from -2147483648 to 2147483647; '" + c.value +
                                   "' is not one, nothing was stored\n");
            EXPECT_FALSE(values.contains(c.key));
        } else {
            EXPECT_EQ(values.value(c.key, nlohmann::json()), nlohmann::json::parse(c.stored));
        }
    }
}

TEST_F(GaspolCommand, FlagsMayStandAnywhere) {
    const auto set = runProcess(GASPOL_EXECUTABLE, {"--profile-dir", profile.path(), "profile", "set", "selectedMotor", "2"},
                                {{"GASPOL_CREDENTIALS", "file"}});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    const auto get = runProcess(GASPOL_EXECUTABLE, {"profile", "--profile-dir", profile.path(), "get", "selectedMotor"},
                                {{"GASPOL_CREDENTIALS", "file"}});
    EXPECT_EQ(get.out, "2\n");
    const auto fromEnvironment = runProcess(GASPOL_EXECUTABLE, {"profile", "get", "selectedMotor"},
                                            {{"GASPOL_CREDENTIALS", "file"}, {"GASPOL_HOME", profile.path()}});
    EXPECT_EQ(fromEnvironment.out, "2\n") << "GASPOL_HOME names the profile folder";
}

TEST_F(GaspolCommand, BadArgumentsPrintUsageAndExitTwo) {
    const std::vector<std::vector<std::string>> lines = {
        {"--frames"},
        {"--headless", "--frames", "-3"},
        {"--headless", "--frame-time", "zero"},
        {"--seed", "x", "--headless"},
        {"--bogus"},
        {"race-nowhere"},
        {"profile"},
        {"profile", "get"},
        {"profile", "set", "score"},
        {"profile", "delete", "a", "b"},
        {"profile", "frobnicate"},
    };
    for (const auto& line : lines) {
        const auto run = gaspol(line);
        std::string shown;
        for (const auto& word : line) shown += word + " ";
        EXPECT_EQ(run.exitCode, 2) << shown;
        EXPECT_NE(run.err.find("usage: gaspol"), std::string::npos) << shown;
    }
}

TEST_F(GaspolCommand, WithoutADisplayTheWindowedGamePointsToHeadless) {
    const auto run = runProcess(GASPOL_EXECUTABLE, {"--profile-dir", profile.path()}, {{"GASPOL_CREDENTIALS", "file"}},
                                {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("no display found"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos);
}

TEST_F(GaspolCommand, ADamagedProfileIsMovedAsideAndAFreshOneStarts) {
    engine::test::writeFile(profile.file("profile.db"), std::string(4096, 'x'));
    const auto run = gaspol({"profile", "set", "score", "10"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("damaged"), std::string::npos) << run.err;
    EXPECT_EQ(gaspol({"profile", "get", "score"}).out, "10\n");
    bool movedAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(profile.path())) {
        if (entry.path().filename().string().rfind("profile.db.damaged-", 0) == 0) movedAside = true;
    }
    EXPECT_TRUE(movedAside);
}

}  // namespace

namespace {

// A stop in the middle of a race (SIGTERM) leaves the profile as the race left it: the next
// start finds the same player and the balance after the entry stake.
TEST_F(GaspolCommand, AStopMidRaceKeepsThePlayerAndTheBalance) {
    engine::test::TempFolder scripts;
    const std::string script = scripts.file("enter_race.txt");
    {
        std::ofstream out(script);
        out << "type inputNickNameField Budi\nclick ButtonLoginClick\nwait 0.5\nclick FindRoom\nwait 600\n";
    }
    test_support::ChildProcess child(GASPOL_EXECUTABLE, {"--headless", "--profile-dir", profile.path(), "--script", script},
                                     {{"GASPOL_CREDENTIALS", "file"}});
    ASSERT_TRUE(child.waitForError("score now  1000")) << "the race took its entry stake";
    child.signal(SIGTERM);
    const auto run = child.finish();
    EXPECT_EQ(run.signal, 0) << "killed by the signal instead of stopping";
    EXPECT_NE(run.err.find("stopped by a signal"), std::string::npos) << run.err;
    EXPECT_EQ(gaspol({"profile", "get", "score"}).out, "1000\n");
    EXPECT_EQ(gaspol({"profile", "get", "name"}).out, "Budi\n");
    // And the next start is that player's.
    const auto next = gaspol({"--headless", "--frames", "10"});
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_TRUE(engine::test::fileContains(profile.file("gaspol.log"), "revamp check user_id ok"));
}

}  // namespace
