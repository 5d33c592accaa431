// What the score-transfer component hands a score message to: a world system of the backend
// (the TCP score socket) implements it, so the wallet's owner needs no network code.
#pragma once

#include "engine/core/world.h"

namespace game {

class ScoreReporter : public engine::WorldSystem {
public:
    // Sends "user_win:amount:user_lose" to the game server, off the main thread.
    virtual void reportScore(int user_win, int amount, int user_lose) = 0;
};

}  // namespace game
