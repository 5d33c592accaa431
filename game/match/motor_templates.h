// The object templates of the catalogue motorcycles (indices 0 to 3): the player's and the bot's
// template name of each model, the one list both the spawner and the template builder read.
// The official race's lane bots are the bot templates with a "Resmi_" prefix.
#pragma once

#include <array>
#include <string>

namespace game {

struct MotorTemplates {
    const char* player;  // manual gearbox
    const char* bot;     // automatic gearbox
};

inline constexpr std::array<MotorTemplates, 4> kMotorTemplates{{
    {"MotorBeat_backup", "MotorBeat_backup_bot"},  // Beat Original
    {"cb_100_player", "cb_100_bot"},               // CB 100
    {"metic_modif_player", "metic_modif_bot"},     // Metic Modif
    {"Ninja_Modif_player", "Ninja_Modif_bot"},     // Ninja R Modif
}};

// One name of every model, by motorcycle index: `side` picks the player's or the bot's.
inline std::array<std::string, 4> motorTemplateNames(const char* MotorTemplates::*side) {
    std::array<std::string, 4> names;
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = kMotorTemplates[i].*side;
    return names;
}

}  // namespace game
