// Replays through the real executable: `gaspol race --record` then `gaspol replay` prints the
// same result for every mode, seed and driving style; a damaged or newer file is refused with
// a clear error; a replay never touches the player's profile; the best run is kept as the
// ghost, and racing against it changes nothing of the race. Plus when a race gets a ghost.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/replay_command.h"
#include "game/backend/env.h"
#include "engine/store/credential_store.h"
#include "engine/store/profile_store.h"
#include "game/replay/best_runs.h"
#include "game/replay/replay_file.h"
#include "tests/support/file_test_support.h"
#include "tests/support/process.h"

namespace {

using test_support::ProcessResult;
using test_support::runProcess;

// Only GASPOL_CREDENTIALS is set here. A test that needs another variable, such as GASPOL_HOME,
// has to call runProcess itself.
ProcessResult gaspol(const std::vector<std::string>& arguments) {
    return runProcess(GASPOL_EXECUTABLE, arguments, {{"GASPOL_CREDENTIALS", "file"}});
}

// The measured time differs between two runs of the same race, so it is taken out and the rest can
// be compared as one object. It must be present first: a result that lost the field fails here
// instead of passing unnoticed. Parsing throws on text that is not JSON, so callers look at the
// exit code beforehand.
nlohmann::json withoutWallClock(const std::string& out) {
    nlohmann::json result = nlohmann::json::parse(out);
    EXPECT_TRUE(result.contains("wall_seconds"));
    result.erase("wall_seconds");
    return result;
}

// A missing file reads as empty, so two missing files compare equal. A test that wants to show a
// file was left alone must first check that it had content.
std::string slurp(const std::string& path) {
    return std::filesystem::exists(path) ? engine::test::readFile(path) : std::string();
}

struct RoundTrip {
    const char* mode;
    const char* driver;
    const char* balloon;
    int seed;
    const char* why;
};

TEST(ReplayCommand, PrintsTheSameResultAsTheRaceDid) {
    const RoundTrip cases[] = {
        {"liar", "good", "take", 1, "a win with the boost, the stake paid"},
        {"liar", "bad", "skip", 7, "BAD shifts lose to the bot; another seed draws another bot grade and rival"},
        {"resmi", "good", "skip", 7, "the official strip, the rival in the other lane"},
        {"resmi", "jump", "skip", 1, "a false start: disqualified and held"},
        {"practice", "good", "take", 7, "no bot, no coins, 30 s after the lights"},
        {"practice", "bad", "skip", 1, "the practice strip with BAD shifts"},
        {"royalrumble", "good", "skip", 7, "a lane drawn from the generator"},
        {"royalrumble", "plain", "take", 1, "silent shifts below the GOOD window"},
    };
    // Each case gets its own folder and therefore its own profile, so coins won or lost in one
    // race cannot change the balance the next one starts from.
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.driver + " seed " + std::to_string(c.seed) + ": " + c.why);
        engine::test::TempFolder folder;
        const std::string file = folder.file("race.replay");
        const ProcessResult raced = gaspol({"race", "--mode", c.mode, "--motor", "1", "--driver", c.driver, "--balloon",
                                            c.balloon, "--seed", std::to_string(c.seed), "--nickname", "Budi",
                                            "--profile-dir", folder.file("home"), "--record", file});
        ASSERT_EQ(raced.exitCode, 0) << raced.err;
        // The replay is given the file and nothing else. Mode, motor, driver, balloon choice, seed
        // and nickname have to come out of the recording for the two results to match.
        const ProcessResult replayed = gaspol({"replay", file});
        ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
        const nlohmann::json original = withoutWallClock(raced.out);
        const nlohmann::json again = withoutWallClock(replayed.out);
        // The log is also part of the whole object compared next. Checking it alone first makes a
        // failure show whether the race itself went differently or only a figure of the result.
        EXPECT_EQ(again["log"], original["log"]);
        EXPECT_EQ(again, original);
    }
}

