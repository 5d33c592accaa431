// The lobby's mode entries: coin thresholds, the rental, the bot grade, the opponent search
// and the scene each mode leads to.
#include <array>
#include <map>

#include "engine/core/random.h"
#include "game/lobby/bot_grade.h"
#include "game/lobby/lobby_alerts.h"
#include "tests/game/lobby/lobby_world.h"

namespace game::test {
namespace {

// A lobby with an offline player holding `coins`.
struct Lobby : LobbyWorld {
    // The sign-up must come first: LobbyWorld clears Launcher::player in its constructor, and the
    // last step dereferences it to set the score.
    explicit Lobby(int coins) {
        loadTitle();
        type("inputNickNameField", "Budi");
        click(world, "ButtonLoginClick");  // offline sign-up
        // The coins go into both the stored profile and the live player, so an entry sees the same
        // amount whichever of the two it reads.
        store->writeInt(keys::kScore, coins);
        Launcher::player->score = coins;
    }
};

// The rows sit on both sides of each limit: 499 is refused and 500 accepted for the liar, royal
// rumble and street entries, 99 refused and 100 accepted for the official one. Practice has no
// limit, so even a negative balance of -200 gets in.
TEST(LobbyEntry, CoinThresholds) {
    struct Case {
        int coins;
        const char* button;
        const char* mode;  // nullptr: refused
    };
    const Case cases[] = {
        {499, "FindRoom", nullptr},          {499, "FindRoom4player", nullptr},
        {499, "FindStreetRace", nullptr},    {499, "FindRoomResmi", "resmi"},
        {499, "FindPractice", "practice"},   {500, "FindRoom", "liar"},
        {500, "FindRoom4player", "royalrumble"}, {500, "FindStreetRace", "streetrace"},
        {99, "FindRoomResmi", nullptr},      {100, "FindRoomResmi", "resmi"},
        {99, "FindPractice", "practice"},    {-200, "FindPractice", "practice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.coins));
        Lobby lobby(c.coins);
        // A marker that no entry uses as its mode. A refused press must leave it standing, which
        // tells "not touched" apart from "cleared".
        lobby.launcher().RaceMode = "before";
        click(lobby.world, c.button);
        if (c.mode == nullptr) {
            EXPECT_EQ(alertText(), alerts::kCoinNotEnough);
            // The alert opens on top of the title and does not replace it, so both are listed.
            EXPECT_EQ(openMenus(), (std::vector<std::string>{"title", kAlertWithAds}));
            EXPECT_EQ(lobby.launcher().RaceMode, "before");
            EXPECT_FALSE(lobby.launcher().isSearching());
            EXPECT_FALSE(shown(lobby.world, "loading"));
        } else {
            EXPECT_EQ(lobby.launcher().RaceMode, c.mode);
            EXPECT_TRUE(lobby.launcher().isSearching());
            EXPECT_TRUE(shown(lobby.world, "loading"));
            EXPECT_EQ(openMenus(), std::vector<std::string>{"title"}) << "no alert";
        }
        EXPECT_EQ(lobby.store->readInt(keys::kScore), c.coins) << "an entry moves no coins";
    }
}

// One coin below the limit and the limit itself. RaceMode stays empty on both sides because the
// betting area opens a panel and starts no opponent search.
TEST(LobbyEntry, TheBettingAreaWantsSevenThousand) {
    for (const int coins : {6999, 7000}) {
        SCOPED_TRACE(coins);
        Lobby lobby(coins);
        click(lobby.world, "ShowAreaTaruhan");
        if (coins < 7000) {
            EXPECT_EQ(alertText(), alerts::kCoinNotEnoughBetting);
            EXPECT_EQ(openMenus(), (std::vector<std::string>{"title", kAlertWithAds}));
        } else {
            // Unlike the alert, the duel's panel takes the title's place, so it is the only open
            // menu.
            EXPECT_EQ(openMenus(), std::vector<std::string>{"maingila"}) << "the betting duel opens";
        }
        EXPECT_TRUE(lobby.launcher().RaceMode.empty());
    }
}

TEST(LobbyEntry, TheLiarEntryChecksTheMotorcycleAndUsesTheRental) {
    struct Case {
        const char* why;
        const char* button;
        // An absent key and a stored 0 are different states here: a remain of 0 still belongs to a
        // rental, while an absent sewa means there is none.
        std::optional<int> selected, sewa, remain;  // before; nullopt = key absent
        std::optional<int> selectedAfter, sewaAfter, remainAfter;
    };
    // A rental runs out in two presses. With sewa 3 and 1 race left, the first press stores 0 and
    // keeps the rental; the next press finds 0 and removes both keys. The count goes down even
    // when motor 0 is selected, but not when no motor is selected. The last four rows hold states
    // the liar entry would change, or a rental it would count down, to show that the other entries
    // leave them alone.
    const Case cases[] = {
        {"not owned, not rented: back to motor 0, rental keys untouched", "FindRoom", 3, {}, {}, 0, {}, {}},
        {"motor 0 with a rental of 3 and 1 race left: 0 left", "FindRoom", 0, 3, 1, 0, 3, 0},
        {"no race left: the rental ends", "FindRoom", 0, 3, 0, 0, {}, {}},
        {"the rented motorcycle: one race less, still selected", "FindRoom", 3, 3, 5, 3, 3, 4},
        {"no selection: the rental is not touched", "FindRoom", {}, 3, 2, {}, 3, 2},
        {"the official entry touches nothing", "FindRoomResmi", 3, {}, {}, 3, {}, {}},
        {"nor does the street entry", "FindStreetRace", 0, 3, 1, 0, 3, 1},
        {"nor royal rumble", "FindRoom4player", 0, 3, 0, 0, 3, 0},
        {"nor practice", "FindPractice", 2, 2, 1, 2, 2, 1},
    };
    // An empty value writes nothing, so the key stays as the sign-up left it.
    auto put = [](engine::ProfileStore& store, std::string_view key, const std::optional<int>& value) {
        if (value) store.writeInt(key, *value);
    };
    // The key's presence is asked first, so a missing key comes back as nullopt and cannot pass
    // for a stored number.
    auto read = [](engine::ProfileStore& store, std::string_view key) -> std::optional<int> {
        if (!store.has(key)) return std::nullopt;
        return store.readInt(key);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Lobby lobby(5000);
        put(*lobby.store, keys::kSelectedMotor, c.selected);
        put(*lobby.store, keys::kSewa, c.sewa);
        put(*lobby.store, keys::kSewaRemain, c.remain);
        click(lobby.world, c.button);
        // The search starts in every row: an unowned motorcycle or an ended rental changes the
        // stored keys but does not refuse the race.
        EXPECT_TRUE(lobby.launcher().isSearching());
        EXPECT_EQ(read(*lobby.store, keys::kSelectedMotor), c.selectedAfter);
        EXPECT_EQ(read(*lobby.store, keys::kSewa), c.sewaAfter);
        EXPECT_EQ(read(*lobby.store, keys::kSewaRemain), c.remainAfter);
    }
}

// The first press takes the rental from 5 to 4 and sets the mode to liar. The repeated press must
// not take it to 3, and the practice press must not replace the mode.
TEST(LobbyEntry, ASecondPressDuringTheSearchIsIgnored) {
    Lobby lobby(5000);
    lobby.store->writeInt(keys::kSelectedMotor, 3);
    lobby.store->writeInt(keys::kSewa, 3);
    lobby.store->writeInt(keys::kSewaRemain, 5);
    click(lobby.world, "FindRoom");
    click(lobby.world, "FindRoom");
    click(lobby.world, "FindPractice");
    EXPECT_EQ(lobby.store->readInt(keys::kSewaRemain), 4) << "one race of the rental, not two";
    EXPECT_EQ(lobby.launcher().RaceMode, "liar");
    // Just past the four seconds of the search. Scene 1 belongs to the liar mode; scene 5 would
    // mean that the practice press had won.
    lobby.runSeconds(4.1);
    EXPECT_EQ(lobby.world.activeScene(), 1);
}

TEST(BotGrade, DrawsTheGradesWithTheirOdds) {
    // After a grade-0 race: 0.4 / 0.3 / 0.3; after grade 1 or 2: 0.6 / 0.2 / 0.2.
    struct Case {
        int previous;
        std::array<double, 3> odds;
    };
    const Case cases[] = {{0, {0.4, 0.3, 0.3}}, {1, {0.6, 0.2, 0.2}}, {2, {0.6, 0.2, 0.2}}};
    // The 60000 draws of the three cases would otherwise flood the console with info lines. The
    // log is shared by the whole test program, so the level is set to Info again after the loops.
    engine::Log::instance().setConsoleLevel(engine::LogLevel::Warning);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previous);
        // A fixed seed, started anew for each case, makes the counts the same on every run.
        engine::Random random(42);
        constexpr int kDraws = 20000;
        std::array<int, 3> counts{};
        for (int i = 0; i < kDraws; ++i) {
            const int grade = drawBotGrade(random, c.previous);
            // These two checks must stop the test before the grade is used as an index into the
            // three counts.
            ASSERT_GE(grade, 0);
            ASSERT_LE(grade, 2);
            ++counts[static_cast<std::size_t>(grade)];
        }
        // The tolerance is 300 draws of 20000. For odds of 0.4 that accepts 7700 to 8300 around
        // the expected 8000, a little over four standard deviations.
        for (std::size_t g = 0; g < 3; ++g) EXPECT_NEAR(counts[g] / double(kDraws), c.odds[g], 0.015) << "grade " << g;
    }
    engine::Log::instance().setConsoleLevel(engine::LogLevel::Info);
}

TEST(BotGrade, TheLiarEntryDrawsItAndTheOthersResetIt) {
    Lobby lobby(5000);
    // A grade left from an earlier race, so that the reset to 0 can be seen.
    lobby.launcher().selectedMotorBot = 2;
    click(lobby.world, "FindRoomResmi");
    EXPECT_EQ(lobby.launcher().selectedMotorBot, 0);
    // The search has to run out first, because a press during a search is ignored and the liar
    // entry below would do nothing.
    lobby.runSeconds(4.1);  // the official arena
    lobby.loadTitle();

    // The same seed and previous grade give the same draw as the shared function.
    engine::Random copy = lobby.world.random();
    // Drawing from a copy leaves the world's generator where it was, so the press repeats the same
    // draw. The previous grade is 0 because the official entry has just reset it. The grade must
    // be the first number the entry draws, or the two would differ.
    const int expected = drawBotGrade(copy, 0);
    click(lobby.world, "FindRoom");
    EXPECT_EQ(lobby.launcher().selectedMotorBot, expected);
    EXPECT_TRUE(lobby.logged("winChange "));
    EXPECT_TRUE(lobby.launcher().playerState.empty());
}

TEST(OpponentSearch, AfterFourSecondsTheModesScene) {
    const std::map<std::string, int> sceneOf = {
        {"FindPractice", 5}, {"FindStreetRace", 3}, {"FindRoom4player", 1}, {"FindRoom", 1}, {"FindRoomResmi", 4}};
    for (const auto& [button, scene] : sceneOf) {
        SCOPED_TRACE(button);
        Lobby lobby(5000);
        // A state left from an earlier race; the press itself must clear it, before the search
        // ends.
        lobby.launcher().playerState = "readyrace";
        click(lobby.world, button);
        EXPECT_TRUE(lobby.launcher().playerState.empty());
        // 3.9 seconds are 156 frames of 0.025, and the 0.15 below adds 6 more. The scene must
        // therefore change between 3.9 and 4.05 seconds.
        lobby.runSeconds(3.9);
        EXPECT_EQ(lobby.world.activeScene(), 0) << "still searching";
        EXPECT_TRUE(shown(lobby.world, "loading"));
        lobby.runSeconds(0.15);
        EXPECT_EQ(lobby.world.activeScene(), scene);
        EXPECT_NE(lobby.world.find("scene" + std::to_string(scene)).get(), nullptr);
        EXPECT_FALSE(lobby.launcher().isSearching());
        EXPECT_TRUE(lobby.logged("Play with bot "));
    }
}

TEST(LobbyButtons, MenusShowroomAndTheSocialPage) {
    Lobby lobby(1500);
    const std::pair<const char*, const char*> menus[] = {
        {"Joki", "joki"}, {"SelectMap", "selectmap"}, {"ShowInventory", "inventory"}, {"About", "about"}, {"Misi", "misi"}};
    for (const auto& [buttonName, menuName] : menus) {
        SCOPED_TRACE(buttonName);
        click(lobby.world, buttonName);
        EXPECT_EQ(openMenus(), std::vector<std::string>{menuName});
        // Going back each time also makes every button start from the title, so the next check
        // sees one menu and not a leftover.
        click(lobby.world, "Lobby");  // each panel's way back
        EXPECT_EQ(openMenus(), std::vector<std::string>{"title"});
    }

    click(lobby.world, "ButtonIde");
    EXPECT_TRUE(lobby.browser.opened.empty()) << "no social page set";
    EXPECT_EQ(alertText(), alerts::kNoSocialPage) << "and the player is told so";
    click(lobby.world, "CloseAlertWithoutAds");
    // The variable belongs to the whole process, so it is removed right after the press; otherwise
    // later tests would find a social page set.
    setenv("GASPOL_SOCIAL_URL", "https://example.org/gaspol", 1);
    click(lobby.world, "ButtonIde");
    unsetenv("GASPOL_SOCIAL_URL");
    EXPECT_EQ(lobby.browser.opened, std::vector<std::string>{"https://example.org/gaspol"});

    click(lobby.world, "ShowRoom");
    // No frames are run in between: the showroom opens on the press, without an opponent search.
    EXPECT_EQ(lobby.world.activeScene(), 2);
}

}  // namespace
}  // namespace game::test
