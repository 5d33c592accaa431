// The race modes: the text `Launcher::RaceMode` holds, the coins a lobby entry needs, the stake
// the race takes when it starts and the scene the opponent search loads. Empty (no entry yet)
// and unknown texts race on the drag arena like "liar", and pay its stake.
#pragma once

#include <array>
#include <string_view>

namespace game {

// Build numbers of the game's scenes.
inline constexpr int kLobbySceneNumber = 0;
inline constexpr int kDragArenaSceneNumber = 1;
inline constexpr int kShowroomSceneNumber = 2;
inline constexpr int kStreetSceneNumber = 3;
inline constexpr int kOfficialArenaSceneNumber = 4;
inline constexpr int kPracticeSceneNumber = 5;

struct RaceModeInfo {
    std::string_view mode;
    int minimumCoins;  // a lobby entry below it is refused; 0 = no threshold
    int scene;
    int entryStake;    // debited when the player's motorcycle is set up on the start line
};

// The entry stake every paid race takes. An official race may be entered with less (its lower
// threshold), so it can leave the balance below zero.
inline constexpr int kEntryStake = 500;

inline constexpr std::array<RaceModeInfo, 5> kRaceModes{{
    {"liar", 500, kDragArenaSceneNumber, kEntryStake},         // illegal drag race against a bot
    {"resmi", 100, kOfficialArenaSceneNumber, kEntryStake},    // official drag race, stricter start
    {"royalrumble", 500, kDragArenaSceneNumber, kEntryStake},  // four lanes, no bot placed
    {"streetrace", 500, kStreetSceneNumber, kEntryStake},      // long road, AI riders and traffic
    {"practice", 0, kPracticeSceneNumber, 0},                  // no entry fee, no bot
}};

// The mode's row; the drag arena with no threshold and the usual stake for an unknown or empty
// mode.
constexpr RaceModeInfo raceModeInfo(std::string_view mode) {
    for (const RaceModeInfo& info : kRaceModes) {
        if (info.mode == mode) return info;
    }
    return {mode, 0, kDragArenaSceneNumber, kEntryStake};
}

// The betting area's entry test (it has no race mode of its own).
inline constexpr int kBettingAreaMinimumCoins = 7000;

}  // namespace game
