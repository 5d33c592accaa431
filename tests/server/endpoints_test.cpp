// Every endpoint of the game server against the real server on loopback: the answers the
// game reads, and what each call leaves in the database.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/server/server_harness.h"
#include "tests/support/game_services_key.h"

namespace server::testing {
namespace {

using Json = nlohmann::json;

// Posts forms to a running server, reads the JSON replies through this helper and then checks the
// database by row counts or direct queries. Account tests use a fixture that gives the server a
// game-services key; shop, ranking, message and duel tests use the plain one. Replies feed later
// requests, as ids, tokens and room names from one call go into the next. A call with no answer is
// recorded as a failure and gives a null value, while a body that is not JSON throws. The last
// test checks the key verifier with no server at all.
Json bodyOf(const httplib::Result& result) {
    EXPECT_TRUE(result) << "no answer";
    return result ? Json::parse(result->body) : Json();
}

// With game-services sign-ins checked against a key of the test's own.
class AccountsTest : public ServerTest {
protected:
    // Extends the base settings instead of replacing them. It reads key_, so it must run after the
    // fixture is constructed; called from the base constructor, this override would not be
    // reached.
    ServerConfig configure() override {
        ServerConfig config = ServerTest::configure();
        config.gameServicesKeyFile = key_.path;
        return config;
    }
    // A game-services sign-in form for `email`, with the platform's proof as the password.
    std::string signInForm(const std::string& email, const std::string& name = "Sari") const {
        // The address goes in twice because the server refuses a form whose "email" and
        // "googleplay" differ. The name is inserted as given, so it must already be form-encoded.
        return "email=" + encoded(email) + "&password=" + key_.proof(email) + "&name=" + name +
               "&googleplay=" + encoded(email);
    }
    // Escapes the first '@' and nothing else, so it suits plain addresses only. Without an '@',
    // find returns npos and replace throws std::out_of_range. The parameter is a copy, so the
    // caller's string stays as it was.
    static std::string encoded(std::string email) { return email.replace(email.find('@'), 1, "%40"); }

    // Shared by both sides: the server reads the key from this path, and the tests make their
    // proofs with the same key.
    test_support::GameServicesKey key_;
};

TEST_F(AccountsTest, SignupLoginAndTokenCheckRoundTrip) {
    auto signup = post("/players/signup", "email=Rider%40Example.com&password=rahasia99&name=Budi+Santoso");
    ASSERT_TRUE(signup);
    EXPECT_EQ(signup->status, 200);
    EXPECT_EQ(bodyOf(signup)["success"], true);

    // The address is one account whatever its letter case.
    auto again = post("/players/signup", "email=rider%40example.COM&password=other999&name=Budi");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 409);
    EXPECT_EQ(count("accounts"), 1);

    // Written in a third mix of letter case, so login must fold the address just as sign-up does.
    auto login = bodyOf(post("/players/login", "email=rider%40example.com&password=rahasia99"));
    // The first account is id 2: the game keeps id 1 for a player the server does not know.
    EXPECT_EQ(login["user_id"].get<int>(), 2);
    EXPECT_EQ(login["name"], "Budi Santoso");
    // A new account starts as an offline newcomer does: 1500 coins and motorcycle 0.
    EXPECT_EQ(login["score"], 1500);
    // "item" is a string that itself holds JSON, so it needs a second parse to reach the motor
    // list.
    EXPECT_EQ(Json::parse(login["item"].get<std::string>())["motor"], Json::array({0}));
    const std::string token = login["token"];
    EXPECT_EQ(token.size(), 64u);

