// The real `gaspol` executable: the headless loop, signals, the profile command, bad input.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/file_test_support.h"
#include "tests/support/process.h"
#include "tests/support/silent_server.h"

namespace {

using test_support::runProcess;

// Starts the gaspol executable as a child process on a temporary profile folder and judges it from
// outside, by exit code, output, log and the files it leaves. gaspol() runs one command to its
// end; tests that send a signal use ChildProcess, and those that place the flags or set the
// environment differently call runProcess themselves. Successive runs in a test share nothing but
// the folder, so a value read by a later run must have reached the disk. The exit codes checked
// are 0 for success, 1 for reading a key that is not there, and 2 for refused input or a missing
// display.
class GaspolCommand : public ::testing::Test {
protected:
    // The profile flag goes after the caller's words, so a test's arguments are always followed by
    // two more. With GASPOL_CREDENTIALS set to file, a password is kept in credentials.json in the
    // profile folder and not in the desktop's keyring.
    test_support::ProcessResult gaspol(std::vector<std::string> arguments) {
        arguments.push_back("--profile-dir");
        arguments.push_back(profile.path());
        return runProcess(GASPOL_EXECUTABLE, arguments, {{"GASPOL_CREDENTIALS", "file"}});
    }
    // googletest builds a new fixture for each test, so each one starts with its own empty
    // profile.
    engine::test::TempFolder profile;
};

TEST_F(GaspolCommand, HeadlessRunsTheAskedFramesAndExits) {
    const auto run = gaspol({"--headless", "--frames", "40", "--seed", "9"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // 40 frames make 1.000 s, so a headless frame is 1/40 s when no frame time is given.
    EXPECT_NE(run.out.find("ran 40 frames, 1.000 s of game time, seed 9"), std::string::npos) << run.out;
    EXPECT_TRUE(engine::test::fileContains(profile.file("gaspol.log"), "scene loaded: 0"));
}

TEST_F(GaspolCommand, TheFrameTimeFlagSetsTheHeadlessClock) {
    const auto run = gaspol({"--frame-time", "0.02", "--frames", "50", "--headless"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // 50 frames of 0.02 s are 1.000 s; at the default step they would be 1.250 s.
    EXPECT_NE(run.out.find("ran 50 frames, 1.000 s of game time"), std::string::npos) << run.out;
}

TEST_F(GaspolCommand, ASignalStopsAnEndlessHeadlessRunCleanly) {
    for (int signal : {SIGTERM, SIGINT}) {
        // No --frames is given, so the run has no end of its own and the signal is what stops it.
        test_support::ChildProcess child(GASPOL_EXECUTABLE, {"--headless", "--profile-dir", profile.path()},
                                         {{"GASPOL_CREDENTIALS", "file"}});
        // The signal waits for this line. Sent too early, it could arrive before the program
        // handles signals, and the default action would kill it.
        ASSERT_TRUE(child.waitForError("headless run: seed"));
        child.signal(signal);
        const auto run = child.finish();
        // Zero means that the process left by its own exit; a process ended by a signal has no
        // exit code to judge.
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
    // For the password the command tells whether there is one, never its text.
    EXPECT_EQ(gaspol({"profile", "get", "password"}).out, "present\n");

    const auto dump = gaspol({"profile", "dump"});
    // An assertion, because parsing the output of a failed dump would throw and hide the error
    // text.
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const auto json = nlohmann::json::parse(dump.out);
    EXPECT_EQ(json["values"]["score"], 1500) << "a whole number is stored as an int";
    EXPECT_EQ(json["values"]["name"], "12abc") << "anything else is stored as text";
    EXPECT_EQ(json["password"], "present");
    EXPECT_FALSE(json["values"].contains("password"));
    // The password must not leak by any of the three ways checked here: the dump's output, the log
    // and the database file.
    EXPECT_EQ(dump.out.find("rahasia99"), std::string::npos);
    EXPECT_FALSE(engine::test::fileContains(profile.file("gaspol.log"), "rahasia99"));
    EXPECT_FALSE(engine::test::fileContains(profile.file("profile.db"), "rahasia99"));

    EXPECT_EQ(gaspol({"profile", "delete", "score"}).exitCode, 0);
    // A deleted key gives exit code 1, while the password below is answered with the word
    // "absent".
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
    // The rows sit on the edges of a signed 32-bit number: 2147483647 is stored and 2147483648
    // refused. For a known key its kind decides, so misi1 keeps "05" with its zero; for an unknown
    // key the look of the value decides.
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
        // Cases share the profile and several use the same key. Without the delete, the refused
        // 2147483648 would leave the -2147483648 of the case before it, and the check for nothing
        // stored would fail. The key may not exist yet, so the exit code is not looked at.
        gaspol({"profile", "delete", c.key});
        const auto set = gaspol({"profile", "set", c.key, c.value});
        EXPECT_EQ(set.exitCode, c.exitCode) << set.err;
        const auto values = nlohmann::json::parse(gaspol({"profile", "dump"}).out)["values"];
        if (c.stored == nullptr) {
            // Compared whole, so the refusal must be the one thing written to the error stream.
            EXPECT_EQ(set.err, std::string("gaspol profile: '") + c.key +
                                   "' holds a whole number from -2147483648 to 2147483647; '" + c.value +
                                   "' is not one, nothing was stored\n");
            EXPECT_FALSE(values.contains(c.key));
        } else {
            // A missing key becomes null here, which fails the comparison instead of throwing.
            // Comparing parsed JSON checks the kind as well: the text "05" is not equal to the
            // number 5.
            EXPECT_EQ(values.value(c.key, nlohmann::json()), nlohmann::json::parse(c.stored));
        }
    }
}

TEST_F(GaspolCommand, EveryFileOfTheProfileIsOwnerOnly) {
    // Child processes inherit this mask, so the owner-only modes must come from the program itself
    // and not from a strict mask on the machine running the tests.
    const mode_t previousMask = ::umask(022);  // the usual umask: files 0644, folders 0755
    // Neither folder level exists yet, so the program has to make both, and both are checked.
    const std::string folder = profile.file("made/here");
    const std::map<std::string, std::string> environment = {{"GASPOL_CREDENTIALS", "file"}};
    // Works like gaspol() but on the nested folder, and expects success from each command.
    auto run = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--profile-dir", folder});
        const auto result = runProcess(GASPOL_EXECUTABLE, arguments, environment);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result;
    };
    // The commands are chosen for the files they leave: the password gives credentials.json, the
    // score goes to profile.db, and --record below writes mine.replay into the same folder.
    run({"profile", "set", "password", "rahasia99"});
    run({"profile", "set", "score", "1500"});
    run({"race", "--mode", "liar", "--motor", "0", "--driver", "good", "--balloon", "skip", "--nickname", "Budi",
         "--record", folder + "/mine.replay"});
    run({"--headless", "--frames", "5"});
    ::umask(previousMask);

    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(profile.file("made"))) {
        const std::string path = entry.path().string();
        if (entry.is_directory()) {
            EXPECT_EQ(engine::test::fileMode(path), 0700u) << path;
        } else {
            // 077 covers the bits of group and others: 0600 & 077 is 0, while 0644 & 077 is 044
            // and fails. The owner's own bits are left open.
            EXPECT_EQ(engine::test::fileMode(path) & 077, 0u) << path;
            files.push_back(entry.path().filename().string());
        }
    }
    // The iterator above visits what is inside this folder but not the folder itself, so it needs
    // its own check.
    EXPECT_EQ(engine::test::fileMode(profile.file("made")), 0700u) << "every folder made for the profile";
    // Makes sure that the loop had these files to judge; a file that was never written would
    // otherwise pass unnoticed.
    for (const char* expected : {"profile.db", "gaspol.log", "credentials.json", "mine.replay"}) {
        EXPECT_NE(std::find(files.begin(), files.end(), expected), files.end()) << expected << " was written";
    }

    // Files another program left readable are tightened, and the log says so.
    ::chmod((folder + "/profile.db").c_str(), 0644);
    ::chmod((folder + "/gaspol.log").c_str(), 0644);
    // Opening the profile is enough to repair both modes; nothing has to be stored for it.
    run({"--headless", "--frames", "1"});
    EXPECT_EQ(engine::test::fileMode(folder + "/profile.db"), 0600u);
    EXPECT_EQ(engine::test::fileMode(folder + "/gaspol.log"), 0600u);
    EXPECT_TRUE(engine::test::fileContains(folder + "/gaspol.log",
                                           folder + "/profile.db could be read by other users (mode 0644)"));
    EXPECT_TRUE(engine::test::fileContains(folder + "/gaspol.log",
                                           folder + "/gaspol.log could be read by other users (mode 0644)"));
}

TEST_F(GaspolCommand, AHeadlessWaitSeesTheTimeOutOfAServerThatNeverAnswers) {
    // The web client gives a request 15 s; a player's window shows the network alert then.
    constexpr double kRequestTimeOut = 15.0;
    const test_support::SilentServer server;
    const std::string script = profile.file("silent.txt");
    // The temporary stream closes the file at the end of the statement, before the game is started
    // on it.
    std::ofstream(script) << "type inputNickNameField Budi\n"
                             "click ButtonLoginRandom\n"
                             "wait 17\n"  // the time-out and a margin
                             "expect-active pesanalertwithoutads\n"
                             "expect-text pesan \"Login gagal ,periksa jaringan kamu dan ulangi beberapa saat lagi\"\n"
                             "expect-active signup\n";
    // Real time is measured because the request's limit runs in real seconds, while a headless run
    // can pass game seconds much faster. Without pacing during the request, the 17 s of the script
    // could be over before the 15 s time-out.
    const auto start = std::chrono::steady_clock::now();
    const auto run = gaspol({"--headless", "--server", server.url(), "--script", script});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Exactly one connection also means that the sign-up was not tried again after the time-out.
    EXPECT_EQ(server.accepted(), 1) << "the sign-up reached the server and was never answered";
    // Together with the next check this puts the whole run between 14.5 and 25 real seconds.
    EXPECT_GE(seconds, kRequestTimeOut - 0.5) << "the alert came from the time-out, not sooner";
    EXPECT_LT(seconds, kRequestTimeOut + 10.0) << "frames run fast again once the request is over";
}

TEST_F(GaspolCommand, FlagsMayStandAnywhere) {
    // runProcess is called directly because gaspol() would put the flag last. Here it stands
    // before the command, then between the command and its word, and at last the environment takes
    // its place; reading the same 2 shows that all three mean one folder.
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
    // gaspol() adds the profile flag to each row, so the first one really reads "--frames
    // --profile-dir" and a path: the flag stands where the number should be and must not be taken
    // for it.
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
        // Joins the row's words so that a failure shows which command line it was.
        for (const auto& word : line) shown += word + " ";
        EXPECT_EQ(run.exitCode, 2) << shown;
        EXPECT_NE(run.err.find("usage: gaspol"), std::string::npos) << shown;
    }
}

TEST_F(GaspolCommand, WithoutADisplayTheWindowedGamePointsToHeadless) {
    // The last list names variables the child must not see; otherwise a desktop session running
    // the tests would lend the game its display.
    const auto run = runProcess(GASPOL_EXECUTABLE, {"--profile-dir", profile.path()}, {{"GASPOL_CREDENTIALS", "file"}},
                                {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("no display found"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos);
}

TEST_F(GaspolCommand, ADamagedProfileIsMovedAsideAndAFreshOneStarts) {
    // 4096 letters x lack the header every SQLite file begins with, so this cannot be opened as a
    // database.
    engine::test::writeFile(profile.file("profile.db"), std::string(4096, 'x'));
    const auto run = gaspol({"profile", "set", "score", "10"});
    // Damage is not fatal: the command warns on the error stream, starts a fresh database and
    // stores the value, which the next process reads back.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("damaged"), std::string::npos) << run.err;
    EXPECT_EQ(gaspol({"profile", "get", "score"}).out, "10\n");
    bool movedAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(profile.path())) {
        // rfind with position 0 can match nowhere but at the start, so this asks whether the name
        // begins with the prefix, whatever follows it.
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
        // The long last wait keeps the script going after the race was entered, so the run does
        // not end by itself before the signal comes.
        out << "type inputNickNameField Budi\nclick ButtonLoginClick\nwait 0.5\nclick FindRoom\nwait 600\n";
    }
    test_support::ChildProcess child(GASPOL_EXECUTABLE, {"--headless", "--profile-dir", profile.path(), "--script", script},
                                     {{"GASPOL_CREDENTIALS", "file"}});
    // This line shows the balance with the stake already taken. A signal sent before it could
    // leave the earlier balance, and the check for 1000 would fail.
    ASSERT_TRUE(child.waitForError("score now  1000")) << "the race took its entry stake";
    child.signal(SIGTERM);
    const auto run = child.finish();
    EXPECT_EQ(run.signal, 0) << "killed by the signal instead of stopping";
    EXPECT_NE(run.err.find("stopped by a signal"), std::string::npos) << run.err;
    // Read by a new process, so the balance must have been saved by the time the stopped one was
    // gone.
    EXPECT_EQ(gaspol({"profile", "get", "score"}).out, "1000\n");
    EXPECT_EQ(gaspol({"profile", "get", "name"}).out, "Budi\n");
    // And the next start is that player's.
    const auto next = gaspol({"--headless", "--frames", "10"});
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_TRUE(engine::test::fileContains(profile.file("gaspol.log"), "revamp check user_id ok"));
}

}  // namespace

namespace {

// Every library the dynamic loader opened for a run of gaspol, as the loader itself reports them
// (LD_DEBUG=files, dlopen included), one "file=" entry each.
std::string librariesLoaded(const std::vector<std::string>& arguments) {
    // The loader adds a dot and the process id to the prefix it is given, so the file names are
    // not known beforehand and the whole folder is read.
    engine::test::TempFolder trace;
    const std::string prefix = trace.file("loader");
    const auto run = runProcess(GASPOL_EXECUTABLE, arguments,
                                {{"GASPOL_CREDENTIALS", "file"}, {"LD_DEBUG", "files"}, {"LD_DEBUG_OUTPUT", prefix}});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::string loaded;
    for (const auto& entry : std::filesystem::directory_iterator(trace.path())) {
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            // Cuts off the process id in front of the entry and drops the loader's lines that name
            // no file.
            if (const auto at = line.find("file="); at != std::string::npos) loaded += line.substr(at) + "\n";
        }
    }
    return loaded;
}

struct HeadlessRun {
    const char* what;
    std::vector<std::string> arguments;
};

// A headless run opens no window, sound device, controller, keyring or web request, so the
// libraries behind them (SDL and the fifty it pulls in, libsecret with GLib, libcurl) stay
// unloaded: they were most of such a process's start.
TEST_F(GaspolCommand, AHeadlessRunLoadsNoWindowSoundKeyringOrWebLibrary) {
    const std::vector<HeadlessRun> runs = {
        {"the headless title", {"--headless", "--frames", "2"}},
        {"a headless race", {"race", "--mode", "practice", "--motor", "0", "--driver", "good", "--balloon", "skip",
                             "--nickname", "Budi"}},
        {"the profile command", {"profile", "dump"}},
    };
    // A copy, because the list is const and the profile flag has to be added to the arguments.
    for (HeadlessRun run : runs) {
        SCOPED_TRACE(run.what);
        run.arguments.push_back("--profile-dir");
        run.arguments.push_back(profile.path());
        const std::string loaded = librariesLoaded(run.arguments);
        // The checks below pass when a name is absent, so an empty report would satisfy them all.
        // libsqlite3 is a library these runs do load, and finding it proves that there was a
        // report to search.
        ASSERT_NE(loaded.find("libsqlite3"), std::string::npos) << "the loader's report was read:\n" << loaded;
        // Names without version or suffix, searched as parts of the text, so an entry for
        // libglib-2.0.so.0 is caught by libglib.
        for (const char* unused : {"libSDL2", "libX11", "libpulse", "libsecret", "libglib", "libcurl"}) {
            EXPECT_EQ(loaded.find(unused), std::string::npos) << unused << " was loaded:\n" << loaded;
        }
    }
}

}  // namespace