TEST(ReplayCommand, RefusesWhatIsNotAGoodReplay) {
    engine::test::TempFolder folder;
    const std::string good = folder.file("good.replay");
    // The damaged and newer files below are built from this recording's bytes, so the test stops
    // if it could not be made.
    ASSERT_EQ(gaspol({"race", "--mode", "liar", "--driver", "good", "--balloon", "skip", "--nickname", "Budi",
                      "--profile-dir", folder.file("home"), "--record", good})
                  .exitCode,
              0);
    const std::string bytes = slurp(good);
    // Returns the full path of the file it wrote, so a row of the table can create its file and
    // name it in one expression.
    const auto write = [&](const std::string& name, const std::string& content) {
        engine::test::writeFile(folder.file(name), content);
        return folder.file(name);
    };
    std::string newer = bytes;
    // Only this byte changes, so what follows is still a complete recording and the refusal has to
    // come from the format number. The other format bytes stay as recorded, and the message must
    // then say format 9.
    newer[8] = 9;  // the format's low byte
    struct Refusal {
        std::string file;
        std::string error;
        const char* why;
    };
    // The cut and the expected message use the same whole-number division: a recording of 1001
    // bytes is cut to 500 and must be reported as damaged at byte 500. The last row only names a
    // path and writes nothing there.
    const Refusal cases[] = {
        {write("text.replay", "{\"mode\": \"liar\"}"), ": not a replay", "another kind of file"},
        {write("cut.replay", bytes.substr(0, bytes.size() / 2)), ": damaged at byte " + std::to_string(bytes.size() / 2),
         "cut in half: the byte where it ends"},
        {write("newer.replay", newer), ": made by a newer gaspol (format 9, this one reads up to 1)", "a newer format"},
        {folder.file("missing.replay"), ": cannot read", "no such file"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.why);
        const ProcessResult run = gaspol({"replay", c.file});
        EXPECT_EQ(run.exitCode, 1);
        // The message is searched for within the error output, so other lines around it do not
        // matter, but the path and the reason must stand together after the command's name.
        EXPECT_NE(run.err.find("gaspol replay: " + c.file + c.error), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << "no result for a refused file";
    }
    // Bad arguments: exit code 2.
    EXPECT_EQ(gaspol({"replay"}).exitCode, 2);
    // The recording is a good one, so exit code 2 can only come from the arguments: one file too
    // many here, an option that replay does not take below.
    EXPECT_EQ(gaspol({"replay", good, good}).exitCode, 2);
    EXPECT_EQ(gaspol({"replay", good, "--mode", "resmi"}).exitCode, 2);
}

TEST(ReplayCommand, AnUnwritableRecordIsRefusedBeforeTheRace) {
    engine::test::TempFolder folder;
    const ProcessResult run = gaspol({"race", "--mode", "liar", "--driver", "good", "--balloon", "skip", "--nickname",
                                      "Budi", "--profile-dir", folder.file("home"), "--record",
                                      folder.file("no/such/folder/race.replay")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
    // The result goes to standard output, so an empty one shows that the path was tried before the
    // race and not after it.
    EXPECT_TRUE(run.out.empty()) << "the race did not run";
}

TEST(ReplayCommand, NeverTouchesThePlayersProfile) {
    engine::test::TempFolder folder;
    const std::string home = folder.file("home");
    const std::string file = folder.file("race.replay");
    ASSERT_EQ(gaspol({"race", "--mode", "liar", "--driver", "good", "--balloon", "take", "--nickname", "Budi",
                      "--profile-dir", home, "--record", file})
                  .exitCode,
              0);
    // The dump runs before the database bytes are read, so whatever opening the profile does to
    // the file is already in the snapshot. The same order is kept after the replay.
    const ProcessResult before = gaspol({"profile", "dump", "--profile-dir", home});
    const std::string database = slurp(home + "/profile.db");
    // The race named no motor, and its ghost is looked up under motor 0, the default.
    const std::string ghost = slurp(game::ghostPath(home, "liar", 0));
    ASSERT_FALSE(ghost.empty()) << "the clean win became the ghost";
    // The profile folder given on the line, and the environment's, are both left alone.
    const ProcessResult replayed = runProcess(GASPOL_EXECUTABLE, {"replay", file, "--profile-dir", home},
                                              {{"GASPOL_CREDENTIALS", "file"}, {"GASPOL_HOME", home}});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    // The balance is part of the replayed result, so it has to be worked out somewhere. The
    // unchanged dump and bytes below show that it was not in this home.
    EXPECT_EQ(nlohmann::json::parse(replayed.out)["coins_after"], 2000) << "the replay paid its own copy";
    EXPECT_EQ(gaspol({"profile", "dump", "--profile-dir", home}).out, before.out);
    EXPECT_EQ(slurp(home + "/profile.db"), database);
    EXPECT_EQ(slurp(game::ghostPath(home, "liar", 0)), ghost);
    // The recorded race ran in this home too, so the check covers both commands: neither leaves a
    // last.replay behind.
    EXPECT_FALSE(std::filesystem::exists(home + "/last.replay"));
}

TEST(ReplayCommand, TheBestCleanRunIsTheGhostAndRidingWithItChangesNothing) {
    engine::test::TempFolder folder;
    const std::string home = folder.file("home");
    // All runs share one home, so both the balance and the ghost carry over from race to race. No
    // seed is passed; the comparisons below count on the default giving the same race each time.
    const auto race = [&](const char* driver, bool ghost) {
        std::vector<std::string> line{"race", "--mode", "liar", "--motor", "2", "--driver", driver,
                                      "--balloon", "skip", "--nickname", "Budi", "--profile-dir", home};
        if (ghost) line.push_back("--ghost");
        const ProcessResult run = gaspol(line);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return withoutWallClock(run.out);
    };
    const std::string path = game::ghostPath(home, "liar", 2);
    const nlohmann::json good = race("good", false);
    // A race without a finish has null here, and reading it as a number below would throw.
    ASSERT_FALSE(good["player_finish_time"].is_null());
    const game::ReplayRead kept = game::readReplayFile(path);
    ASSERT_TRUE(kept.replay) << kept.error;
    EXPECT_DOUBLE_EQ(kept.replay->cleanFinish, good["player_finish_time"].get<double>());
    const std::string best = slurp(path);

    const nlohmann::json slower = race("bad", false);  // finishes later: the ghost stays
    // The bad run must really be slower, or an unchanged ghost would prove nothing.
    ASSERT_GT(slower["player_finish_time"].get<double>(), good["player_finish_time"].get<double>());
    EXPECT_EQ(slurp(path), best);
    race("jump", false);  // a false start never counts
    EXPECT_EQ(slurp(path), best);

    // The same race again with and without the ghost beside it, from the same balance: the
    // very same result.
    const auto sameBalance = [&] { gaspol({"profile", "set", "score", "1500", "--profile-dir", home}); };
    // The races above changed the coins, and the balance shows in the result, so it is set again
    // before each of the two runs. The ghost file stays, which gives the second run something to
    // ride with.
    sameBalance();
    const nlohmann::json alone = race("bad", false);
    sameBalance();
    const nlohmann::json withGhost = race("bad", true);
    EXPECT_EQ(withGhost["log"], alone["log"]);
    EXPECT_EQ(withGhost, alone);
}

// Which races get the ghost: the game and a race in a window by default, unless the setting
// ("ghost": false) or --no-ghost turns it off; a headless race only with --ghost.
TEST(ReplayCommand, WhenARaceGetsTheGhost) {
    engine::test::TempFolder folder;
    engine::ProfileStore store(folder.path(), std::make_unique<engine::MemoryCredentialStore>());
    // The store is installed as a plain pointer to a local object, so it is taken out again at the
    // end of the test, before the object goes away.
    engine::installProfileStore(&store);
    game::Replay best;
    best.mode = "liar";
    best.randomState = {1, 2, 3, 4};
    best.cleanFinish = 13.0;
    // The motor is left at its default, which is the 0 that the cases ask for.
    ASSERT_TRUE(game::keepBestRun(folder.path(), best));
    struct Case {
        bool window, setting, ghostFlag, noGhostFlag, rides;
        const char* why;
    };
    const Case cases[] = {
        {false, true, false, false, false, "headless races keep their results and benchmarks as they were"},
        {false, true, true, false, true, "asked for with --ghost"},
        {false, false, true, false, true, "the flag of the line wins over the setting"},
        {true, true, false, false, true, "a race in a window rides with it"},
        {true, false, false, false, false, "\"ghost\": false in settings.json"},
        {true, true, false, true, false, "--no-ghost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        app::CommandLine line;
        line.mode = "liar";
        line.motor = 0;
        line.window = c.window;
        line.ghost = c.ghostFlag;
        line.noGhost = c.noGhostFlag;
        // The hooks are built straight from the parsed line, so the choice is tested without
        // running a race.
        const app::RaceReplayHooks hooks = app::raceCommandHooks(line, folder.path(), c.setting);
        EXPECT_EQ(hooks.ghost != nullptr, c.rides);
        EXPECT_TRUE(hooks.record) << "every race is recorded";
    }
    app::CommandLine otherMotor;
    otherMotor.mode = "liar";
    otherMotor.motor = 1;
    // The ghost is asked for by flag and by setting, so the other motor is the only thing left
    // that can keep it away.
    otherMotor.ghost = true;
    EXPECT_FALSE(app::raceCommandHooks(otherMotor, folder.path(), true).ghost) << "a ghost is per motorcycle";
    engine::installProfileStore(nullptr);
}

// The setting is settings.json's "ghost" as a boolean; anything else leaves the default (on).
TEST(ReplayCommand, TheGhostSettingIsABooleanOfTheSettingsFile) {
    engine::test::TempFolder folder;
    const std::string settings = folder.file("settings.json");
    const struct {
        const char* file;
        std::optional<bool> flag;
        const char* why;
    } cases[] = {
        {"{\"ghost\": false}", false, "turned off"},
        {"{\"ghost\": true}", true, "turned on"},
        {"{\"ghost\": \"false\"}", std::nullopt, "a text is not a yes or no"},
        {"{}", std::nullopt, "absent"},
        {"not json", std::nullopt, "an unreadable file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        engine::test::writeFile(settings, c.file);
        // The same path is rewritten for each case, so the file is named again after every write
        // to have its new content read.
        game::Env::useSettingsFile(settings);
        EXPECT_EQ(game::Env::flag("ghost"), c.flag);
    }
    // Env keeps its settings for the whole process; without the reset, later tests would still see
    // this temporary file.
    game::Env::reset();
}

}  // namespace
