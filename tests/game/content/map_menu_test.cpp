// The lobby's MAP menu, headless, on the real title scene: it lists the track table's venues and
// modes (as the lobby names and prices them), a mode whose scene the build lacks is dimmed and
// leads nowhere, and a mode button takes the same entry as the lobby's button. Without a
// renderer the plates say so and the rest works.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/lobby/lobby_alerts.h"
#include "game/lobby/lobby_modes.h"
#include "game/ui/message_alert_handler.h"
#include "game/profile/launcher.h"
#include "game/profile/race_mode.h"
#include "tests/game/content/map_menu_fixture.h"

namespace game::test {
namespace {

// The column (a "MapVenue_" object) holding the object.
engine::GameObject* venueOf(engine::GameObject& object) {
    for (engine::Transform* at = object.transform().parent(); at != nullptr; at = at->parent()) {
        if (at->gameObject().name().starts_with("MapVenue_")) return &at->gameObject();
    }
    return nullptr;
}

void collectNamed(engine::GameObject& object, std::string_view prefix, std::vector<engine::GameObject*>& found) {
    if (object.name().starts_with(prefix)) found.push_back(&object);
    for (engine::Transform* child : object.transform().children()) collectNamed(child->gameObject(), prefix, found);
}

class MapMenu : public MapMenuFixture {
protected:
    // Every object under the menu whose name starts so (a part's name, "MapMode_liarCaption",
    // starts so too: callers take the buttons).
    std::vector<engine::GameObject*> underMenu(std::string_view prefix) {
        std::vector<engine::GameObject*> found;
        collectNamed(named(world, "selectmap"), prefix, found);
        return found;
    }
};

TEST_F(MapMenu, ListsEveryVenueAndModeOfTheTrackTableAsTheLobbyShowsThem) {
    start();
    openLobby(1500);
    openMap();
    // One button per row, nothing else.
    std::set<std::string> expected;
    for (const RaceModeInfo& row : kRaceModes) expected.insert(mapModeButton(row));
    std::set<std::string> buttons;
    for (engine::GameObject* object : underMenu("MapMode_")) {
        if (object->getComponent<engine::Button>() != nullptr) buttons.insert(object->name());
    }
    EXPECT_EQ(buttons, expected);
    // Rows sharing a scene share a venue; rows of different scenes do not.
    std::map<int, engine::GameObject*> venueOfScene;
    for (const RaceModeInfo& row : kRaceModes) {
        engine::GameObject* venue = venueOf(named(world, mapModeButton(row)));
        ASSERT_NE(venue, nullptr) << row.mode << " is in no venue";
        auto [at, fresh] = venueOfScene.emplace(row.scene, venue);
        EXPECT_EQ(at->second, venue) << row.mode << " is not with the other modes of scene " << row.scene;
    }
    std::set<engine::GameObject*> venues;
    for (engine::GameObject* object : underMenu("MapVenue_")) {
        if (object->getComponent<engine::Image>() != nullptr && venueOf(*object) == nullptr) venues.insert(object);
    }
    EXPECT_EQ(venues.size(), venueOfScene.size()) << "one venue per scene, no empty one";
    // Captions and costs as the lobby's buttons show them; every row has its lobby button.
    for (const RaceModeInfo& row : kRaceModes) EXPECT_NE(lobbyMode(row), nullptr) << row.mode;
    for (const LobbyMode& mode : kLobbyModes) {
        const std::string button = mapModeButton(mode.row);
        EXPECT_EQ(textOf(button + "Caption"), textOf(std::string(mode.button) + "Caption")) << button;
        // A mode this build cannot race says so where its cost would be.
        EXPECT_EQ(textOf(button + "Cost"), world.hasScene(mode.row.scene) ? textOf(std::string(mode.button) + "Cost")
                                                                          : std::string("coming soon"))
            << button;
    }
    // Headless: no picture, the plates say so.
    frames(0.1);
    for (const auto& [scene, venue] : venueOfScene) {
        EXPECT_EQ(textOf(venue->name() + "PictureText"), world.hasScene(scene) ? "no picture" : "coming soon")
            << venue->name();
        EXPECT_EQ(the<engine::Image>(venue->name() + "Picture").sprite, nullptr);
    }
    click("Lobby");
    EXPECT_TRUE(shown("title")) << "BACK leads to the lobby";
}

TEST_F(MapMenu, AModeWhoseSceneTheBuildLacksIsDimmedAndLeadsNowhere) {
    const RaceModeInfo& missing = raceModeRow("practice");
    start(missing.scene);
    openLobby(1500);
    openMap();
    const std::string button = mapModeButton(missing);
    EXPECT_FALSE(the<engine::Button>(button).interactable);
    EXPECT_EQ(textOf(button + "Cost"), "coming soon");
    EXPECT_EQ(textOf(std::string(lobbyMode(missing)->button) + "Line"), "coming soon") << "the lobby says the same";
    for (const RaceModeInfo& row : kRaceModes) {
        if (!world.hasScene(row.scene)) continue;  // dimmed too
        EXPECT_TRUE(the<engine::Button>(mapModeButton(row)).interactable) << row.mode;
    }
    frames(0.1);
    EXPECT_EQ(textOf(venueOf(named(world, button))->name() + "PictureText"), "coming soon");

    Launcher::instance->RaceMode = "untouched";
    engine::Log::instance().startCapture();
    click(button);
    frames(5.0);
    EXPECT_EQ(world.activeScene(), kTitleScene);
    EXPECT_FALSE(shown("loading"));
    EXPECT_FALSE(logged("FindRoom")) << "no entry was tried";
    EXPECT_EQ(Launcher::instance->RaceMode, "untouched");
    EXPECT_TRUE(shown("selectmap")) << "the menu stays usable";
}

// What an entry did, through whichever button.
struct Outcome {
    bool alertOpen = false;
    std::string alert;
    bool loadingShown = false;
    bool searchLogged = false;
    int scene = -1;
    std::string raceMode;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "{alert " << o.alertOpen << " '" << o.alert << "', loading " << o.loadingShown << ", search log "
               << o.searchLogged << ", scene " << o.scene << ", mode '" << o.raceMode << "'}";
}

class MapEntry : public MapMenu {
protected:
    Outcome enterThrough(const RaceModeInfo& row, int coins, bool fromMap) {
        Outcome outcome;
        openLobby(coins);
        if (HasFatalFailure()) return outcome;
        if (fromMap) openMap();
        Launcher::instance->RaceMode.clear();
        engine::Log::instance().startCapture();
        click(fromMap ? mapModeButton(row) : std::string(lobbyMode(row)->button));
        frame();
        outcome.alertOpen = shown(kAlertWithAds);
        outcome.alert = outcome.alertOpen ? MessageAlertHandler::Instance->message() : "";
        outcome.loadingShown = shown("loading");
        frames(4.5);  // the search's wait and the load
        outcome.searchLogged = !row.searchLog.empty() && logged(row.searchLog);
        outcome.scene = world.activeScene();
        outcome.raceMode = Launcher::instance->RaceMode;
        return outcome;
    }
};

TEST_F(MapEntry, AModeButtonTakesTheLobbysEntry) {
    struct Case {
        const char* mode;
        int coins;
        bool enters;
        const char* why;
    };
    const Case cases[] = {
        {"liar", 499, false, "one coin below the threshold: the alert"},
        {"liar", 500, true, "the threshold itself lets in"},
        {"resmi", 99, false, "below the official race's lower threshold"},
        {"resmi", 100, true, "the official race lets in less than its stake"},
        {"royalrumble", 1500, true, "the second mode of the drag strip's venue"},
        {"practice", -20, true, "no threshold: in debt too"},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " with " + std::to_string(c.coins) + ": " + c.why);
        const RaceModeInfo& row = raceModeInfo(c.mode);
        const Outcome lobby = enterThrough(row, c.coins, false);
        const Outcome map = enterThrough(row, c.coins, true);
        EXPECT_EQ(map, lobby);
        if (c.enters) {
            EXPECT_EQ(map.scene, row.scene);
            EXPECT_TRUE(map.loadingShown);
            EXPECT_EQ(map.searchLogged, !row.searchLog.empty());
            EXPECT_EQ(map.raceMode, row.mode);
            EXPECT_FALSE(map.alertOpen);
        } else {
            EXPECT_EQ(map.scene, kTitleScene);
            EXPECT_TRUE(map.alertOpen);
            EXPECT_EQ(map.alert, alerts::kCoinNotEnough);
            EXPECT_FALSE(map.loadingShown);
        }
    }
}

}  // namespace
}  // namespace game::test
