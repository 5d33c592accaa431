// What the server holds to under its default settings, through its endpoints: forms by their
// exact media type, tokens on writes, race results spaced, failed logins slowed, older password
// hashes still good, and duel pairing that seats every rider once, also when riders pair at
// the same moment on two instances.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "server/credentials.h"
#include "tests/server/server_harness.h"

namespace server::testing {
namespace {

using Json = nlohmann::json;

// The server as it starts without options (tokens required, race results spaced), but
// without the rate limit, which would get in the way of the cases.
class DefaultsTest : public ServerTest {
protected:
    // Called by the base fixture's SetUp while it builds the server. The base version also clears
    // requireToken and raceResultSpacingSeconds, so starting from a fresh ServerConfig here is
    // what leaves both at their defaults.
    ServerConfig configure() override {
        ServerConfig config;
        config.ratePerSecond = 0;
        return config;
    }
};

TEST_F(DefaultsTest, FormsAreTakenByTheirMediaTypeWithAnyCaseAndParameters) {
    // The harness pastes the email into the form body unescaped, so it has to arrive already
    // encoded, with %40 for the at sign.
    const auto [id, token] = registerRider("budi%40example.com", "Budi");
    const std::string body = "user_id=" + std::to_string(id) + "&indexmotor=1&token=" + token;
    // The list covers the plain type, mixed case, a charset parameter, and spaces around the type
    // with an upper-case-free charset.
    for (const char* type : {"application/x-www-form-urlencoded", "Application/X-WWW-Form-Urlencoded",
                             "application/x-www-form-urlencoded; charset=UTF-8", " application/x-www-form-urlencoded ;charset=utf-8"}) {
        auto client = server_->client();
        // Posts through the client directly, because the fixture's post() always sends the one
        // plain media type.
        auto answer = client.Post("/players/buymotor", body, type);
        ASSERT_TRUE(answer) << type;
        EXPECT_EQ(answer->status, 200) << type << ": " << answer->body;
    }
}

TEST_F(DefaultsTest, EveryWriteThatNamesAnAccountNeedsItsToken) {
    const auto [budi, budiToken] = registerRider("budi%40example.com", "Budi");
    const auto [sari, sariToken] = registerRider("sari%40example.com", "Sari");
    const std::string id = std::to_string(budi);
    // One set of fields serves the three duel endpoints: Budi is both the caller and player1, Sari
    // is player2.
    const std::string duel = "user_id=" + id + "&taruhan=1000&roomname=r1&player1=" + id + "&player2=" + std::to_string(sari);
    const std::vector<std::pair<std::string, std::string>> writes = {
        {"/players/buymotor", "indexmotor=1&user_id=" + id},
        {"/players/history", "user_id=" + id + "&event=item&data=beli+motor"},
        {"/players/maingila", "user_id=" + id + "&roomname=r1"},
        {"/players/pasangtaruhan", duel},
        {"/players/startmaingila", duel},
        {"/players/leavemaingila", duel},
        {"/players/maingilapair", "user_id=" + id},
        {"/players/maingilacarilawan", "user_id=" + id + "&roomname=r1"},
    };
    for (const auto& [path, fields] : writes) {
        auto bare = post(path, fields);
        // Sari's token is genuine but belongs to another account, so a server that only checked
        // that a token exists would fail here.
        auto foreign = post(path, fields + "&token=" + sariToken);
        ASSERT_TRUE(bare && foreign) << path;
        EXPECT_EQ(bare->status, 401) << path << " without a token";
        EXPECT_EQ(foreign->status, 401) << path << " with another rider's token";
    }
    // With the rider's own token each goes through (the start is refused on its merits: no stakes yet).
    EXPECT_EQ(post("/players/maingila", "user_id=" + id + "&roomname=r1&token=" + budiToken)->status, 200);
    // A 409 instead of a 401 shows the request got past the token check. No stakes are down
    // because the loop's pasangtaruhan calls were both answered with 401.
    EXPECT_EQ(post("/players/startmaingila", duel + "&token=" + budiToken)->status, 409);
    EXPECT_EQ(post("/players/buymotor", "indexmotor=1&user_id=" + id + "&token=" + budiToken)->status, 200);
}

TEST_F(DefaultsTest, AnAccountsRaceResultsCountAtMostOnceIn10Seconds) {
    const auto [budi, budiToken] = registerRider("budi%40example.com", "Budi");
    const auto [sari, sariToken] = registerRider("sari%40example.com", "Sari");
    // Returns the HTTP status, or -1 when no answer came, so a dropped connection shows up as a
    // failed comparison instead of a dereferenced empty result.
    auto report = [&](std::int64_t user, const std::string& token, const char* event, const char* data) {
        auto answer = post("/players/history",
                           "user_id=" + std::to_string(user) + "&event=" + event + "&data=" + data + "&token=" + token);
        return answer ? answer->status : -1;
    };
    // This accepted win starts the spacing. The cases below run without a pause, since the two 429
    // answers rely on falling inside the same 10 seconds.
    EXPECT_EQ(report(budi, budiToken, "race", "win"), 200);
    EXPECT_EQ(report(budi, budiToken, "race", "win"), 429) << "a second win at once";
    EXPECT_EQ(report(budi, budiToken, "race", "lost"), 429) << "a loss counts as a result too";
    EXPECT_EQ(report(budi, budiToken, "item", "beli+motor"), 200) << "purchases are not races";
    EXPECT_EQ(report(sari, sariToken, "race", "win"), 200) << "another account";
    // The single win in the text proves that the refused report left no trace. Sari also has one
    // win by now, and Budi still ranks first.
    EXPECT_EQ(Json::parse(post("/players/myrank", "user_id=" + std::to_string(budi))->body)["result"],
              "Peringkat kamu: 1 (1 menang)");
    auto refused = post("/players/history", "user_id=" + std::to_string(budi) + "&event=race&data=win&token=" + budiToken);
    ASSERT_TRUE(refused);
    // The extra parentheses keep the preprocessor from splitting the braced JSON object at its
    // commas.
    EXPECT_EQ(Json::parse(refused->body), (Json{{"success", false}, {"error", "race result too soon"}}));
}

TEST_F(DefaultsTest, FailedLoginsFromOneAddressBackOff) {
    registerRider("budi%40example.com", "Budi");
    // registerRider signs everyone up with rahasia99, so that is the right password here and
    // anything else is a failure.
    auto login = [&](const char* password) { return post("/players/login", std::string("email=budi%40example.com&password=") + password); };
    for (int i = 0; i < 5; ++i) {
        auto failed = login("salah-tebak");
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->status, 200) << "free failure " << i;
        // A failed login is answered with status 200 and user_id 0, so the status alone does not
        // tell it from a success.
        EXPECT_EQ(Json::parse(failed->body)["user_id"], 0);
    }
    auto refused = login("rahasia99");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 429) << "even the right password waits its turn";
    EXPECT_EQ(refused->get_header_value("Retry-After"), "1");
    // Sleeps slightly longer than the announced one second, so that the next attempt does not land
    // on the edge of the wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    auto later = login("rahasia99");
    ASSERT_TRUE(later);
    EXPECT_GT(Json::parse(later->body)["user_id"].get<int>(), 0) << "after the wait the right password logs in";
    // The success just before does not clear the count: this sixth failure is still answered, but
    // it starts a wait of 2 seconds where the fifth started one of 1. Had the count been cleared,
    // the next login would have gone straight through.
    auto sixth = login("salah-lagi");
    ASSERT_TRUE(sixth);
    EXPECT_EQ(sixth->status, 200);
    auto seventh = login("rahasia99");
    ASSERT_TRUE(seventh);
    EXPECT_EQ(seventh->status, 429);
    EXPECT_EQ(seventh->get_header_value("Retry-After"), "2") << "the wait doubles with each failure";
}

