// The start banner. See scene_before_race_info.h.
#include "game/match/scene_before_race_info.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/profile_store.h"
#include "game/match/opponent_nicknames.h"
#include "game/profile/profile_keys.h"

namespace game {

// Fills both names inside one try and then writes them to whichever texts are set; an exception at
// either step replaces both, even a player name already read.
void SceneBeforeRaceInfo::onStart() {
    try {
        auto& store = engine::profileStore();
        playerSatuName = store.has(keys::kName) ? store.readText(keys::kName) : "Player";
        const auto& names = opponentNicknames();
        // The upper bound is exclusive, so 116 nicknames give indices 0 to 115 and the index stays
        // inside the array.
        playerDuaName = std::string(names[static_cast<std::size_t>(
            world().random().intExclusive(0, static_cast<int>(names.size())))]);
    } catch (const std::exception& failure) {
        engine::logWarning("start banner: ", failure.what());
        playerSatuName = "Player";
        playerDuaName = "Unknow";
    }
    if (engine::Text* text = playerSatuNameText.get()) text->text = playerSatuName;
    if (engine::Text* text = playerDuaNameText.get()) text->text = playerDuaName;
}

}  // namespace game