    // The token alone identifies the player here; no id or address is sent.
    auto play = bodyOf(post("/play", "token=" + token));
    EXPECT_EQ(play["user_id"], login["user_id"]);
    EXPECT_EQ(play["name"], "Budi Santoso");
}

TEST_F(AccountsTest, RefusedLoginsAnswerUserIdZero) {
    // The account must exist first: otherwise the wrong-password case would only repeat the
    // unknown-address one, and the game-services case would create a new account.
    registerRider("budi%40example.com", "Budi");
    struct Case {
        const char* path;
        std::string body;
        const char* why;
    } cases[] = {
        {"/players/login", "email=budi%40example.com&password=wrongpass", "wrong password"},
        {"/players/login", "email=nobody%40example.com&password=rahasia99", "unknown address"},
        {"/play", "token=00ff", "unknown token"},
        {"/players/logingoogleplay", signInForm("budi@example.com", "B"),
         "a proven game-services sign-in on an address registered with a password"},
    };
    for (const auto& c : cases) {
        auto answer = post(c.path, c.body);
        ASSERT_TRUE(answer) << c.why;
        EXPECT_EQ(answer->status, 200) << c.why;
        // A refused login still has HTTP status 200, so callers have to look at the user id: 0
        // means that nobody is logged in.
        EXPECT_EQ(Json::parse(answer->body)["user_id"], 0) << c.why;
        EXPECT_FALSE(Json::parse(answer->body).contains("token")) << c.why;
    }
}

TEST_F(AccountsTest, CredentialsAreStoredOnlyAsHashes) {
    const auto [userId, token] = registerRider("budi%40example.com", "Budi");
    auto connection = server_->pool().acquire();
    // The at() calls throw if the query finds no row, which fails the test instead of reading past
    // the end.
    const auto hash = *connection->run("SELECT password_hash FROM accounts WHERE id = $1", {userId}).rows.at(0).at(0);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_EQ(hash.find("rahasia99"), std::string::npos);
    const auto sessions = connection->run("SELECT token_hash FROM sessions").rows;
    // Registering leaves one session behind. The check must stop the test on failure, as the next
    // lines index the first row.
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_NE(*sessions[0][0], token);
    // Hashing the same token again gives the stored value, so a session can be found from a token
    // without the token being stored.
    EXPECT_EQ(*sessions[0][0], tokenHash(token));
}

TEST_F(AccountsTest, GooglePlayCreatesTheAccountOnceThenLogsIn) {
    const std::string form = signInForm("gp@example.com");
    auto first = bodyOf(post("/players/logingoogleplay", form));
    // The same form serves as sign-up and login: the second post finds the account and keeps its
    // id, but gets a token of its own.
    auto second = bodyOf(post("/players/logingoogleplay", form));
    EXPECT_GT(first["user_id"].get<int>(), 0);
    EXPECT_EQ(first["user_id"], second["user_id"]);
    EXPECT_NE(first["token"], second["token"]);
    EXPECT_EQ(count("accounts"), 1);

    // The proof is valid for the "email" address, so only the different "googleplay" address can
    // cause the refusal. It counts as a bad form (400), not as a failed proof (401).
    auto mismatch = post("/players/logingoogleplay", "email=gp%40example.com&password=" + key_.proof("gp@example.com") +
                                                         "&name=Sari&googleplay=other%40example.com");
    ASSERT_TRUE(mismatch);
    EXPECT_EQ(mismatch->status, 400);
}

TEST_F(AccountsTest, AGameServicesSignInNeedsItsProof) {
    const std::string proof = key_.proof("gp@example.com");
    // The address is the same in each case and only the password varies. The changed digit is
    // picked to differ from the real one: a leading '0' becomes '1', anything else becomes '0'.
    // The half proof shows that a matching beginning is not enough.
    struct Case {
        std::string password;
        const char* why;
    } cases[] = {
        {"g-player-77", "the player id, which anyone can learn"},
        {key_.proof("other@example.com"), "another player's proof"},
        {std::string(proof).replace(0, 1, proof[0] == '0' ? "1" : "0"), "a proof with one digit changed"},
        {proof.substr(0, 32), "half a proof"},
    };
    for (const Case& c : cases) {
        auto answer = post("/players/logingoogleplay",
                           "email=gp%40example.com&password=" + c.password + "&name=Sari&googleplay=gp%40example.com");
        ASSERT_TRUE(answer) << c.why;
        EXPECT_EQ(answer->status, 401) << c.why;
        EXPECT_FALSE(Json::parse(answer->body).contains("token")) << c.why;
    }
    EXPECT_EQ(count("accounts"), 0) << "no account is made without the proof";

    // The proven account's password is the proof: the player id does not log in to it.
    ASSERT_GT(bodyOf(post("/players/logingoogleplay", signInForm("gp@example.com")))["user_id"].get<int>(), 0);
    EXPECT_EQ(bodyOf(post("/players/login", "email=gp%40example.com&password=g-player-77"))["user_id"], 0);
}

// A server with no key cannot check a game-services sign-in, so it takes none.
TEST_F(ServerTest, WithoutAVerifierGameServicesSignInsAreRefused) {
    // This key belongs to the test alone and is never given to the server, which runs with the
    // base settings.
    test_support::GameServicesKey key;
    auto answer = post("/players/logingoogleplay", "email=gp%40example.com&password=" + key.proof("gp@example.com") +
                                                       "&name=Sari&googleplay=gp%40example.com");
    ASSERT_TRUE(answer);
    // 403 tells a server that takes no such sign-ins apart from one that checked a proof and
    // rejected it with 401.
    EXPECT_EQ(answer->status, 403);
    EXPECT_EQ(Json::parse(answer->body)["error"], "game-services sign-in is not configured on this server");
    EXPECT_EQ(count("accounts"), 0);
}

TEST_F(ServerTest, BuyMotorAddsTheIndexOnce) {
    const auto [userId, token] = registerRider("budi%40example.com", "Budi");
    const std::string id = std::to_string(userId);
    // Buying the same motorcycle twice succeeds both times, so a repeated request does no harm;
    // the list read below holds index 2 once.
    for (int i = 0; i < 2; ++i) {
        auto bought = bodyOf(post("/players/buymotor", "indexmotor=2&user_id=" + id));
        EXPECT_EQ(bought["success"], true);
    }
    EXPECT_EQ(bodyOf(post("/players/buymotor", "indexmotor=3&user_id=" + id))["success"], true);
    auto login = bodyOf(post("/players/login", "email=budi%40example.com&password=rahasia99"));
    // The 0 comes from sign-up, not from a purchase.
    EXPECT_EQ(Json::parse(login["item"].get<std::string>())["motor"], Json::array({0, 2, 3}));

    // The index is valid, so the 404 is about the player; an index outside the catalogue gets 400
    // instead.
    auto unknown = post("/players/buymotor", "indexmotor=1&user_id=999");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    EXPECT_EQ(Json::parse(unknown->body)["success"], false);
}

TEST_F(ServerTest, HistoryFeedsRankingsLatestRacesAndRank) {
    const auto [budi, t1] = registerRider("budi%40example.com", "Budi");
    const auto [sari, t2] = registerRider("sari%40example.com", "Sari");
    const auto [joko, t3] = registerRider("joko%40example.com", "Joko");
    // The data must already be form-encoded, as in "beli+motor". A failed ASSERT_TRUE leaves only
    // this lambda, so the test goes on to the next report.
    auto report = [&](std::int64_t user, const char* event, const char* data) {
        auto answer = post("/players/history", "user_id=" + std::to_string(user) + "&event=" + event + "&data=" + data);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
    };
    // The order matters: the race history lists the newest first, so Budi's loss, the last race
    // reported, must come out on top.
    report(sari, "race", "win");
    report(sari, "race", "win");
    report(budi, "race", "win");
    report(budi, "race", "lost");
    report(joko, "item", "beli+motor");  // not a race: no win, not in the race history
    EXPECT_EQ(count("history"), 5);

    // A rider without a win is still listed, which puts Joko third with 0.
    EXPECT_EQ(bodyOf(get("/players/"))["result"], "1. Sari - 2 menang\n2. Budi - 1 menang\n3. Joko - 0 menang");
    EXPECT_EQ(bodyOf(get("/players/gethistoryrace"))["result"], "Budi kalah\nBudi menang\nSari menang\nSari menang");
    EXPECT_EQ(bodyOf(post("/players/myrank", "user_id=" + std::to_string(budi)))["result"],
              "Peringkat kamu: 2 (1 menang)");
    // An unknown player gets a text here, whereas reporting a result for the same id is refused
    // with 404 and adds no row.
    EXPECT_EQ(bodyOf(post("/players/myrank", "user_id=4242"))["result"], "Belum terdaftar");

    auto unknown = post("/players/history", "user_id=4242&event=race&data=win");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    EXPECT_EQ(count("history"), 5);
}

TEST_F(ServerTest, RankingsListAtMostTwentyRidersAndRaces) {
    // Two riders more than the lists hold, each with one win, so both answers have to be cut.
    for (int i = 0; i < 22; ++i) {
        const auto [id, token] = registerRider("r" + std::to_string(i) + "%40example.com", "R" + std::to_string(i));
        post("/players/history", "user_id=" + std::to_string(id) + "&event=race&data=win");
    }
    const std::string riders = bodyOf(get("/players/"))["result"];
    const std::string races = bodyOf(get("/players/gethistoryrace"))["result"];
    // Twenty lines joined by line breaks contain 19 of them, with none after the last line.
    EXPECT_EQ(std::count(riders.begin(), riders.end(), '\n'), 19);
    EXPECT_EQ(std::count(races.begin(), races.end(), '\n'), 19);
    EXPECT_EQ(races.substr(0, races.find('\n')), "R21 menang");  // newest first
}

TEST_F(ServerTest, InfoShowsTheDeveloperMessageUntilCleared) {
    EXPECT_EQ(bodyOf(get("/info")), (Json{{"info", false}, {"id", 0}, {"text", ""}}));
    // The message is set through the store directly, and the running server must show it on the
    // next request without a restart.
    server_->store().setDeveloperMessage(3, "Turnamen Sabtu malam!");
    EXPECT_EQ(bodyOf(get("/info")), (Json{{"info", true}, {"id", 3}, {"text", "Turnamen Sabtu malam!"}}));
    // The new message takes the place of the old one: one is shown at a time.
    server_->store().setDeveloperMessage(4, "Update 1.2.8");
    EXPECT_EQ(bodyOf(get("/info"))["id"], 4);
    server_->store().clearDeveloperMessage();
    EXPECT_EQ(bodyOf(get("/info"))["info"], false);
}

TEST_F(ServerTest, VersionIsPlainTextOfTheSetting) {
    auto answer = get("/version?mine=1.2.7");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "1.2.7");
    // Only the start is compared, so a charset may follow the type.
    EXPECT_EQ(answer->get_header_value("Content-Type").rfind("text/plain", 0), 0u);
    auto health = get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(health->body, "ok");
}

