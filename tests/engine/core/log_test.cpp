// The log's sinks, its redactor, its repeat collapse and the file's rotation: a secret never
// reaches a sink, whatever the line's shape; lines logged frame after frame are written once and
// counted; the file stays bounded without losing the lines it keeps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/file_test_support.h"

namespace engine {
namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::instance().clearSecrets();
        Log::instance().startCapture();
    }
    void TearDown() override {
        Log::instance().stopCapture();
        Log::instance().clearSecrets();
        Log::instance().closeFile();
        Log::instance().setClock({});
    }
};

TEST_F(LogTest, FieldsNamedLikeSecretsAreBlankedInJsonAndForms) {
    struct Case {
        const char* why;
        const char* line;
        const char* expected;
    };
    const Case cases[] = {
        {"a JSON text value", R"(Received: {"user_id":3,"password":"hunter22","name":"Adi"})",
         R"(Received: {"user_id":3,"password":"***","name":"Adi"})"},
        {"JSON with spaces", R"({"token" : "abc.def"})", R"({"token" : "***"})"},
        {"an escaped quote inside the value", R"({"password":"a\"b","x":1})", R"({"password":"***","x":1})"},
        {"a bare JSON value", R"({"session":12345,"x":1})", R"({"session":***,"x":1})"},
        {"null stays null", R"({"token":null})", R"({"token":null})"},
        {"a form body", "email=a%40b.c&password=s3cret&name=Adi", "email=a%40b.c&password=***&name=Adi"},
        {"a form's last field", "user_id=3&token=tok-1", "user_id=3&token=***"},
        {"a longer field name is not a secret", R"({"passwordHint":"blue"})", R"({"passwordHint":"blue"})"},
        {"a word in prose is left alone", "password changed", "password changed"},
    };
    for (const Case& c : cases) EXPECT_EQ(Log::instance().redact(c.line), c.expected) << c.why;
}

TEST_F(LogTest, RegisteredSecretsNeverReachAnySink) {
    test::TempFolder folder;
    const std::string file = folder.file("gaspol.log");
    ASSERT_TRUE(Log::instance().openFile(file));
    Log::instance().addSecret("kuda-lumping-77");
    Log::instance().addSecret("kuda");  // shorter secrets inside longer ones still blank whole
    logInfo("login with kuda-lumping-77 ok");
    logError("twice: kuda-lumping-77/kuda-lumping-77");
    Log::instance().closeFile();

    for (const auto& line : Log::instance().captured()) {
        EXPECT_EQ(line.text.find("kuda"), std::string::npos) << line.text;
    }
    EXPECT_TRUE(Log::instance().capturedContains("login with *** ok"));
    EXPECT_FALSE(test::fileContains(file, "kuda"));
    EXPECT_TRUE(test::fileContains(file, "[error] twice: ***/***"));
}

TEST_F(LogTest, TinyValuesAreNotTreatedAsSecrets) {
    Log::instance().addSecret("ab");  // would blank every "ab" in every line
    logInfo("tab stab");
    EXPECT_TRUE(Log::instance().capturedContains("tab stab"));
}

TEST_F(LogTest, TheCaptureKeepsLevelsAndOrder) {
    logDebug("one");
    logWarning("two ", 2);
    logError("three");
    const auto lines = Log::instance().captured();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Debug);
    EXPECT_EQ(lines[1].text, "two 2");
    EXPECT_EQ(lines[2].level, LogLevel::Error);
}

LogLevel levelFromLetter(char letter) {
    switch (letter) {
        case 'd': return LogLevel::Debug;
        case 'w': return LogLevel::Warning;
        case 'e': return LogLevel::Error;
        default: return LogLevel::Info;
    }
}

// The captured lines as "<level letter> <text>", the shape the table below writes them in.
std::vector<std::string> capturedShort() {
    std::vector<std::string> lines;
    for (const LogLine& line : Log::instance().captured()) {
        lines.push_back(std::string(1, logLevelName(line.level)[0]) + " " + line.text);
    }
    return lines;
}

