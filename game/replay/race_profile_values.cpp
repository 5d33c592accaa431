// The profile values of a race. See race_profile_values.h.
#include "game/replay/race_profile_values.h"

#include <array>
#include <string_view>

#include "engine/store/profile_store.h"
#include "game/profile/profile_keys.h"

namespace game {

namespace {
// Decides which profile entries travel with a replay, and copies them out of a store and back into
// one. Both directions pass through the same key test, so an entry outside the list is neither
// captured nor written, even when a file contains it. Capture keeps the store's order and restore
// writes in that order.
constexpr std::array<std::string_view, 15> kRaceKeys{
    keys::kUserId,    keys::kName,        keys::kScore,       keys::kSelectedMotor, keys::kSewa,
    keys::kSewaRemain, keys::kBoreup,     keys::kFromGame,    keys::kHistoryLastRace, keys::kWinRace,
    keys::kItem,      keys::kMotorBody,   keys::kVelgColor,   keys::kLevelStreet,   "last_race"};
constexpr std::array<std::string_view, 4> kStatPrefixes{keys::kEngineStat, keys::kBanStat, keys::kShockStat,
                                                        keys::kFrameStat};
}  // namespace

bool raceReadsProfileKey(std::string_view key) {
    for (std::string_view known : kRaceKeys) {
        if (key == known) return true;
    }
    for (std::string_view prefix : kStatPrefixes) {
        // The size test comes first, so that key[prefix.size()] is inside the key. With a prefix
        // "ab", "ab_2" matches, while "ab" and "abc_2" do not.
        if (key.size() > prefix.size() && key.substr(0, prefix.size()) == prefix && key[prefix.size()] == '_') {
            return true;
        }
    }
    return false;
}

std::vector<ProfileValue> captureRaceProfile(const engine::ProfileStore& store) {
    std::vector<ProfileValue> values;
    for (const engine::ProfileStore::Entry& entry : store.entries()) {
        if (!raceReadsProfileKey(entry.key)) continue;
        ProfileValue value;
        value.key = entry.key;
        value.isText = !entry.isInt;
        value.number = entry.intValue;
        value.text = entry.textValue;
        values.push_back(std::move(value));
    }
    return values;
}

// Nothing is erased first: a key the store already has and the list lacks keeps its old value.
void restoreRaceProfile(engine::ProfileStore& store, const std::vector<ProfileValue>& values) {
    for (const ProfileValue& value : values) {
        if (!raceReadsProfileKey(value.key)) continue;  // a file may say anything
        if (value.isText) {
            store.writeText(value.key, value.text);
        } else {
            store.writeInt(value.key, value.number);
        }
    }
}

}  // namespace game