// The pairing seats two riders in one room, lower id as player 1, and the poll shows each
// the other's name, stake and the room's start.
TEST_F(ServerTest, DuelPairingPutsTwoRidersInOneRoom) {
    // The riders register in this order so that their ids rise: p1 is below p2, and p2 below p3.
    // The player 1 checks depend on it.
    const auto [p1, t1] = registerRider("p1%40example.com", "Satu");
    const auto [p2, t2] = registerRider("p2%40example.com", "Dua");
    const auto [p3, t3] = registerRider("p3%40example.com", "Tiga");
    const std::string a = std::to_string(p1), b = std::to_string(p2), c = std::to_string(p3);
    // The higher id asks first on purpose. It is player 1 while alone, and must move to player 2
    // when the lower id joins.
    const Json second = bodyOf(post("/players/maingilapair", "user_id=" + b));
    EXPECT_EQ(second["player1"], p2) << "alone in a new room";
    EXPECT_EQ(second["player2"], 0);
    EXPECT_EQ(bodyOf(post("/players/maingilapair", "user_id=" + b))["room"], second["room"]) << "asking again keeps the seat";
    const Json first = bodyOf(post("/players/maingilapair", "user_id=" + a));
    EXPECT_EQ(first["room"], second["room"]) << "joins the rider waiting";
    EXPECT_EQ(first["player1"], p1) << "the lower id is player 1";
    EXPECT_EQ(first["player1name"], "Satu");
    EXPECT_EQ(first["player2"], p2);
    EXPECT_EQ(first["player2name"], "Dua");
    const Json third = bodyOf(post("/players/maingilapair", "user_id=" + c));
    EXPECT_NE(third["room"], first["room"]) << "a full room takes nobody else";
    EXPECT_EQ(third["player2"], 0);
    auto unknown = post("/players/maingilapair", "user_id=4242");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);

    const std::string room = first["room"];
    // The ending shared by the stake and start requests. The seats must be named in the room's own
    // order, lower id first.
    const std::string seats = "&roomname=" + room + "&player1=" + a + "&player2=" + b;
    ASSERT_EQ(post("/players/pasangtaruhan", "user_id=" + b + "&taruhan=3000" + seats)->status, 200);
    // The poll describes the opponent: asked by player 1, it returns the id, name and stake of
    // player 2.
    const Json seen = bodyOf(post("/players/maingilacarilawan", "user_id=" + a + "&roomname=" + room));
    EXPECT_EQ(seen["user_id"], p2);
    EXPECT_EQ(seen["name"], "Dua");
    EXPECT_EQ(seen["taruhan"], 3000);
    EXPECT_EQ(seen["state"], "open");
    // Both riders have to stake the same amount before the start; unequal stakes would make it
    // answer 409.
    ASSERT_EQ(post("/players/pasangtaruhan", "user_id=" + a + "&taruhan=3000" + seats)->status, 200);
    ASSERT_EQ(post("/players/startmaingila", "user_id=" + a + "&taruhan=3000" + seats)->status, 200);
    // Asked by the rider who did not send the start, since polling is how the other side learns of
    // it.
    EXPECT_EQ(bodyOf(post("/players/maingilacarilawan", "user_id=" + b + "&roomname=" + room))["state"], "started");

    // A rider who leaves before anyone came frees the room for nobody to wait in.
    ASSERT_EQ(post("/players/leavemaingila", "user_id=" + c + "&taruhan=0&roomname=" + std::string(third["room"]) +
                                                 "&player1=" + c + "&player2=0")
                  ->status,
              200);
    // With its only rider gone the room no longer exists, and the poll answers with a state
    // instead of an error.
    EXPECT_EQ(bodyOf(post("/players/maingilacarilawan", "user_id=" + c + "&roomname=" + std::string(third["room"])))["state"],
              "gone");
    const Json again = bodyOf(post("/players/maingilapair", "user_id=" + c));
    EXPECT_NE(again["room"], third["room"]);
    EXPECT_EQ(again["player2"], 0) << "no one waits in a left room";
}

