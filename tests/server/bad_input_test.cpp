// Bad requests get a 4xx with a short reason and change nothing in the database.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/server/server_harness.h"

namespace server::testing {
namespace {

using BadInputTest = ServerTest;

// Sends malformed, oversized and misdirected requests to a running server and checks the refusals,
// then checks that unusual but valid text is accepted. Each entry of the table holds one request,
// the status it must get and the reason, which labels a failure. Row counts of five tables are
// taken before the first request and after the last, so the whole table must leave them equal. The
// two later tests cover the accepting side: quotes and SQL words kept as plain text, and a name
// limit that counts characters.
struct BadCase {
    const char* method;
    const char* path;
    std::string body;
    // Used by the POST cases alone; the GET and DELETE calls pass neither this nor the body.
    const char* contentType;
    int status;
    const char* why;
};

TEST_F(BadInputTest, RefusedRequestsChangeNothing) {
    // A real rider is needed so that each request with this id fails for its stated reason and not
    // because the player is unknown.
    const auto [userId, token] = registerRider("budi%40example.com", "Budi");
    const std::string id = std::to_string(userId);
    const char* form = "application/x-www-form-urlencoded";
    // Most entries are a valid form with one thing wrong, so the status points to that one rule.
    // Lengths sit just past the limit: 250 letters plus "@b.cd" make an address of 255 characters.
    // Escapes are decoded before the checks: "1+OR+1%3D1" arrives as "1 OR 1=1", and "%0199" is
    // the control character 1 followed by "99".
    const std::vector<BadCase> cases = {
        {"POST", "/players/history", "user_id=" + id + "&event=race", form, 400, "missing field"},
        {"POST", "/players/history", "user_id=" + id + "&user_id=" + id + "&event=race&data=win", form, 400,
         "repeated field"},
        {"POST", "/players/history", "user_id=" + id + "&event=race&data=" + std::string(65, 'w'), form, 400,
         "data of 65 characters"},
        {"POST", "/players/history", "user_id=" + id + "&event=" + std::string(65, 'e') + "&data=win", form, 400,
         "event of 65 characters"},
        {"POST", "/players/history", "user_id=" + id + "&event=race&data=%FF%FE", form, 400, "invalid UTF-8"},
        {"POST", "/players/history", "user_id=" + id + "&event=race&data=%C0%AF", form, 400, "overlong UTF-8"},
        {"POST", "/players/history", "user_id=" + id + "&event=race&data=%ZZ", form, 400, "bad percent escape"},
        {"POST", "/players/history", "user_id=" + id + "&event=race&data=a%0Ab", form, 400, "control character"},
        {"POST", "/players/history", "user_id=1+OR+1%3D1&event=race&data=win", form, 400, "SQL in an integer field"},
        {"POST", "/players/history", "user_id=" + id + "%3B+DROP+TABLE+history&event=race&data=win", form, 400,
         "SQL after an integer"},
        {"POST", "/players/history", "user_id=99999999999&event=race&data=win", form, 400, "user id out of range"},
        {"POST", "/players/history", "user_id=0&event=race&data=win", form, 400, "user id 0"},
        {"POST", "/players/history", "user_id=" + id + "&event=race&data=win", "application/json", 415,
         "not a form"},
        {"POST", "/players/history", "user_id=" + id + "&event=race&data=" + std::string(17 * 1024, 'x'), form, 413,
         "body above 16 KiB"},
        {"GET", "/players/history", "", form, 405, "wrong method"},
        {"POST", "/players/historyx", "user_id=" + id + "&event=race&data=win", form, 404, "unknown path"},
        {"POST", "/players/buymotor", "indexmotor=4&user_id=" + id, form, 400, "motor index past the catalogue"},
        {"POST", "/players/buymotor", "indexmotor=-1&user_id=" + id, form, 400, "negative motor index"},
        {"POST", "/players/signup", "email=x%40y.z&password=rahasia99&name=" + std::string(33, 'n'), form, 400,
         "name of 33 characters"},
        {"POST", "/players/signup", "email=" + std::string(250, 'a') + "%40b.cd&password=rahasia99&name=N", form, 400,
         "e-mail of 255 characters"},
        {"POST", "/players/signup", "email=no-at-sign&password=rahasia99&name=N", form, 400, "not an address"},
        {"POST", "/players/signup", "email=a%40b.c&password=short&name=N", form, 400, "password too short"},
        {"POST", "/players/signup", "email=a%40b.c&password=rahasia99&name=", form, 400, "empty name"},
        {"POST", "/players/pasangtaruhan",
         "user_id=" + id + "&taruhan=1000000001&roomname=r&player1=0&player2=0", form, 400, "stake out of range"},
        {"POST", "/players/pasangtaruhan", "user_id=" + id + "&taruhan=5001&roomname=r&player1=0&player2=0", form, 400,
         "stake above the duel's largest (5000)"},
        {"POST", "/players/history", "user_id=" + id + "&event=race&data=win", "application/x-www-form-urlencoded-evil",
         415, "a longer type that starts with the form's"},
        {"POST", "/players/history", "user_id=" + id + "&event=race&data=win", "application/x-www-form-urlencodedx; charset=utf-8",
         415, "a longer type before parameters"},
        {"POST", "/players/history", "user_id=" + id + "&event=race&data=win", "", 415, "no content type"},
        {"POST", "/players/login", "email=budi%40example.com&password=rahasia%0199", form, 400,
         "control character in a login password"},
        {"POST", "/players/signup", "email=c%40d.e&password=rahasia%7F99&name=N", form, 400,
         "DEL in a new password"},
        {"POST", "/players/maingila", "user_id=" + id + "&roomname=" + std::string(65, 'r'), form, 400,
         "room of 65 characters"},
        {"DELETE", "/players/", "", form, 405, "delete on the rankings"},
    };
    const auto before = std::vector<std::int64_t>{count("accounts"), count("history"), count("owned_motors"),
                                                  count("duel_seats"), count("sessions")};
    for (const auto& c : cases) {
        // A new client for each case keeps the connection state left by one refusal from affecting
        // the next request.
        auto client = server_->client();
        // The method is wrapped in a std::string because comparing two char pointers would compare
        // addresses, not text. Any method other than GET and DELETE is sent as a POST.
        httplib::Result answer = std::string(c.method) == "GET"      ? client.Get(c.path)
                                 : std::string(c.method) == "DELETE" ? client.Delete(c.path)
                                                                     : client.Post(c.path, c.body, c.contentType);
        ASSERT_TRUE(answer) << c.why;
        EXPECT_EQ(answer->status, c.status) << c.why << ": " << answer->body;
        // The 413 answer is checked by its status alone; its body need not be JSON.
        if (c.status != 413) {
            // With exceptions off, a body that is not JSON gives a discarded value, so is_object()
            // is false and the body is printed. The default of true makes a reply without
            // "success" fail too.
            const auto reply = nlohmann::json::parse(answer->body, nullptr, false);
            EXPECT_TRUE(reply.is_object() && reply.value("success", true) == false) << c.why << ": " << answer->body;
        }
    }
    const auto after = std::vector<std::int64_t>{count("accounts"), count("history"), count("owned_motors"),
                                                 count("duel_seats"), count("sessions")};
    EXPECT_EQ(before, after);
}

TEST_F(BadInputTest, SqlMetacharactersInTextAreStoredAsText) {
    const std::string name = "x'); DROP TABLE accounts;--";
    // The second argument is the form-encoded spelling of the name above: %27 is a quote, %29 a
    // bracket, %3B a semicolon and + a space.
    const auto [userId, token] = registerRider("o%27brien%40example.com", "x%27%29%3B+DROP+TABLE+accounts%3B--");
    // The data decodes to ' OR '1'='1, which is neither "win" nor "lost", so the race history
    // below shows it unchanged after the name.
    auto answer = post("/players/history", "user_id=" + std::to_string(userId) + "&event=race&data=%27+OR+%271%27%3D%271");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    // Counting also proves that the table still exists after its name was sent inside a DROP
    // statement.
    EXPECT_EQ(count("accounts"), 1);
    EXPECT_EQ(count("history"), 1);
    // The capitals differ from the registered address on purpose: the quote must not disturb the
    // match that ignores letter case.
    auto login = post("/players/login", "email=O%27Brien%40example.com&password=rahasia99");
    ASSERT_TRUE(login);
    EXPECT_EQ(nlohmann::json::parse(login->body)["name"], name);
    EXPECT_EQ(nlohmann::json::parse(get("/players/gethistoryrace")->body)["result"], name + " ' OR '1'='1");
}

TEST_F(BadInputTest, MultibyteNamesCountCharactersNotBytes) {
    // 32 characters of two bytes each fit; 33 do not.
    std::string fits, tooLong;
    // Each pass adds one character, the two UTF-8 bytes C3 A9. The accepted name is therefore 32
    // characters but 64 bytes, and the refused one 33 characters and 66 bytes.
    for (int i = 0; i < 32; ++i) fits += "%C3%A9";
    tooLong = fits + "%C3%A9";
    auto ok = post("/players/signup", "email=e1%40x.io&password=rahasia99&name=" + fits);
    // A different address from the accepted sign-up, so the refusal cannot come from a duplicate
    // account.
    auto refused = post("/players/signup", "email=e2%40x.io&password=rahasia99&name=" + tooLong);
    ASSERT_TRUE(ok && refused);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(refused->status, 400);
}

}  // namespace
}  // namespace server::testing
