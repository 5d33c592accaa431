// The launcher holder. See launcher.h.
#include "game/profile/launcher.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/profile_store.h"
#include "game/profile/profile_keys.h"
#include "game/ui/title_info.h"

namespace game {

std::optional<PlayerInfo> Launcher::player;
engine::Handle<Launcher> Launcher::instance;

void Launcher::onCreate() {
    if (Launcher* older = instance.get(); older != nullptr && older != this) {
        world().destroy(engine::ObjectHandle(older->gameObject()));
    }
    instance = this;
    world().keepAcrossScenes(gameObject());
}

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
        getPlayer().score = score;
    } catch (const std::exception&) {
        // Nothing to refresh yet (no store or no player): the display keeps its last value.
    }
}

void Launcher::PostActivity(int user_id, const std::string& event, const std::string& data) {
    engine::logInfo("PostActivity ", event, " ", data);
    activityReports.push_back({user_id, event, data});
}

}  // namespace game
