// Lenient reading of the answer records. See records.h.
#include "game/backend/records.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/json/bounded_json.h"

namespace game {

namespace {

using Json = nlohmann::json;

// Parses a server answer into a record in two steps. This function admits only text that is a JSON
// object, and its empty result is what makes each tryParse return nothing. The read helpers then
// fetch one field at a time through member(), replacing a missing or mistyped value with false, 0
// or empty text. So "{}" gives a record full of defaults, while "[]" gives no record.
std::optional<Json> object(std::string_view text) {
    engine::BoundedJson read = engine::readBoundedJson(text);
    if (!read.isObject()) return std::nullopt;
    return std::move(read.value);
}

// The pointer refers into `json` and is valid only while that object lives unchanged.
const Json* member(const Json& json, const char* key) {
    const auto found = json.find(key);
    return found == json.end() ? nullptr : &*found;
}

// No conversion takes place: 1 and "true" both read as false.
bool readBool(const Json& json, const char* key) {
    const Json* value = member(json, key);
    return value && value->is_boolean() && value->get<bool>();
}

int readInt(const Json& json, const char* key) {
    const Json* value = member(json, key);
    if (!value || !value->is_number()) return 0;
    const double number = value->get<double>();
    // Checked before the casts below, since converting an out-of-range double to int is undefined.
    // 3.0 reads as 3, while 2.5 and 3000000000 read as 0.
    if (std::trunc(number) != number || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max()) {
        return 0;
    }
    return value->is_number_integer() ? static_cast<int>(value->get<std::int64_t>()) : static_cast<int>(number);
}

std::string readText(const Json& json, const char* key) {
    const Json* value = member(json, key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace

std::optional<Response> Response::tryParse(std::string_view text) {
    const auto json = object(text);
    if (!json) return std::nullopt;
    Response record;
    record.success = readBool(*json, "success");
    if (const Json* data = member(*json, "data"); data && data->is_array()) {
        for (const auto& entry : *data) {
            // Entries that aren't strings are dropped and later ones move up: ["a", 5, "b"]
            // becomes "a", "b".
            if (entry.is_string()) record.data.push_back(entry.get<std::string>());
        }
    }
    return record;
}

std::optional<ResponseBuyMotor> ResponseBuyMotor::tryParse(std::string_view text) {
    const auto json = object(text);
    if (!json) return std::nullopt;
    return ResponseBuyMotor{readBool(*json, "success"), readText(*json, "data")};
}

std::optional<PesanDeveloper> PesanDeveloper::tryParse(std::string_view text) {
    const auto json = object(text);
    if (!json) return std::nullopt;
    return PesanDeveloper{readBool(*json, "info"), readInt(*json, "id"), readText(*json, "text")};
}

std::optional<JokiResponse> JokiResponse::tryParse(std::string_view text) {
    const auto json = object(text);
    if (!json) return std::nullopt;
    return JokiResponse{readText(*json, "result")};
}

std::optional<Carilawanresponse> Carilawanresponse::tryParse(std::string_view text) {
    const auto json = object(text);
    if (!json) return std::nullopt;
    // Values are matched to fields by position, so their order must follow the struct; swapping
    // `room` and `name` would still compile.
    return Carilawanresponse{readInt(*json, "user_id"), readText(*json, "room"), readText(*json, "name"),
                             readInt(*json, "taruhan"), readText(*json, "state")};
}

std::optional<MainGilaRoom> MainGilaRoom::tryParse(std::string_view text) {
    const auto json = object(text);
    if (!json) return std::nullopt;
    // A seat whose id is missing or malformed reads as 0, the same as an empty seat.
    return MainGilaRoom{readText(*json, "room"), readInt(*json, "player1"), readText(*json, "player1name"),
                        readInt(*json, "player2"), readText(*json, "player2name")};
}

}  // namespace game