TEST_F(ServerTest, DuelRoomSeatsStakesStartAndLeave) {
    const auto [p1, t1] = registerRider("p1%40example.com", "Satu");
    const auto [p2, t2] = registerRider("p2%40example.com", "Dua");
    const auto [p3, t3] = registerRider("p3%40example.com", "Tiga");
    const std::string a = std::to_string(p1), b = std::to_string(p2), c = std::to_string(p3);
    // Gives -1 when there is no answer, so a lost connection shows up as a wrong status instead of
    // a null dereference.
    auto status = [&](const std::string& path, const std::string& body) {
        auto answer = post(path, body);
        return answer ? answer->status : -1;
    };
    EXPECT_EQ(status("/players/maingila", "user_id=" + a + "&roomname=arena1"), 200);
    // With nobody opposite, the id and stake are 0 and the name is empty, but the room is still
    // reported as open.
    EXPECT_EQ(bodyOf(post("/players/maingilacarilawan", "user_id=" + a + "&roomname=arena1")),
              (Json{{"user_id", 0}, {"room", "arena1"}, {"name", ""}, {"taruhan", 0}, {"state", "open"}}));
    EXPECT_EQ(status("/players/maingila", "user_id=" + b + "&roomname=arena1"), 200);
    EXPECT_EQ(status("/players/maingila", "user_id=" + b + "&roomname=arena1"), 200);  // already seated
    EXPECT_EQ(status("/players/maingila", "user_id=" + c + "&roomname=arena1"), 409);  // full
    EXPECT_EQ(bodyOf(post("/players/maingilacarilawan", "user_id=" + a + "&roomname=arena1"))["user_id"], p2);

    const std::string seats = "&roomname=arena1&player1=" + a + "&player2=" + b;
    EXPECT_EQ(status("/players/pasangtaruhan", "user_id=" + a + "&taruhan=3000" + seats), 200);
    // Unequal stakes are accepted and kept for each rider; they are compared only when the duel is
    // to start.
    EXPECT_EQ(status("/players/pasangtaruhan", "user_id=" + b + "&taruhan=4000" + seats), 200);
    EXPECT_EQ(status("/players/startmaingila", "user_id=" + a + "&taruhan=3000" + seats), 409);  // 3000 vs 4000
    EXPECT_EQ(status("/players/pasangtaruhan", "user_id=" + c + "&taruhan=3000" + seats), 400);  // not in this duel
    // A second stake replaces the first: 4000 becomes 3000, which now matches and lets the start
    // below succeed.
    EXPECT_EQ(status("/players/pasangtaruhan", "user_id=" + b + "&taruhan=3000" + seats), 200);
    EXPECT_EQ(status("/players/startmaingila", "user_id=" + a + "&taruhan=3000" + seats), 200);
    {
        // The inner block limits the connection to this query, so it is not held while the
        // requests below run.
        auto connection = server_->pool().acquire();
        const auto room = connection->run("SELECT state, stake FROM duel_rooms WHERE room = $1", {std::string("arena1")});
        ASSERT_EQ(room.rows.size(), 1u);
        EXPECT_EQ(*room.rows[0][0], "started");
        EXPECT_EQ(*room.rows[0][1], "3000");
    }
    // Leaving works after the start too. Each call removes one seat, and when both are gone the
    // room's row is gone as well.
    EXPECT_EQ(status("/players/leavemaingila", "user_id=" + a + "&taruhan=3000" + seats), 200);
    EXPECT_EQ(status("/players/leavemaingila", "user_id=" + b + "&taruhan=3000" + seats), 200);
    EXPECT_EQ(count("duel_seats"), 0);
    EXPECT_EQ(count("duel_rooms"), 0);
}

