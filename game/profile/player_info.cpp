// The player record. See player_info.h.
#include "game/profile/player_info.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/json/bounded_json.h"

namespace game {

namespace {
// Turns JSON text into a player record and back. The two readers return nothing for an absent,
// mistyped or out-of-range value, and `fromJson` replaces that with 0 or empty text, so one bad
// field does not cost the others. `item` stays text until `getItems` parses it; from then on the
// list and the text are separate, and whoever changes one must update the other.
std::optional<int> readInt(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) return std::nullopt;
    if (found->is_number_integer()) {
        // Read as 64 bits first, so 3000000000 is refused by the range test instead of being cut
        // down to a wrong int.
        const auto value = found->get<std::int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(value);
    }
    if (found->is_number_float()) {
        const double value = found->get<double>();
        // Whole floats count as integers: 1500.0 reads as 1500, 1500.5 as absent. The range test
        // must precede the cast, which is undefined for a double outside int.
        if (std::trunc(value) != value || value < std::numeric_limits<int>::min() ||
            value > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(value);
    }
    return std::nullopt;
}
std::optional<std::string> readText(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}
}  // namespace

PlayerInfo PlayerInfo::fromJson(std::string_view text) {
    PlayerInfo record;
    const engine::BoundedJson read = engine::readBoundedJson(text);
    if (!read.isObject()) {
        engine::logWarning("player record unreadable (", read.ok() ? "not an object" : read.refusal, "): ",
                           text.substr(0, 200));
        // The caller gets a default record with user id 0, not an exception.
        return record;
    }
    const nlohmann::json& parsed = *read.value;
    record.user_id = readInt(parsed, "user_id").value_or(0);
    record.name = readText(parsed, "name").value_or("");
    record.score = readInt(parsed, "score").value_or(0);
    record.token = readText(parsed, "token").value_or("");
    if (const auto item = parsed.find("item"); item != parsed.end()) {
        if (item->is_string()) {
            record.item = item->get<std::string>();
        } else if (item->is_object()) {
            // Kept as text, so both forms reach `InitItems` alike; any other type leaves `item`
            // empty.
            record.item = item->dump();
        }
    }
    return record;
}

std::string PlayerInfo::toJson() const {
    // The mask makes this output unfit for restoring a session: read back, a present token would
    // become "***".
    nlohmann::json out{{"user_id", user_id}, {"name", name}, {"item", item}, {"score", score},
                       {"token", token.empty() ? nlohmann::json(nullptr) : nlohmann::json("***")}};
    return out.dump();
}

ItemList& PlayerInfo::getItems() {
    if (!itemList) InitItems(item);
    return *itemList;
}

// Replaces any list already built, including changes not yet written back to `item`, and leaves
// `item` itself untouched.
void PlayerInfo::InitItems(std::string_view itemjson) { itemList = ItemList::fromJson(itemjson); }

}  // namespace game
