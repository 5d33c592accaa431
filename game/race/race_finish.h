// What a race records when its first rider crosses the line, the same whichever motorcycle
// controller (the drag one or the street's road one) carries the finisher: the outcome's winner
// (for the player, the stake the win pays when it is settled), the player's "race" activity
// report and "history_last_race". Coins and the result alerts stay the controllers' own: they
// settle the stake at different moments.
#pragma once

#include <string>

namespace game {

// The player's "race" activity report ("win" or "lost"), when a launcher lives.
void reportRace(const std::string& data);

// The player crossed first: a win worth `stake`, reported and kept in the history.
void recordPlayerFirst(int stake);
// A bot crossed first: the player lost, reported and kept in the history.
void recordBotFirst();

}  // namespace game