TEST_F(DefaultsTest, AHashOfTheOlderDearerCostStillLogsInAndIsMadeAgain) {
    const auto [id, token] = registerRider("budi%40example.com", "Budi");
    const std::string older = hashPassword("rahasia99", PasswordCost::Interactive);  // 64 MiB, the old default
    // Swaps the hash in the table directly, because the harness runs the server at
    // PasswordCost::Minimum and signup would not produce the dearer one.
    server_->pool().acquire()->run("UPDATE accounts SET password_hash = $1 WHERE id = $2", {older, id});
    auto login = post("/players/login", "email=budi%40example.com&password=rahasia99");
    ASSERT_TRUE(login);
    EXPECT_EQ(Json::parse(login->body)["user_id"], id);
    // Read after the login, which is what replaces the hash. The text is copied into stored
    // because the connection and the result are temporaries that end with this statement.
    const auto stored = *server_->pool().acquire()->run("SELECT password_hash FROM accounts WHERE id = $1", {id}).rows.at(0).at(0);
    EXPECT_NE(stored, older);
    EXPECT_FALSE(needsRehash(stored, PasswordCost::Minimum)) << "made again under the server's cost: " << stored;
    EXPECT_TRUE(verifyPassword("rahasia99", stored));
}

TEST_F(DefaultsTest, AStakeUpToTheDuelsLargestIsTaken) {
    const auto [id, token] = registerRider("budi%40example.com", "Budi");
    const std::string me = std::to_string(id);
    // All three stakes go to the same room from the same rider, so each later one must be accepted
    // on top of the earlier.
    for (const char* stake : {"1000", "3000", "5000"}) {
        auto answer = post("/players/pasangtaruhan", "user_id=" + me + "&taruhan=" + stake + "&roomname=r&player1=" + me +
                                                          "&player2=0&token=" + token);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200) << stake << ": " << answer->body;
    }
}

