// The profile command. The password is never printed: only whether one is stored.
#include "app/profile_command.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "engine/store/profile_store.h"
#include "game/profile/profile_keys.h"

namespace app {

namespace {
void printCredentialPresence(engine::ProfileStore& store, const std::string& key) {
    std::cout << (store.has(key) ? "present" : "absent") << "\n";
}

int usage(const char* why) {
    std::cerr << "gaspol profile: " << why << "\n" << usageText() << "\n";
    return 2;
}
// A decimal integer, with an optional sign: what the user meant as a number, in range or not.
bool looksLikeInteger(const std::string& value) {
    const std::size_t digits = !value.empty() && (value[0] == '-' || value[0] == '+') ? 1 : 0;
    return value.size() > digits && value.find_first_not_of("0123456789", digits) == std::string::npos;
}

std::optional<std::int32_t> wholeInt32(const std::string& value) {
    std::int32_t number = 0;
    const char* begin = value.data() + (value.rfind('+', 0) == 0 ? 1 : 0);
    const char* end = value.data() + value.size();
    const auto [at, error] = std::from_chars(begin, end, number);
    if (value.empty() || error != std::errc() || at != end) return std::nullopt;
    return number;
}

// Known keys take their own kind (an int key only a 32-bit whole number, a text key any text,
// even digits); an unknown key is an int when the value is one, else text. A number that does
// not fit 32 bits is refused rather than kept as text, which every reader of the key would
// read as 0.
int setValue(engine::ProfileStore& store, const std::string& key, const std::string& value) {
    const std::optional<game::keys::KeyKind> kind =
        engine::ProfileStore::isCredentialKey(key) ? game::keys::KeyKind::Text : game::keys::kindOfKey(key);
    const std::optional<std::int32_t> number = wholeInt32(value);
    if (kind == game::keys::KeyKind::Text) {
        store.writeText(key, value);
        return 0;
    }
    if (!number && (kind == game::keys::KeyKind::Int || looksLikeInteger(value))) {
        std::cerr << "gaspol profile: '" << key << "' holds a whole number from -2147483648 to 2147483647; '"
                  << value << "' is not one, nothing was stored\n";
        return 2;
    }
    if (number) {
        store.writeInt(key, *number);
    } else {
        store.writeText(key, value);
    }
    return 0;
}
}  // namespace

int runProfileCommand(engine::ProfileStore& store, const std::vector<std::string>& words) {
    if (words.empty()) return usage("a profile command is needed");
    const std::string& command = words[0];
    if (command == "dump" && words.size() == 1) {
        nlohmann::json values = nlohmann::json::object();
        for (const auto& entry : store.entries()) {
            values[entry.key] = entry.isInt ? nlohmann::json(entry.intValue) : nlohmann::json(entry.textValue);
        }
        nlohmann::json out{{"store", store.path()},
                           {"values", values},
                           {"password", store.has("password") ? "present" : "absent"}};
        std::cout << out.dump(2) << "\n";
        return 0;
    }
    if (command == "get" && words.size() == 2) {
        const std::string& key = words[1];
        if (engine::ProfileStore::isCredentialKey(key)) {
            printCredentialPresence(store, key);
            return 0;
        }
        if (!store.has(key)) {
            std::cerr << "gaspol profile: no value under '" << key << "'\n";
            return 1;
        }
        for (const auto& entry : store.entries()) {
            if (entry.key != key) continue;
            if (entry.isInt) {
                std::cout << entry.intValue << "\n";
            } else {
                std::cout << entry.textValue << "\n";
            }
        }
        return 0;
    }
    if (command == "set" && words.size() == 3) {
        const std::string& key = words[1];
        const std::string& value = words[2];
        if (key.empty()) return usage("the key is empty");
        return setValue(store, key, value);
    }
    if (command == "delete" && words.size() == 2) {
        store.remove(words[1]);
        return 0;
    }
    return usage(("unknown or incomplete profile command '" + command + "'").c_str());
}

}  // namespace app