TEST_F(LogTest, RepeatedLinesAndCyclesAreWrittenOnceThenCounted) {
    struct Case {
        const char* why;
        std::vector<std::string> logged;  // "<level letter> <text>", or "@<seconds>" to set the clock
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {"identical lines: the first, then the count of the copies",
         {"i A", "i A", "i A", "i A", "i A", "i B"},
         {"i A", "i (repeated 4 times)", "i B"}},
        {"a 3-line cycle, as a race's per-frame lines come: counted in whole cycles",
         {"i A", "i B", "i C", "i A", "i B", "i C", "i A", "i B", "i C", "i A", "i B", "i C", "i D"},
         {"i A", "i B", "i C", "i (repeated 3 times)", "i D"}},
        {"a cycle broken inside a copy: the count, then the unfinished copy's lines as they came",
         {"i A", "i B", "i C", "i A", "i B", "i C", "i A", "i B", "i X"},
         {"i A", "i B", "i C", "i (repeated 1 times)", "i A", "i B", "i X"}},
        {"an echo that never makes a whole copy is written as it came, with no count",
         {"i A", "i B", "i A", "i X"},
         {"i A", "i B", "i A", "i X"}},
        {"a run past 10 s writes its count and goes on counting afresh",
         {"@0", "i A", "@1", "i A", "@2", "i A", "@11.5", "i A", "@12", "i A", "i B"},
         {"i A", "i (repeated 3 times)", "i (repeated 1 times)", "i B"}},
        {"the 10 s count of a cycle comes at the end of a whole copy",
         {"@0", "i A", "i B", "@5", "i A", "i B", "@16", "i A", "@17", "i B", "i A", "i X"},
         {"i A", "i B", "i (repeated 2 times)", "i A", "i X"}},
        {"the same text at another level is another line, and breaks a run",
         {"i A", "w A", "w A", "i A"},
         {"i A", "w A", "w (repeated 1 times)", "i A"}},
        {"the count takes the cycle's highest level, so it shows wherever the cycle did",
         {"d A", "i B", "d A", "i B", "i X"},
         {"d A", "i B", "i (repeated 1 times)", "i X"}},
        {"the longest cycle, 8 lines, collapses",
         {"i 1", "i 2", "i 3", "i 4", "i 5", "i 6", "i 7", "i 8", "i 1", "i 2", "i 3", "i 4", "i 5", "i 6", "i 7",
          "i 8", "i X"},
         {"i 1", "i 2", "i 3", "i 4", "i 5", "i 6", "i 7", "i 8", "i (repeated 1 times)", "i X"}},
        {"a 9-line cycle is longer than the log looks back: every line is written",
         {"i 1", "i 2", "i 3", "i 4", "i 5", "i 6", "i 7", "i 8", "i 9", "i 1", "i 2"},
         {"i 1", "i 2", "i 3", "i 4", "i 5", "i 6", "i 7", "i 8", "i 9", "i 1", "i 2"}},
        {"lines that differ only in a secret are the same once redacted, and stay redacted",
         {R"(i sent {"token":"a1b2"})", R"(i sent {"token":"c3d4"})", R"(i sent {"token":"e5f6"})"},
         {R"(i sent {"token":"***"})", "i (repeated 2 times)"}},
    };
    for (const Case& c : cases) {
        double clock = 0.0;
        Log::instance().setClock([&clock] { return clock; });
        Log::instance().startCapture();
        for (const std::string& entry : c.logged) {
            if (entry[0] == '@') {
                clock = std::stod(entry.substr(1));
            } else {
                Log::instance().write(levelFromLetter(entry[0]), entry.substr(2));
            }
        }
        EXPECT_EQ(capturedShort(), c.written) << c.why;
    }
}

TEST_F(LogTest, APendingCountReachesEverySinkWhenItCloses) {
    test::TempFolder folder;
    const std::string file = folder.file("gaspol.log");
    ASSERT_TRUE(Log::instance().openFile(file));
    logInfo("tick");
    logInfo("tick");
    logInfo("tick");
    Log::instance().stopCapture();  // the capture ends: its count comes in now or never
    Log::instance().closeFile();
    EXPECT_TRUE(Log::instance().capturedContains("(repeated 2 times)"));
    EXPECT_TRUE(test::fileContains(file, "[info] (repeated 2 times)"));
}

