// Owned items and rentals. See item_list.h.
#include "game/profile/item_list.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/json/bounded_json.h"
#include "engine/store/profile_store.h"
#include "game/profile/profile_keys.h"

namespace game {

namespace {
// Converts the owned items between JSON text and three lists, and keeps a single rental in the
// profile store. The two do not meet: the lists belong to each ItemList value, while diSewa and
// UseSewa work on the store alone. A rented motorcycle is therefore not reported by isMotorOwned,
// and a caller that accepts either must ask both.
std::vector<int> readIntList(const nlohmann::json& object, const char* key) {
    std::vector<int> values;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array()) return values;
    for (const auto& member : *found) {
        // A number written with a fraction, such as 2.0, is a float to the parser and is skipped
        // too.
        if (member.is_number_integer()) values.push_back(member.get<int>());
    }
    return values;
}
std::vector<std::string> readTextList(const nlohmann::json& object, const char* key) {
    std::vector<std::string> values;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array()) return values;
    for (const auto& member : *found) {
        if (member.is_string()) values.push_back(member.get<std::string>());
    }
    return values;
}
}  // namespace

ItemList ItemList::fromJson(std::string_view text) {
    ItemList list;
    if (text.empty()) return list;
    const engine::BoundedJson read = engine::readBoundedJson(text);
    if (!read.isObject()) {
        engine::logWarning("item list unreadable (", read.ok() ? "not an object" : read.refusal, "), owning motor 0 only");
        return list;
    }
    const nlohmann::json& parsed = *read.value;
    list.motor = readIntList(parsed, "motor");
    list.boreup = readIntList(parsed, "boreup");
    list.modif = readTextList(parsed, "modif");
    return list;
}

// Writes the same three keys that fromJson reads, so the lists survive a round trip.
std::string ItemList::toJson() const {
    return nlohmann::json{{"motor", motor}, {"boreup", boreup}, {"modif", modif}}.dump();
}

bool ItemList::diSewa(int indexMotor) const {
    auto& store = engine::profileStore();
    // The presence test comes first, so without a rental no motor index can match, not even 0.
    if (store.has(keys::kSewa) && store.readInt(keys::kSewa) == indexMotor) {
        engine::logInfo("isMotorOwned ||sewa ", indexMotor);
        return true;
    }
    return false;
}

bool ItemList::isMotorOwned(int indexMotor) const {
    if (indexMotor == 0) return true;
    engine::logInfo("isMotorOwned ", indexMotor);
    return std::find(motor.begin(), motor.end(), indexMotor) != motor.end();
}

bool ItemList::UseSewa() {
    auto& store = engine::profileStore();
    if (!store.has(keys::kSewa)) return false;
    engine::ProfileStore::Batch batch(store);  // an ended rental goes with its selection
    // The count is tested before it is lowered. With 2 stored, the first call leaves 1 and the
    // second 0, both keeping the rental; the third ends it and selects motor 0. That ending call
    // also returns true, because a rental was still there when it began.
    const int remaining = store.readInt(keys::kSewaRemain);
    if (remaining > 0) {
        store.writeInt(keys::kSewaRemain, remaining - 1);
    } else {
        store.remove(keys::kSewa);
        store.remove(keys::kSewaRemain);
        store.writeInt(keys::kSelectedMotor, 0);
    }
    return true;
}

}  // namespace game
