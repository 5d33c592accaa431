// The log's sinks and its redactor: a secret never reaches a sink, whatever the line's shape.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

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

}  // namespace
}  // namespace engine
