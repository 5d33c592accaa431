// The player record, its JSON form, owned items, rentals and the offline profile.
#include <algorithm>

#include "game/profile/item_list.h"
#include "game/profile/offline_profile.h"
#include "game/profile/player_info.h"
#include "tests/game/profile/profile_fixture.h"

namespace game::test {
namespace {

using PlayerRecordTest = ProfileFixture;

// Each row is parsed on its own and four fields are compared. What the JSON lacks, or holds in the
// wrong type, comes back as 0 or empty text and never as an exception, so one bad field does not
// cost the others.
TEST(PlayerInfoJson, ReadsLeniently) {
    struct Case {
        const char* why;
        const char* json;
        int userId;
        const char* name;
        int score;
        const char* item;
    };
    // The conversions at the edges: 7.0 has no fraction and reads as 7, while 2.5 has one and
    // reads as 0 instead of being cut to 2. 99999999999 does not fit an int and also reads as 0,
    // neither clamped nor wrapped. An item given as a JSON string loses its escapes, so both
    // spellings of item end up as plain list text.
    const Case cases[] = {
        {"all fields", R"({"user_id":7,"name":"Adi","item":"{\"motor\":[1]}","score":90,"token":"t"})", 7, "Adi", 90,
         R"({"motor":[1]})"},
        {"no user_id reads 0", R"({"name":"Adi","score":5})", 0, "Adi", 5, ""},
        {"extra keys are ignored", R"({"user_id":3,"email":"x","last_action":"y"})", 3, "", 0, ""},
        {"a wrong type reads as absent", R"({"user_id":"7","name":12,"score":[1],"item":5})", 0, "", 0, ""},
        {"an integral float is a number", R"({"user_id":7.0,"score":2.5})", 7, "", 0, ""},
        {"a number past 32 bits reads as absent", R"({"user_id":99999999999})", 0, "", 0, ""},
        {"an item object is kept as its text", R"({"item":{"motor":[0,2]}})", 0, "", 0, R"({"motor":[0,2]})"},
        {"not JSON at all gives an empty record", "not json", 0, "", 0, ""},
        {"a JSON array gives an empty record", "[1,2]", 0, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const PlayerInfo record = PlayerInfo::fromJson(c.json);
        EXPECT_EQ(record.user_id, c.userId);
        EXPECT_EQ(record.name, c.name);
        EXPECT_EQ(record.score, c.score);
        EXPECT_EQ(record.item, c.item);
    }
}

// The token goes in through fromJson and toJson leaves it out. The first check carries the second:
// if the parser dropped the token, its absence from the output would prove nothing.
TEST(PlayerInfoJson, TheTokenIsNeverWrittenOut) {
    PlayerInfo record = PlayerInfo::fromJson(R"({"user_id":7,"token":"secret-token-123"})");
    EXPECT_EQ(record.token, "secret-token-123");
    EXPECT_EQ(record.toJson().find("secret-token-123"), std::string::npos);
}

// Motor 0 counts as owned whatever the text holds, even when it cannot be parsed; any higher
// number has to stand in the list as a number.
TEST(ItemListJson, OwnershipFromTheMotorList) {
    struct Case {
        const char* why;
        const char* json;
        int motor;
        bool owned;
    };
    // The last two rows separate a bad list from a bad member: "2" in place of the array leaves no
    // list, so motor 2 is not owned, while in ["2",3] the text is passed over and the 3 after it
    // still counts.
    const Case cases[] = {
        {"motor 0 with an empty list", R"({"motor":[]})", 0, true},
        {"motor 0 with no list", R"({})", 0, true},
        {"motor 0 from empty text", "", 0, true},
        {"motor 0 from unreadable text", "{oops", 0, true},
        {"motor 3 not in [0]", R"({"motor":[0]})", 3, false},
        {"motor 2 in the list", R"({"motor":[0,2]})", 2, true},
        {"a list of the wrong type is empty", R"({"motor":"2"})", 2, false},
        {"members of the wrong type are skipped", R"({"motor":["2",3]})", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ItemList::fromJson(c.json).isMotorOwned(c.motor), c.owned);
    }
}

// The first getItems call parses item and keeps the result. After item changes to [0,3] the record
// still answers from [0,1], so motor 1 stays owned and motor 3 does not. Code that changes item on
// a record already asked for its items must not expect the list to follow.
TEST_F(PlayerRecordTest, GetItemsIsBuiltOnceAndNotReparsed) {
    PlayerInfo record;
    record.item = R"({"motor":[0,1]})";
    EXPECT_TRUE(record.getItems().isMotorOwned(1));
    record.item = R"({"motor":[0,3]})";
    EXPECT_TRUE(record.getItems().isMotorOwned(1));
    EXPECT_FALSE(record.getItems().isMotorOwned(3));
    // Comparing addresses shows that both calls hand out the same object, not two equal copies.
    EXPECT_EQ(&record.getItems(), &record.getItems());
}

// The list itself stays empty throughout; the answer changes because diSewa reads "sewa" from the
// installed profile store at each call. The key holds a single motor number, so with 3 stored,
// motor 2 is not rented.
TEST_F(PlayerRecordTest, DiSewaAsksTheStoredRental) {
    ItemList items;
    EXPECT_FALSE(items.diSewa(3));
    store->writeInt("sewa", 3);
    EXPECT_TRUE(items.diSewa(3));
    EXPECT_TRUE(logged("isMotorOwned ||sewa 3"));
    EXPECT_FALSE(items.diSewa(2));
}

// With a counter of 2 the calls go 2 to 1, 1 to 0, then the end of the rental, which removes both
// keys and selects motor 0. The ending call still returns true, since a rental was there when it
// began; the fourth finds none and returns false.
TEST_F(PlayerRecordTest, UseSewaCountsDownThenEndsTheRental) {
    ItemList items;
    store->writeInt("sewa", 2);
    store->writeInt("sewa_remain", 2);
    store->writeInt("selectedMotor", 2);
    EXPECT_TRUE(items.UseSewa());
    EXPECT_EQ(store->readInt("sewa_remain"), 1);
    EXPECT_TRUE(items.UseSewa());
    EXPECT_EQ(store->readInt("sewa_remain"), 0);
    // A counter of 0 is a valid state, the last paid race under way, so the key must still exist
    // here. Removing it at 0 would cut the rental one race short.
    EXPECT_TRUE(store->has("sewa_remain"));
    EXPECT_EQ(store->readInt("selectedMotor"), 2);
    EXPECT_TRUE(items.UseSewa());  // used up: the rental ends
    EXPECT_FALSE(store->has("sewa"));
    EXPECT_FALSE(store->has("sewa_remain"));
    // The selection is overwritten with 0, not removed like the two rental keys, so the has check
    // comes before the value.
    EXPECT_TRUE(store->has("selectedMotor"));
    EXPECT_EQ(store->readInt("selectedMotor"), 0);
    EXPECT_FALSE(items.UseSewa());
}

// A missing sewa_remain is treated like a counter that has run out: the first UseSewa removes the
// rental and puts the selection back to motor 0, yet returns true.
TEST_F(PlayerRecordTest, ARentalWithoutACounterEndsAtOnce) {
    ItemList items;
    store->writeInt("sewa", 1);
    store->writeInt("selectedMotor", 1);
    EXPECT_TRUE(items.UseSewa());
    EXPECT_FALSE(store->has("sewa"));
    EXPECT_EQ(store->readInt("selectedMotor"), 0);
}

// Five calls take the counter from 5 to 0 with the rental still stored, and each counts as a race.
// The sixth ends the rental, so has("sewa") is false and it is not counted; the seventh pass stops
// at diSewa. The limit of 8 leaves room for a rental that lasts too long to show up as a wrong
// count.
TEST_F(PlayerRecordTest, AFiveRaceRentalRidesFiveRaces) {
    ItemList items;
    store->writeInt("sewa", 3);
    store->writeInt("sewa_remain", 5);
    int racesOnTheRental = 0;
    for (int entry = 0; entry < 8; ++entry) {
        if (!items.diSewa(3)) break;
        items.UseSewa();
        if (store->has("sewa")) ++racesOnTheRental;
    }
    EXPECT_EQ(racesOnTheRental, 5);
    EXPECT_FALSE(store->has("sewa"));
}

// The one name given serves as email, name and password. The test follows it into the store, the
// credential store, the player record and the title, which is why the title screen is created
// before the sign-up.
TEST_F(PlayerRecordTest, OfflineSignUpCreatesAProfileOwningMotorZero) {
    TitleInfo& title = addTitleScreen();
    offlineSignUp("Budi");
    EXPECT_EQ(store->readInt("user_id"), 1234567890);
    EXPECT_EQ(store->readText("email"), "Budi");
    EXPECT_EQ(store->readText("name"), "Budi");
    EXPECT_TRUE(store->has("item"));
    // The starting item list, so a title start reads the same owned motorcycles back.
    EXPECT_EQ(ItemList::fromJson(store->readText("item")).motor, std::vector<int>{0});
    EXPECT_EQ(store->readInt("score"), 1500);
    EXPECT_EQ(credentialStore->get("password"), "Budi");
    // The password belongs in the credential store alone, so the whole profile store is searched
    // to show that no entry bears that key.
    const auto entries = store->entries();
    EXPECT_TRUE(std::none_of(entries.begin(), entries.end(), [](const auto& e) { return e.key == "password"; }));

    PlayerInfo& player = Launcher::getPlayer();
    EXPECT_EQ(player.user_id, 1234567890);
    // The record's name starts with a space that the stored name lacks, and the title shows the
    // record's form. Comparing the stored name with the record's directly would fail.
    EXPECT_EQ(player.name, " Budi");
    EXPECT_EQ(player.score, 1500);
    EXPECT_TRUE(player.getItems().isMotorOwned(0));
    for (int motor = 1; motor <= 3; ++motor) EXPECT_FALSE(player.getItems().isMotorOwned(motor)) << motor;
    EXPECT_TRUE(Launcher::IsConnected());
    EXPECT_EQ(title.playerInfo, " Budi");
    EXPECT_EQ(title.scoreText, "1500");
    EXPECT_TRUE(logged("TitleInfo.Instance != null"));
}

// The limit lies between 1 and 2: ids 0 and 1 count as not connected. The first check needs the
// fixture to have cleared the static player, or the last test's player would answer.
TEST_F(PlayerRecordTest, IsConnectedNeedsAnIdAboveOne) {
    EXPECT_FALSE(Launcher::IsConnected());  // no player yet
    const std::pair<int, bool> cases[] = {{0, false}, {1, false}, {2, true}, {1234567890, true}};
    for (const auto& [id, connected] : cases) {
        Launcher::SetPlayer(PlayerInfo(id, "x", 0));
        EXPECT_EQ(Launcher::IsConnected(), connected) << id;
    }
}

// The player is static and outlives any launcher, while RaceMode belongs to the component and
// starts empty in the new one. The instance switches as soon as the second launcher is added, but
// the first object lives until the frame ends, so both exist for a while.
TEST_F(PlayerRecordTest, ANewLauncherReplacesTheOldAndThePlayerStays) {
    Launcher::SetPlayer(PlayerInfo(9, "Rina", 10));
    Launcher* first = Launcher::instance.get();
    first->RaceMode = "liar";
    Launcher& second = world.createObject("Launcher 2").addComponent<Launcher>();
    EXPECT_EQ(Launcher::instance.get(), &second);
    EXPECT_TRUE(second.RaceMode.empty());
    EXPECT_EQ(Launcher::getPlayer().name, "Rina");
    world.runFrame(0.025);  // the older one goes at the end of the frame
    EXPECT_TRUE(world.find("Launcher").empty());
    EXPECT_EQ(Launcher::instance.get(), &second);
}

// JoinGame stores the player before it touches the title screen. The throw therefore leaves Joko
// set as the player, and a caller that catches it must not assume that nothing changed.
TEST_F(PlayerRecordTest, JoinGameWithoutATitleScreenFailsLoudly) {
    EXPECT_THROW(Launcher::JoinGame(PlayerInfo(4, "Joko", 1)), engine::EmptyHandle);
    EXPECT_EQ(Launcher::getPlayer().name, "Joko");
    TitleInfo& title = addTitleScreen();
    Launcher::JoinGame(PlayerInfo(4, "Joko", 321));
    EXPECT_EQ(title.scoreText, "321");
}

}  // namespace
}  // namespace game::test