TEST_F(ServerTest, StakeWithEmptySeatsIsRecordedAndNeverStarts) {
    // The game as shipped fills no seats: player1 and player2 are both 0.
    const auto [p1, t1] = registerRider("p1%40example.com", "Satu");
    // The room name is left empty here, while the later form differs only in naming a room. That
    // isolates the name as the cause of the 400.
    const std::string form = "user_id=" + std::to_string(p1) + "&taruhan=5000&roomname=&player1=0&player2=0";
    auto emptyRoom = post("/players/pasangtaruhan", form);
    ASSERT_TRUE(emptyRoom);
    EXPECT_EQ(emptyRoom->status, 400);  // the room name is required
    auto staked = post("/players/pasangtaruhan",
                       "user_id=" + std::to_string(p1) + "&taruhan=5000&roomname=lobby&player1=0&player2=0");
    ASSERT_TRUE(staked);
    EXPECT_EQ(staked->status, 200);
    // The stake takes a seat in the database even though the form names no players.
    EXPECT_EQ(count("duel_seats"), 1);
    auto start = post("/players/startmaingila",
                      "user_id=" + std::to_string(p1) + "&taruhan=5000&roomname=lobby&player1=0&player2=0");
    ASSERT_TRUE(start);
    // 400 and not the 409 of unequal stakes: a start that names no players is a bad request.
    EXPECT_EQ(start->status, 400);
}

}  // namespace
}  // namespace server::testing