// The game does not close its log: the count of a run still pending when the process ends
// must reach the file all the same.
TEST(LogAtExitDeathTest, APendingCountIsWrittenWhenTheProcessExits) {
    test::TempFolder folder;
    const std::string file = folder.file("gaspol.log");
    EXPECT_EXIT(
        {
            Log::instance().openFile(file);
            logInfo("tick");
            logInfo("tick");
            logInfo("tick");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(test::fileContains(file, "[info] tick\n"));
    EXPECT_TRUE(test::fileContains(file, "[info] (repeated 2 times)\n"));
}

TEST_F(LogTest, ANewCaptureSeesItsFirstLineEvenWhenItRepeatsTheLastOne) {
    logInfo("scene loaded");
    Log::instance().startCapture();
    logInfo("scene loaded");
    EXPECT_TRUE(Log::instance().capturedContains("scene loaded"));
}

// Lines "line 00" .. of the same length, so the sizes below are easy to reason about.
std::string numberedLine(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "line %02d", number);
    return text;
}

// The numbers of the "line NN" lines of a file, in order.
std::vector<int> lineNumbers(const std::string& path) {
    std::vector<int> numbers;
    std::istringstream in(test::readFile(path));
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find("] line ");
        if (at != std::string::npos) numbers.push_back(std::stoi(line.substr(at + 7)));
    }
    return numbers;
}

TEST_F(LogTest, TheFileRotatesKeepingThreeOldFilesAndLosingNothingTheyHold) {
    test::TempFolder folder;
    const std::string file = folder.file("gaspol.log");
    // Each file line is 36 bytes ("2026-01-01T00:00:00Z [info] line 00\n"): 8 fit in 300 bytes.
    // The live file starts with 290 bytes of an earlier run, so the first line already rotates.
    test::writeFile(file, std::string(289, 'x') + "\n");
    const LogFileSettings small{300, 3};
    ASSERT_TRUE(Log::instance().openFile(file, small));
    // Rotations before lines 0, 8, 16 and 24: the fourth drops the earlier run's file.
    for (int i = 0; i < 32; ++i) logInfo(numberedLine(i));
    Log::instance().closeFile();

    for (const char* kept : {".1", ".2", ".3"}) {
        ASSERT_TRUE(std::filesystem::exists(file + kept)) << kept;
        EXPECT_LE(std::filesystem::file_size(file + kept), small.maxBytes) << kept;
    }
    EXPECT_FALSE(std::filesystem::exists(file + ".4")) << "a fourth old file is deleted";
    EXPECT_FALSE(test::fileContains(file + ".3", "xxx")) << "the earlier run's file was the oldest, and dropped";

    // Oldest to newest, the kept files hold an unbroken run of lines ending with the last one.
    std::vector<int> kept;
    for (const std::string& path : {file + ".3", file + ".2", file + ".1", file}) {
        const std::vector<int> numbers = lineNumbers(path);
        kept.insert(kept.end(), numbers.begin(), numbers.end());
    }
    ASSERT_FALSE(lineNumbers(file).empty());
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back(), 31);
    for (std::size_t i = 1; i < kept.size(); ++i) EXPECT_EQ(kept[i], kept[i - 1] + 1) << "a line lost at " << i;
    EXPECT_GT(kept.size(), 3u * 8u) << "the old files are full ones";
}

TEST_F(LogTest, AFileThatCannotRotateKeepsEveryLineAndSaysSoOnce) {
    test::TempFolder folder;
    const std::string file = folder.file("gaspol.log");
    // Directories with something in them stand where the old files would go: no rename can
    // move onto them.
    for (const char* kept : {".1", ".2", ".3"}) {
        std::filesystem::create_directory(file + kept);
        test::writeFile(file + kept + "/keep", "x");
    }
    ASSERT_TRUE(Log::instance().openFile(file, LogFileSettings{100, 3}));
    for (int i = 0; i < 20; ++i) logInfo(numberedLine(i));
    Log::instance().closeFile();

    std::vector<int> expected(20);
    for (int i = 0; i < 20; ++i) expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(lineNumbers(file), expected);
    int warnings = 0;
    for (const LogLine& line : Log::instance().captured()) {
        if (line.text.find("could not be rotated") != std::string::npos) {
            ++warnings;
            EXPECT_EQ(line.level, LogLevel::Warning);
        }
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(test::fileContains(file, "could not be rotated"));
}

}  // namespace
}  // namespace engine
