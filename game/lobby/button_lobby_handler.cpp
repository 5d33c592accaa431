// The lobby's buttons. See button_lobby_handler.h.
#include "game/lobby/button_lobby_handler.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/lobby/lobby_alerts.h"
#include "game/lobby/lobby_modes.h"
#include "game/lobby/lobby_settings.h"
#include "game/lobby/race_entry.h"
#include "game/profile/launcher.h"
#include "game/profile/race_mode.h"
#include "game/services/system_browser.h"
#include "game/ui/menu_manager.h"
#include "game/ui/scene_lookup.h"

namespace game {

namespace {
using Operation = void (ButtonLobbyHandler::*)();
// Ties a scene button's name to a member function without parameters. Names are distinct, but two
// rows may share an operation, as "Misi" and "AlertMisi" do.
struct Binding {
    const char* button;
    Operation operation;
};
constexpr Binding kBindings[] = {
    {"FindRoom", &ButtonLobbyHandler::FindRoom},
    {"FindRoomResmi", &ButtonLobbyHandler::FindRoomResmi},
    {"FindRoom4player", &ButtonLobbyHandler::FindRoom4player},
    {"FindStreetRace", &ButtonLobbyHandler::FindStreetRace},
    {"FindPractice", &ButtonLobbyHandler::FindPractice},
    {"ShowAreaTaruhan", &ButtonLobbyHandler::ShowAreaTaruhan},
    {"ShowRoom", &ButtonLobbyHandler::ShowRoom},
    {"Joki", &ButtonLobbyHandler::Joki},
    {"SelectMap", &ButtonLobbyHandler::SelectMap},
    {"ShowInventory", &ButtonLobbyHandler::ShowInventory},
    {"About", &ButtonLobbyHandler::About},
    {"Lobby", &ButtonLobbyHandler::Lobby},
    {"Misi", &ButtonLobbyHandler::Misi},
    {"AlertMisi", &ButtonLobbyHandler::Misi},  // the alert's way to the missions for a player short of coins
    {"ButtonIde", &ButtonLobbyHandler::ButtonIde},
};

}  // namespace

void ButtonLobbyHandler::onCreate() {
    // A handle set beforehand is kept; the lookup by name only fills an empty one.
    if (loading.empty()) loading = findInScene(world(), "loading");
    const engine::Handle<ButtonLobbyHandler> self(this);
    for (const Binding& binding : kBindings) {
        // The callback holds a handle instead of `this` and its own copy of the member pointer, so
        // it doesn't depend on the loop's variables, and a press that finds the handle empty does
        // nothing.
        bindButtons(world(), binding.button, [self, operation = binding.operation] {
            if (ButtonLobbyHandler* handler = self.get()) (handler->*operation)();
        });
    }
    // The MAP menu's mode buttons take the same entry as the lobby's.
    for (const RaceModeInfo& row : kRaceModes) {
        // `row` is a reference to an element of kRaceModes, so the capture refers to the table's
        // row and stays valid after the loop and onCreate end.
        bindButtons(world(), mapModeButton(row), [self, &row] {
            if (ButtonLobbyHandler* handler = self.get()) handler->enter(row);
        });
    }
}

void ButtonLobbyHandler::onStart() { engine::logInfo("ButtonLobbyHandler spawned"); }

// The tests come before enterRace because that call changes state: it can rewrite the selected
// motorcycle, use a rental race and set the launcher's mode and bot grade.
void ButtonLobbyHandler::enter(const RaceModeInfo& mode) {
    engine::logInfo("FindRoom");
    Launcher* launcher = Launcher::instance.get();
    if (launcher == nullptr) {
        engine::logWarning("FindRoom ", mode.mode, ": no launcher");
        return;
    }
    // Going on during a search would also clear playerState and replace RaceMode and
    // selectedMotorBot while that search is still running.
    if (launcher->isSearching()) {
        engine::logInfo("FindRoom ", mode.mode, " ignored: a search is already running");
        return;
    }
    if (!Launcher::player) {
        engine::logWarning("FindRoom ", mode.mode, ": no player yet");
        return;
    }
    const RaceEntry entry = enterRace(mode, world().random());
    // A balance below the mode's threshold gives a text to show; with a minimum of 100, for
    // example, 99 is refused and 100 enters. An empty alert stands for a missing launcher or
    // player.
    if (!entry.entered) {
        if (!entry.alert.empty()) alerts::openWithAds(entry.alert);
        return;
    }
    // Without a panel the search still starts; only the cover is absent.
    if (engine::GameObject* panel = loading.get()) panel->setActive(true);
    // The grade is 0 for a mode that draws none, and equals the selectedMotorBot that enterRace
    // has just stored.
    launcher->FindRoom(entry.botGrade);
}

// The text must match a row's mode, which can differ from the button's name: "FindRoom4player"
// enters "royalrumble".
void ButtonLobbyHandler::FindRoom() { enter(raceModeRow("liar")); }
void ButtonLobbyHandler::FindRoomResmi() { enter(raceModeRow("resmi")); }
void ButtonLobbyHandler::FindRoom4player() { enter(raceModeRow("royalrumble")); }
void ButtonLobbyHandler::FindStreetRace() { enter(raceModeRow("streetrace")); }
void ButtonLobbyHandler::FindPractice() { enter(raceModeRow("practice")); }

void ButtonLobbyHandler::ShowAreaTaruhan() {
    if (!Launcher::player) {
        engine::logWarning("ShowAreaTaruhan: no player yet");
        return;
    }
    // A balance equal to the minimum passes. The alert spells out its own 7000, so a change to the
    // constant needs the text changed too.
    if (Launcher::player->score < kBettingAreaMinimumCoins) {
        alerts::openWithAds(alerts::kCoinNotEnoughBetting);
        return;
    }
    openMenu("maingila");  // the betting duel
}

void ButtonLobbyHandler::ShowRoom() { world().loadScene(kShowroomSceneNumber); }

void ButtonLobbyHandler::Joki() { openMenu("joki"); }
void ButtonLobbyHandler::SelectMap() { openMenu("selectmap"); }
void ButtonLobbyHandler::ShowInventory() { openMenu("inventory"); }
void ButtonLobbyHandler::About() { openMenu("about"); }
void ButtonLobbyHandler::Misi() { openMenu("misi"); }

void ButtonLobbyHandler::Lobby() {
    engine::logInfo("Lobby()");
    openMenu("title");
}

void ButtonLobbyHandler::ButtonIde() {
    // The setting is read at each press; without a value the player gets an alert and no browser
    // opens.
    const auto page = LobbySettings::socialPage();
    if (!page) {
        engine::logInfo("ButtonIde: no social page set (social_url)");
        alerts::openWithoutAds(alerts::kNoSocialPage);
        return;
    }
    systemBrowser(world()).openUrl(*page);
}

void ButtonLobbyHandler::openMenu(std::string_view name) {
    // The manager is looked up per call, so one registered after onCreate is still found.
    if (MenuManager* menus = MenuManager::Instance.get()) {
        menus->OpenMenu(name);
    } else {
        engine::logWarning("no menu manager to open ", name);
    }
}

}  // namespace game