// Riders pairing at the same moment through two instances of one database: every rider ends
// in exactly one room and no room holds more than two.
TEST(PairingRaceTest, RidersPairingAtOnceOnTwoInstancesAreEachSeatedOnce) {
    // Declared before the servers so that it is destroyed last, after both have stopped and joined
    // their threads.
    ScratchDatabase database;
    // Must come before the servers are built, since url stays empty when skipReason is set.
    if (!database.skipReason.empty()) GTEST_SKIP() << database.skipReason;
    ServerConfig config;
    config.ratePerSecond = 0;
    config.requireToken = false;
    RunningServer first(database.url, config);
    RunningServer second(database.url, config);
    const char* form = "application/x-www-form-urlencoded";
    std::vector<std::string> ids;
    auto setup = first.client();
    // The number of riders is even so that everyone can find a partner: 24 riders must fill 12
    // rooms.
    for (int i = 0; i < 24; ++i) {
        const std::string email = "p" + std::to_string(i) + "%40x.io";
        setup.Post("/players/signup", "email=" + email + "&password=rahasia99&name=P" + std::to_string(i), form);
        const auto login = Json::parse(setup.Post("/players/login", "email=" + email + "&password=rahasia99", form)->body);
        ids.push_back(std::to_string(login["user_id"].get<int>()));
    }
    for (int round = 0; round < 3; ++round) {
        std::vector<std::thread> riders;
        std::atomic<int> answered{0};
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // The index is captured by value because the loop moves on while the thread runs. The
            // rest is captured by reference and outlives the threads, which are joined within the
            // round.
            riders.emplace_back([&, i] {
                auto client = (i % 2 ? first : second).client();
                // Each rider asks twice at once too: a double tap must not seat them twice.
                std::thread again([&] {
                    // Picks the opposite instance from the outer request: rider 3 asks on first
                    // and repeats on second, rider 4 the other way round.
                    auto c = (i % 2 ? second : first).client();
                    if (auto a = c.Post("/players/maingilapair", "user_id=" + ids[i], form); a && a->status == 200) ++answered;
                });
                if (auto a = client.Post("/players/maingilapair", "user_id=" + ids[i], form); a && a->status == 200) ++answered;
                again.join();
            });
        }
        for (auto& rider : riders) rider.join();
        // 24 riders with two requests each give 48 answers, so the repeated request must also get
        // a 200 and not an error.
        EXPECT_EQ(answered.load(), 48) << "round " << round;

        auto connection = first.pool().acquire();
        const auto seats = connection->run("SELECT room, user_id FROM duel_seats").rows;
        std::map<std::string, int> perRoom;
        std::set<std::string> seated;
        for (const auto& seat : seats) {
            ++perRoom[*seat[0]];
            // insert() reports false in second when the rider is already in the set, which means
            // two seat rows for one rider.
            EXPECT_TRUE(seated.insert(*seat[1]).second) << "rider " << *seat[1] << " seated twice, round " << round;
        }
        EXPECT_EQ(seated.size(), ids.size()) << "round " << round;
        for (const auto& [room, inRoom] : perRoom) EXPECT_LE(inRoom, 2) << room << ", round " << round;
        // With 24 riders seated and at most two to a room, exactly 12 rooms means that each is
        // full and nobody waits alone.
        EXPECT_EQ(perRoom.size(), ids.size() / 2) << "every rider found a partner, round " << round;

        // Everyone leaves, so the next round pairs from scratch.
        for (const auto& seat : seats) {
            setup.Post("/players/leavemaingila", "user_id=" + *seat[1] + "&taruhan=0&roomname=" + *seat[0] + "&player1=" +
                                                     *seat[1] + "&player2=0", form);
        }
        // An empty table is the next round's starting point; a leftover seat would upset its room
        // and rider counts.
        EXPECT_EQ(*connection->run("SELECT COUNT(*) FROM duel_seats").rows.at(0).at(0), "0");
    }
}

}  // namespace
}  // namespace server::testing
