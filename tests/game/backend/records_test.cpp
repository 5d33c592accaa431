// The answer records read leniently, and where the base URL comes from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/backend/env.h"
#include "game/backend/records.h"

namespace game {
namespace {

TEST(RecordsTest, AbsentWrongTypedAndExtraKeysReadAsDefaults) {
    // A value of the wrong type is not converted: the string "true" does not become true, and a
    // lone "a" does not become a list of one. Inside a list a bad member costs only itself, so
    // ["a",3,null,"b"] keeps its two strings in order.
    struct Case {
        const char* json;
        bool success;
        std::vector<std::string> data;
    } responses[] = {
        {R"({"success":true,"data":["a","b"]})", true, {"a", "b"}},
        {R"({"success":"true","data":"a"})", false, {}},          // wrong types read as absent
        {R"({"data":["a",3,null,"b"],"extra":{"x":1}})", false, {"a", "b"}},  // members of the wrong type skipped
        {R"({})", false, {}},
    };
    for (const auto& c : responses) {
        const auto record = Response::fromJson(c.json);
        EXPECT_EQ(record.success, c.success) << c.json;
        EXPECT_EQ(record.data, c.data) << c.json;
    }

    EXPECT_EQ(PesanDeveloper::fromJson(R"({"info":true,"id":7,"text":"Halo"})").text, "Halo");
    // One bad field must not stand in for another, so the same text is checked for both: the
    // number 1 is not taken as true, nor the string "7" as 7.
    EXPECT_EQ(PesanDeveloper::fromJson(R"({"info":1,"id":"7"})").info, false);
    EXPECT_EQ(PesanDeveloper::fromJson(R"({"info":1,"id":"7"})").id, 0);
    EXPECT_EQ(PesanDeveloper::fromJson(R"({"id":7.5})").id, 0);          // not an integer
    // What counts is the value and not how it is written: 7.0 is whole and reads as 7, while 7.5
    // above is neither rounded nor cut.
    EXPECT_EQ(PesanDeveloper::fromJson(R"({"id":7.0})").id, 7);
    EXPECT_EQ(PesanDeveloper::fromJson(R"({"id":4294967296})").id, 0);  // past int
    // `data` is a string in this record, where Response has a list of strings under the same key.
    EXPECT_EQ(ResponseBuyMotor::fromJson(R"({"success":true,"data":"ok"})").data, "ok");
    EXPECT_EQ(JokiResponse::fromJson(R"({"result":"1. Budi"})").result, "1. Budi");
    EXPECT_EQ(JokiResponse::fromJson(R"({"result":["x"]})").result, "");
    const auto opponent = Carilawanresponse::fromJson(R"({"user_id":20,"room":"arena","more":true})");
    EXPECT_EQ(opponent.user_id, 20);
    EXPECT_EQ(opponent.room, "arena");
}

// tryParse reports failure where fromJson would hand back a record. Valid JSON is not enough: null
// and [1,2] parse, but are no objects.
TEST(RecordsTest, TextThatIsNotAJsonObjectIsUnreadable) {
    for (const char* text : {"", "null", "[1,2]", "1.2.7", "{\"success\":tru", "<html>500</html>"}) {
        EXPECT_FALSE(Response::tryParse(text)) << text;
        EXPECT_FALSE(Carilawanresponse::tryParse(text)) << text;
        EXPECT_FALSE(PesanDeveloper::tryParse(text)) << text;
    }
}

// Env's state and the environment variable both belong to the process, so they are cleared before
// and after each test; otherwise the order of tests could change their results.
class EnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        Env::reset();
        unsetenv("GASPOL_SERVER");
        settings_ = std::filesystem::temp_directory_path() / ("gaspol_settings_" + std::to_string(::getpid()) + ".json");
        // Writing the file does not put it to use: a test that wants it must name it with
        // useSettingsFile.
        std::ofstream(settings_) << R"({"server_url": "https://game.example.org:3000/"})";
    }
    void TearDown() override {
        Env::reset();
        unsetenv("GASPOL_SERVER");
        std::filesystem::remove(settings_);
    }
    std::filesystem::path settings_;
};

TEST_F(EnvTest, OverrideBeatsEnvironmentBeatsSettingsBeatsDefault) {
    EXPECT_EQ(Env::base_url(), "http://127.0.0.1:3000");

    Env::reset();
    Env::useSettingsFile(settings_.string());
    EXPECT_EQ(Env::base_url(), "https://game.example.org:3000");  // trailing slash dropped

    // After the reset the settings file is named again, so that the variable set next has a lower
    // source to beat and does not win by default.
    Env::reset();
    Env::useSettingsFile(settings_.string());
    setenv("GASPOL_SERVER", "http://10.0.0.5:3000", 1);
    EXPECT_EQ(Env::base_url(), "http://10.0.0.5:3000");

    // No reset comes before this one: the file and the variable are both still in place, and the
    // override has to beat them together.
    EXPECT_TRUE(Env::setBaseUrl("http://localhost:4000"));
    EXPECT_EQ(Env::base_url(), "http://localhost:4000");
}

TEST_F(EnvTest, AddressesThatAreNotHttpAreIgnored) {
    for (const char* bad : {"ftp://x", "file:///etc/passwd", "http://", "localhost:3000", "http://a b", "http://x\n"}) {
        EXPECT_FALSE(Env::normalise(bad)) << bad;
        EXPECT_FALSE(Env::setBaseUrl(bad)) << bad;
    }
    // A set but unusable variable counts as unset. No settings file was named in this test, so the
    // built-in default is next in line.
    setenv("GASPOL_SERVER", "gopher://x", 1);
    EXPECT_EQ(Env::base_url(), "http://127.0.0.1:3000");
}

}  // namespace
}  // namespace game
