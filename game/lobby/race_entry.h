// The one way into a race, taken by the lobby's mode buttons and by `gaspol race` alike, so
// the two cannot let different players in.
//
// In order: the balance (`Launcher::player->score`) against the mode's threshold (none for a
// mode without one, in debt too; below it the entry is refused with "Coin is not enough !!
// add more coin" and nothing changes); the motorcycle (a given one is written as the
// selection as it is; otherwise, where the mode's row says so, the lobby's garage check: a
// selection neither rented nor owned falls back to motor 0, and one race of an active rental
// is used); the launcher's `playerState` cleared; the bot's grade (drawn where the row says
// so, bot_grade.h, else 0) into `selectedMotorBot`; the mode into `RaceMode`. What follows is
// the caller's: the lobby starts the opponent search, the race command loads the scene. No
// coins move here: the entry stake is taken when the race starts.
#pragma once

#include <optional>
#include <string>

#include "engine/core/random.h"
#include "game/profile/race_mode.h"

namespace game {

struct EntryChoices {
    std::optional<int> motor;  // ride this motorcycle: written to "selectedMotor", unchecked
    bool garageCheck = true;   // without a motor: check the selection as the lobby does
};

struct RaceEntry {
    bool entered = false;
    std::string alert;  // refused: the alert that says why (empty without a launcher or player)
    int botGrade = 0;   // entered: the grade handed to the launcher
};

RaceEntry enterRace(const RaceModeInfo& mode, engine::Random& random, const EntryChoices& choices = {});

// Whether the balance lets a player into the mode (the entry's first test).
bool balanceAdmits(const RaceModeInfo& mode, int balance);

}  // namespace game
