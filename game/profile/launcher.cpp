// The launcher holder. See launcher.h.
#include "game/profile/launcher.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/json/bounded_json.h"
#include "engine/store/profile_store.h"
#include "game/profile/launcher_server.h"
#include "game/profile/profile_keys.h"
#include "game/profile/race_mode.h"
#include "game/ui/menu_manager.h"
#include "game/ui/title_info.h"

namespace game {

// Holds the one shared player record, moves the game between lobby, showroom and race scenes, and
// talks to the game server. The record and the registered instance are static, so other code
// reaches them without a scene lookup. Anything that waits runs as a routine: a public method
// starts it and returns at once, and the routine later changes the scene, replaces the record or
// just logs the outcome. Server routines look up LauncherServer themselves and end early when the
// world has none.
std::optional<PlayerInfo> Launcher::player;
engine::Handle<Launcher> Launcher::instance;

void Launcher::onCreate() {
    if (Launcher* older = instance.get(); older != nullptr && older != this) {
        world().destroy(engine::ObjectHandle(older->gameObject()));
    }
    instance = this;
    world().keepAcrossScenes(gameObject());
}

void Launcher::onStart() {
    engine::logInfo("Launcher start");
    hasPlayer = false;
}

// Only the registered launcher clears the handle. When a newer one has replaced it in onCreate,
// the older one's destruction must leave the new registration alone, whichever of the two steps
// runs first.
void Launcher::onDestroy() {
    if (instance.get() == this) instance.reset();
}

PlayerInfo& Launcher::getPlayer() {
    if (!player) throw std::logic_error("no current player");
    return *player;
}

void Launcher::SetPlayer(PlayerInfo p) {
    engine::logInfo("player info revamp ", p.name);
    player = std::move(p);
    if (TitleInfo* title = TitleInfo::Instance.get()) {
        engine::logInfo("TitleInfo.Instance != null");
        // The argument has been moved from by now, so the title reads the stored record.
        title->ChangePlayerNickNameTxt(player->name);
        title->UpdatePlayerScore(player->score);
    } else {
        engine::logInfo("TitleInfo.Instance == null");
    }
}

void Launcher::JoinGame(PlayerInfo p) {
    player = std::move(p);
    TitleInfo& title = *TitleInfo::Instance;
    title.ChangePlayerNickNameTxt(player->name);
    title.UpdatePlayerScore(player->score);
}

bool Launcher::IsConnected() { return player.has_value() && player->user_id > 1; }

void Launcher::RefreshScoreText() {
    try {
        const int score = engine::profileStore().readInt(keys::kScore);
        if (TitleInfo* title = TitleInfo::Instance.get()) title->UpdatePlayerScore(score);
        // Throws when there is no player, which the catch absorbs; the title screen has already
        // been given the score by then.
        getPlayer().score = score;
    } catch (const std::exception&) {
        // Nothing to refresh yet (no store or no player): the display keeps its last value.
    }
}

void Launcher::FindRoom(int selectedMotorBotGrade) {
    playerState.clear();
    selectedMotorBot = selectedMotorBotGrade;
    startRoutine("SearchOpponent", searchOpponent());
}

// RaceMode is read after the wait, not when the search starts, so a mode changed during those
// seconds decides which scene loads. An opponent flagged in hasPlayer by then suppresses the scene
// load, but the search still ends.
engine::Routine Launcher::searchOpponent() {
    searching_ = true;
    engine::logInfo("Started Coroutine at timestamp : ", world().time().time);
    co_await engine::waitSeconds(kSearchSeconds);
    if (!hasPlayer) {
        engine::logInfo("Play with bot ", RaceMode);
        const RaceModeInfo& track = raceModeInfo(RaceMode);
        if (!track.searchLog.empty()) engine::logInfo(track.searchLog);
        world().loadScene(track.scene);
    }
    engine::logInfo("Finished Coroutine at timestamp : ", world().time().time);
    searching_ = false;
}

void Launcher::BackToLobby() { world().loadScene(kLobbySceneNumber); }

void Launcher::LeaveRoom() { world().loadScene(kLobbySceneNumber); }

void Launcher::BackToLobbyFromGame() {
    world().loadScene(kLobbySceneNumber);
    currentLevel = 0;
}

void Launcher::RestartGame() { startRoutine("RestartGame", restartAfterDelay()); }

engine::Routine Launcher::restartAfterDelay() {
    co_await engine::waitSeconds(kRestartSeconds);
    world().loadScene(kLobbySceneNumber);
}

void Launcher::ShowRoom() { world().loadScene(kShowroomSceneNumber); }

void Launcher::JoinLobbyOffline() {
    playerState = "joinedlobby";
    if (MenuManager* menus = MenuManager::Instance.get()) menus->OpenMenu("title");
    engine::logInfo("set title");
    // The record may still be empty here, as this path needs no login, so it is tested before use.
    if (TitleInfo* title = TitleInfo::Instance.get(); title != nullptr && player) {
        title->ChangePlayerNickNameTxt(player->name);
        title->UpdatePlayerScore(player->score);
    }
    if (engine::GameObject* panel = loading.get()) panel->setActive(false);
    if (engine::GameObject* panel = loadingWIthInfo.get()) {
        panel->setActive(false);
        world().destroy(loadingWIthInfo);
    }
}

void Launcher::ReloadPlayer() {
    auto& store = engine::profileStore();
    startRoutine("ReloadPlayer", reloadPlayer(store.readText(keys::kEmail), store.readText(keys::kPassword)));
}

// The strings are taken by value because the routine outlives the call that starts it; references
// to the caller's temporaries would dangle after the first wait. Every early exit leaves the
// current record as it was.
engine::Routine Launcher::reloadPlayer(std::string email, std::string password) {
    LauncherServer* server = world().findSystem<LauncherServer>();
    if (server == nullptr) {
        engine::logInfo("failed reload player login: no game server in this world");
        co_return;
    }
    const auto request = server->login(email, password);
    co_await engine::waitFor(request);
    if (request->failed()) {
        engine::logInfo("failed reload player login");
        co_return;
    }
    // Checked before parsing, so an answer that is not a JSON object never reaches the record.
    if (!engine::readBoundedJson(request->body()).isObject()) {
        engine::logInfo("null");
        co_return;
    }
    PlayerInfo reloaded = PlayerInfo::fromJson(request->body());
    // The token must be registered with the log before the next line writes the body that contains
    // it.
    if (!reloaded.token.empty()) engine::Log::instance().addSecret(reloaded.token);
    engine::logInfo("Received: ", request->body());
    // An answer with a user id of 0 or below is only logged, and the player keeps the record held
    // so far.
    if (reloaded.user_id > 0) {
        player = std::move(reloaded);
    } else {
        engine::logInfo("user_id ", reloaded.user_id);
    }
}

void Launcher::PostActivity(int user_id, const std::string& event, const std::string& data) {
    engine::logInfo("911 PostActiviyRequest");
    // Kept before the connection test, so reports made offline are listed too, though they are not
    // sent later from here.
    activityReports.push_back({user_id, event, data});
    if (IsConnected() && world().findSystem<LauncherServer>() != nullptr) {
        startRoutine("PostActivity", sendActivity(user_id, event, data));
    }
}

// Takes copies of the texts, since PostActivity's references may be gone by the time the request
// is finished.
engine::Routine Launcher::sendActivity(int user_id, std::string event, std::string data) {
    LauncherServer* server = world().findSystem<LauncherServer>();
    if (server == nullptr) co_return;
    // Fire-and-forget: nothing acts on the outcome; a failure is only noted for the log.
    const auto request = server->history(user_id, event, data);
    co_await engine::waitFor(request);
    if (request->failed()) engine::logDebug("activity report not stored: status ", request->status(), " ", request->error());
}

void Launcher::cariLawan(int user_id, const std::string& roomname) {
    engine::logInfo("cariLawan");
    startRoutine("cariLawan", joinDuelRoom(user_id, roomname));
}

// Success leaves no trace on this side: no member changes and no scene loads, and a failure is
// only logged.
engine::Routine Launcher::joinDuelRoom(int user_id, std::string roomname) {
    LauncherServer* server = world().findSystem<LauncherServer>();
    if (server == nullptr) {
        engine::logInfo("failed get main gila request: no game server in this world");
        co_return;
    }
    const auto request = server->mainGila(user_id, roomname);
    co_await engine::waitFor(request);
    if (request->failed()) engine::logInfo("failed get main gila request");
}

}  // namespace game
