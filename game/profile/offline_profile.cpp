// The offline profile. See offline_profile.h.
#include "game/profile/offline_profile.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/json/bounded_json.h"
#include "engine/store/profile_store.h"
#include "game/profile/launcher.h"
#include "game/profile/player_info.h"
#include "game/profile/profile_keys.h"

namespace game {

// Builds, stores and restores the player who plays without a server. Sign-up and title start both
// turn the JSON template into a record through `PlayerInfo::fromJson` and hand it to the launcher.
// The store keeps the plain nickname and the template adds the leading space, so "Budi" becomes "
// Budi" at each start without gathering more spaces. Owned items live in the store's text, the
// record's text and its parsed list, which `keepOwnedMotor` brings into step.
std::string offlineProfileTemplate(std::string_view nickname, int score) {
    nlohmann::json profile{
        {"user_id", kOfflineUserId},
        {"name", " " + std::string(nickname)},
        {"email", "offline@player.local"},  // placeholder, ignored by the record
        {"password", "offline"},            // placeholder, ignored by the record
        {"token", nullptr},
        {"item", nlohmann::json::parse(offlineItemText())},
        {"score", score},
        {"last_action", "2020-01-01 00:00:00"},  // placeholder, ignored by the record
    };
    return profile.dump();
}

void offlineSignUp(std::string_view nickname) {
    auto& store = engine::profileStore();
    {
        // The whole profile or none of it: a half-made one would be taken for a player.
        engine::ProfileStore::Batch batch(store);
        // `restoreStoredPlayer` takes the presence of this key as proof that a profile exists.
        store.writeInt(keys::kUserId, kOfflineUserId);
        store.writeText(keys::kEmail, nickname);
        store.writeText(keys::kPassword, nickname);
        store.writeText(keys::kName, nickname);
        store.writeText(keys::kItem, offlineItemText());
        store.writeInt(keys::kScore, kOfflineStartingCoins);
    }
    const std::string profile = offlineProfileTemplate(nickname, kOfflineStartingCoins);
    engine::logInfo(profile);
    Launcher::SetPlayer(PlayerInfo::fromJson(profile));
}

bool restoreStoredPlayer() {
    auto& store = engine::profileStore();
    if (!store.has(keys::kUserId)) return false;
    const std::string profile = offlineProfileTemplate(store.readText(keys::kName), store.readInt(keys::kScore));
    PlayerInfo record = PlayerInfo::fromJson(profile);
    // The template grants motor 0 only, so the stored purchases replace its items here, before the
    // first `getItems()` call fixes the parsed list.
    record.item = storedItemText();
    Launcher::SetPlayer(std::move(record));
    return true;
}

std::string offlineItemText() {
    // The inner `{0}` becomes a one-element array, giving {"boreup":[],"modif":"","motor":[0]}.
    return nlohmann::json{{"motor", {0}}, {"boreup", nlohmann::json::array()}, {"modif", ""}}.dump();
}

std::string storedItemText() {
    const std::string stored = engine::profileStore().readText(keys::kItem);
    // Only the outer shape is tested: "[0]" is valid JSON but no object, so it falls back to the
    // template.
    if (engine::readBoundedJson(stored).isObject()) return stored;
    return offlineItemText();
}

void keepOwnedMotor(int indexMotor) {
    if (!Launcher::player) return;
    PlayerInfo& player = *Launcher::player;
    ItemList& items = player.getItems();
    if (!items.isMotorOwned(indexMotor)) items.motor.push_back(indexMotor);
    // The text is regenerated from the list, since a list already built would not notice a change
    // made to `item` alone.
    player.item = items.toJson();
    engine::profileStore().writeText(keys::kItem, player.item);
}

}  // namespace game
