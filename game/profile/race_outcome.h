// The outcome of one race: who won, when each rider finished, how the player lost if he did,
// the time slips, and whether the race has been settled (the win paid, the result shown).
//
// The launcher holds the current race's record (`Launcher::instance->outcome`); the room
// manager starts it afresh whenever a race scene loads. The race rules write it as the race
// goes; the result screens, the race command, replays and reports read it. It outlives the
// race scene, so a race left for the lobby keeps its result.
//
// A win is decided the moment the player crosses the line first, and paid when the win alert
// shows. A player who leaves in between (the back button, the window closing, a stop signal)
// must still get the stake: `settleDecidedWin()` pays a decided, unpaid win exactly once, and
// every way out of a race calls it.
#pragma once

#include <array>
#include <optional>

namespace game {

// The drag racer's time slip of one run, in seconds from the start line (reaction: from the
// third light, negative when the rider left early); speeds in km/h. A mark not reached stays
// empty.
struct TimeSlipMarks {
    std::optional<double> reaction, ft60, ft330, m201, m201_speed, et, trap_speed;
};

// What the player's motorcycle raced with, as its set-up applied it: the catalogue model, the
// garage's stat levels (held to their caps), the bore-up and whether the engine was to blow.
struct RiderMachine {
    int motorIndex = -1;  // -1: no player motorcycle set up (yet)
    const char* motorType = "";
    int engineLevel = 0, banLevel = 0, shockLevel = 0, frameLevel = 0;
    int boreup = 0;
    bool engineBlow = false;
};

// One of the bots of a race with several (the street race, in lane order): when it finished,
// in seconds from the third light (to the frame), and how often the road AI put it back.
struct RivalRun {
    std::optional<double> finish;
    int respawns = 0;
};

struct RaceOutcome {
    static constexpr int kMaxRivals = 3;
    enum class Winner { none, player, bot };
    Winner winner = Winner::none;
    // Game time (since the scene loaded) of the third light, once the race is on.
    std::optional<double> greenLightAt;
    // Seconds from the third light to the crossing of the finish.
    std::optional<double> playerFinish, botFinish;
    bool falseStart = false;  // the player left before the green light
    bool crashed = false;     // the player came off and lost by it
    int stakeDue = 0;         // what a decided win pays
    bool stakePaid = false;
    bool stakeTaken = false;   // a lost stake has been debited (the road race debits it once, at its end)
    bool resultShown = false;  // the win or defeat alert is up
    TimeSlipMarks playerSlip, botSlip;
    RiderMachine playerMachine;
    std::array<RivalRun, kMaxRivals> rivals{};
    int rivalCount = 0;  // rivals followed; a two-rider race keeps only `botFinish`

    bool decided() const { return winner != Winner::none; }
    bool winUnpaid() const { return winner == Winner::player && !stakePaid; }
};

// The current race's record, or nullptr when no launcher lives.
RaceOutcome* currentOutcome();

// Pays the current race's decided win through the wallet if it has not been paid yet; true
// when it paid now. Does nothing (false) for a race that is undecided, lost or paid already.
bool settleDecidedWin();

}  // namespace game
