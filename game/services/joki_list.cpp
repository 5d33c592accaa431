// See joki_list.h.
#include "game/services/joki_list.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/net/web_client.h"
#include "engine/store/profile_store.h"
#include "game/backend/backend_api.h"
#include "game/backend/records.h"
#include "game/profile/launcher.h"
#include "game/profile/profile_keys.h"
#include "game/ui/menu_manager.h"
#include "game/ui/scene_lookup.h"

namespace game {

namespace {

constexpr const char* kNetworkFailed = "Gagal ,periksa jaringan kamu dan ulangi beberapa saat lagi";
constexpr const char* kRankFailed = "Login gagal ,periksa jaringan kamu dan ulangi beberapa saat lagi";

// Gives an empty handle when the object is missing or has no text component. show() ignores such a
// handle, so a scene may leave out any of the three texts.
engine::Handle<engine::Text> textNamed(const engine::World& world, const char* name) {
    engine::GameObject* object = findInScene(world, name);
    engine::Text* text = object != nullptr ? object->getComponent<engine::Text>() : nullptr;
    return text != nullptr ? engine::Handle<engine::Text>(*text) : engine::Handle<engine::Text>();
}

void show(const engine::Handle<engine::Text>& widget, const std::string& text) {
    if (engine::Text* shown = widget.get()) shown->text = text;
}

// Both alert kinds go through the one menu manager. Without it the text goes to the log as a
// warning, so the failure still leaves a trace.
void alert(const std::string& text, bool withAds) {
    MenuManager* menus = MenuManager::Instance.get();
    if (menus == nullptr) {
        engine::logWarning("no menu manager for the alert: ", text);
    } else if (withAds) {
        menus->OpenAlert(text);
    } else {
        menus->OpenAlertWithoutAds(text);
    }
}

}  // namespace

void jokiList::onStart() {
    // Widgets already set are kept, and only empty ones are looked up by name. This comes before
    // the routines start because they write to these handles.
    if (!JokiText) JokiText = textNamed(world(), "JokiText");
    if (!historyText) historyText = textNamed(world(), "historyText");
    if (!rankPlayerText) rankPlayerText = textNamed(world(), "rankPlayerText");
    startRoutine("rankings", rankings());
    startRoutine("raceHistory", raceHistory());
    // The id is passed by value, so the request stays with this player even if Launcher::player
    // changes while it is under way.
    if (Launcher::player) startRoutine("ownRank", ownRank(Launcher::player->user_id));
}

engine::Routine jokiList::rankings() {
    engine::logInfo("joki init");
    engine::WebClient* web = world().findSystem<engine::WebClient>();
    // A missing web client gives a null request. That skips the wait and then takes the same path
    // as a failed request, so the player sees the same alert in both cases.
    const auto request = web != nullptr ? backend::rankings(*web) : nullptr;
    if (request) co_await engine::waitFor(request);
    if (!request || request->failed()) {
        alert(kNetworkFailed, false);
        co_return;
    }
    engine::logInfo("Received: ", request->body());
    // An answer that arrives but does not parse leaves the text as it was and opens no alert. Only
    // a failed or missing request does that.
    if (const auto answer = JokiResponse::tryParse(request->body())) show(JokiText, answer->result);
}

// Takes the same steps as rankings(), but its failure alert is the kind with ads. When both
// requests fail, each asks for its own alert.
engine::Routine jokiList::raceHistory() {
    engine::logInfo("joki init");
    engine::WebClient* web = world().findSystem<engine::WebClient>();
    const auto request = web != nullptr ? backend::historyRace(*web) : nullptr;
    if (request) co_await engine::waitFor(request);
    if (!request || request->failed()) {
        alert(kNetworkFailed, true);
        co_return;
    }
    engine::logInfo(request->body());
    if (const auto answer = JokiResponse::tryParse(request->body())) show(historyText, answer->result);
}

// The request carries the player's id, and its failure text speaks of a failed login instead of
// the plain network message used by the other two.
engine::Routine jokiList::ownRank(int userId) {
    engine::logInfo("init GetRank");
    engine::WebClient* web = world().findSystem<engine::WebClient>();
    const auto request = web != nullptr ? backend::myRank(*web, userId) : nullptr;
    if (request) co_await engine::waitFor(request);
    if (!request || request->failed()) {
        alert(kRankFailed, false);
        co_return;
    }
    engine::logInfo("uwr.downloadHandler.text ", request->body());
    const auto answer = JokiResponse::tryParse(request->body());
    if (!answer) co_return;
    auto& store = engine::profileStore();
    // The name is read after the answer has come, so one stored during the wait is used. With the
    // name "Sari" and the result "12" the text becomes "Rank Sari 12".
    const std::string who = store.has(keys::kName) ? store.readText(keys::kName) : std::string("kamu");
    show(rankPlayerText, "Rank " + who + " " + answer->result);
}

}  // namespace game
