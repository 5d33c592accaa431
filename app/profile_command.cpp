// The profile command. The password is never printed: only whether one is stored.
#include "app/profile_command.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "engine/store/profile_store.h"

namespace app {

namespace {
void printCredentialPresence(engine::ProfileStore& store, const std::string& key) {
    std::cout << (store.has(key) ? "present" : "absent") << "\n";
}

int usage(const char* why) {
    std::cerr << "gaspol profile: " << why << "\n" << usageText() << "\n";
    return 2;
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
        std::int32_t number = 0;
        const char* end = value.data() + value.size();
        auto [at, error] = std::from_chars(value.data(), end, number);
        const bool whole = !value.empty() && error == std::errc() && at == end;
        if (whole && !engine::ProfileStore::isCredentialKey(key)) {
            store.writeInt(key, number);
        } else {
            store.writeText(key, value);
        }
        return 0;
    }
    if (command == "delete" && words.size() == 2) {
        store.remove(words[1]);
        return 0;
    }
    return usage(("unknown or incomplete profile command '" + command + "'").c_str());
}

}  // namespace app