namespace server::testing {
namespace {

// The server's check agrees with the desktop's proof, and takes no key that others may read.
TEST(SharedKeyVerifier, ChecksTheDesktopProofAndRefusesAnOpenKey) {
    test_support::GameServicesKey key;
    const auto verifier = SharedKeyVerifier::fromFile(key.path);
    EXPECT_TRUE(verifier->verify("rider@players.local", key.proof("rider@players.local")));
    // A proof belongs to one address, so it cannot be used for another.
    EXPECT_FALSE(verifier->verify("other@players.local", key.proof("rider@players.local")));
    EXPECT_FALSE(verifier->verify("rider@players.local", ""));
    ::chmod(key.path.c_str(), 0640);
    // The same file loaded above, so its contents are fine; the group's read permission, set just
    // before, is what makes loading throw.
    EXPECT_THROW(SharedKeyVerifier::fromFile(key.path), std::runtime_error);
    // The constructor checks the key itself, so a key that did not come from a file is refused
    // too, with a different exception type.
    EXPECT_THROW(SharedKeyVerifier("abc"), std::invalid_argument);
    // The file is still readable by the group here, yet parsing succeeds: the arguments only carry
    // the path, and the key is checked when it is loaded.
    EXPECT_EQ(parseServerArguments({"--game-services-key", key.path}).gameServicesKeyFile, key.path);
}

}  // namespace
}  // namespace server::testing
