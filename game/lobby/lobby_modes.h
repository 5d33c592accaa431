// How the lobby shows each race mode: the mode button's name, its caption and second line, and
// its colour, one entry per row of the track table (race_mode.h) in the table's order. The
// lobby's row of mode buttons and the MAP menu's mode buttons both read it, so a mode reads the
// same in both places; the MAP menu's buttons are named "MapMode_" + the mode's text, and
// `ButtonLobbyHandler` binds each to the same entry as the lobby's button.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "game/profile/race_mode.h"

namespace game {

struct LobbyMode {
    const char* button;   // the lobby's mode button
    const char* caption;  // "LIAR"
    const char* line;     // what the race is: "street drag"
    glm::vec4 colour;
    const RaceModeInfo& row;
};

inline const std::array<LobbyMode, kRaceModes.size()> kLobbyModes{{
    {"FindRoom", "LIAR", "street drag", {0.9f, 0.3f, 0.15f, 0.95f}, raceModeRow("liar")},
    {"FindRoomResmi", "RESMI", "official strip", {0.2f, 0.55f, 0.95f, 0.95f}, raceModeRow("resmi")},
    {"FindRoom4player", "ROYAL RUMBLE", "four lanes", {0.65f, 0.3f, 0.85f, 0.95f}, raceModeRow("royalrumble")},
    {"FindStreetRace", "STREET RACE", "traffic", {0.15f, 0.65f, 0.55f, 0.95f}, raceModeRow("streetrace")},
    {"FindPractice", "PRACTICE", "free run", {0.45f, 0.45f, 0.5f, 0.95f}, raceModeRow("practice")},
}};

// The lobby's face of a track-table row (every row has one: a test holds them together).
inline const LobbyMode* lobbyMode(const RaceModeInfo& row) {
    for (const LobbyMode& mode : kLobbyModes) {
        if (&mode.row == &row) return &mode;
    }
    return nullptr;
}

// The MAP menu's button of a mode: "MapMode_liar", "MapMode_resmi", ...
inline constexpr std::string_view kMapModeButtonPrefix = "MapMode_";
inline std::string mapModeButton(const RaceModeInfo& row) {
    return std::string(kMapModeButtonPrefix) + std::string(row.mode);
}

}  // namespace game
