// The lobby's buttons. See button_lobby_handler.h.
#include "game/lobby/button_lobby_handler.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/profile_store.h"
#include "game/lobby/bot_grade.h"
#include "game/lobby/lobby_alerts.h"
#include "game/lobby/lobby_settings.h"
#include "game/profile/launcher.h"
#include "game/profile/profile_keys.h"
#include "game/profile/race_mode.h"
#include "game/services/system_browser.h"
#include "game/ui/menu_manager.h"
#include "game/ui/scene_lookup.h"

namespace game {

namespace {
using Operation = void (ButtonLobbyHandler::*)();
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
    {"ButtonIde", &ButtonLobbyHandler::ButtonIde},
};

}  // namespace

void ButtonLobbyHandler::onCreate() {
    if (loading.empty()) loading = findInScene(world(), "loading");
    const engine::Handle<ButtonLobbyHandler> self(this);
    for (const Binding& binding : kBindings) {
        bindButtons(world(), binding.button, [self, operation = binding.operation] {
            if (ButtonLobbyHandler* handler = self.get()) (handler->*operation)();
        });
    }
}

void ButtonLobbyHandler::onStart() { engine::logInfo("ButtonLobbyHandler spawned"); }

bool ButtonLobbyHandler::mayEnter(std::string_view mode) {
    engine::logInfo("FindRoom");
    Launcher* launcher = Launcher::instance.get();
    if (launcher == nullptr) {
        engine::logWarning("FindRoom ", mode, ": no launcher");
        return false;
    }
    if (launcher->isSearching()) {
        engine::logInfo("FindRoom ", mode, " ignored: a search is already running");
        return false;
    }
    if (!Launcher::player) {
        engine::logWarning("FindRoom ", mode, ": no player yet");
        return false;
    }
    const int threshold = raceModeInfo(mode).minimumCoins;
    if (threshold > 0 && Launcher::player->score < threshold) {  // practice has none, even in debt
        alerts::openWithAds(alerts::kCoinNotEnough);
        return false;
    }
    return true;
}

void ButtonLobbyHandler::plainEntry(std::string_view mode) {
    if (mayEnter(mode)) startSearch(mode, 0);
}

void ButtonLobbyHandler::startSearch(std::string_view mode, int botGrade) {
    Launcher& launcher = *Launcher::instance;
    launcher.RaceMode = std::string(mode);
    if (engine::GameObject* panel = loading.get()) panel->setActive(true);
    launcher.FindRoom(botGrade);
}

void ButtonLobbyHandler::FindRoom() {
    if (!mayEnter("liar")) return;
    auto& store = engine::profileStore();
    if (store.has(keys::kSelectedMotor)) {
        const int selected = store.readInt(keys::kSelectedMotor);
        ItemList& items = Launcher::getPlayer().getItems();
        if (items.diSewa(selected) || items.isMotorOwned(selected)) {
            // One race of an active rental, whichever motorcycle is selected.
            items.UseSewa();
        } else {
            store.writeInt(keys::kSelectedMotor, 0);
            engine::logInfo("isMotorOwned false");
        }
    }
    Launcher& launcher = *Launcher::instance;
    launcher.playerState.clear();
    const int grade = drawBotGrade(world().random(), launcher.selectedMotorBot);
    launcher.selectedMotorBot = grade;
    startSearch("liar", grade);
}

void ButtonLobbyHandler::FindRoomResmi() { plainEntry("resmi"); }
void ButtonLobbyHandler::FindRoom4player() { plainEntry("royalrumble"); }
void ButtonLobbyHandler::FindStreetRace() { plainEntry("streetrace"); }
void ButtonLobbyHandler::FindPractice() { plainEntry("practice"); }

void ButtonLobbyHandler::ShowAreaTaruhan() {
    if (!Launcher::player) {
        engine::logWarning("ShowAreaTaruhan: no player yet");
        return;
    }
    if (Launcher::player->score < kBettingAreaMinimumCoins) alerts::openWithAds(alerts::kCoinNotEnoughBetting);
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
    const auto page = LobbySettings::socialPage();
    if (!page) {
        engine::logInfo("ButtonIde: no social page set (social_url)");
        return;
    }
    systemBrowser(world()).openUrl(*page);
}

void ButtonLobbyHandler::openMenu(std::string_view name) {
    if (MenuManager* menus = MenuManager::Instance.get()) {
        menus->OpenMenu(name);
    } else {
        engine::logWarning("no menu manager to open ", name);
    }
}

}  // namespace game
