// The score-transfer component: owner of the wallet operation.
//
// One instance survives scene loads (`Instance`); a later one removes itself at creation.
// Every coin credit or debit of the game goes through SendMessage. The balance lives in the
// profile store under "score" and has no floor; callers test their thresholds first.
#pragma once

#include "engine/core/component.h"

namespace game {

class UTCP : public engine::Component {
public:
    static engine::Handle<UTCP> Instance;

    void onCreate() override;
    void onDestroy() override;

    // A credit of `amount` when `user_win` is not 0, else a debit. The store holds the new
    // balance when this returns; the current record and the title screen follow it.
    // `user_lose` belongs to the server's score message, not to the local wallet.
    void SendMessage(int user_win, int amount, int user_lose);

    // Reports a coin transfer to the game server over TCP (port 9999 of its host) through the
    // world's ScoreReporter; without one it logs that and does nothing. Nothing in the game
    // calls it: the wallet works offline.
    void ConnectToTCP(int user_win, int amount, int user_lose);
};

}  // namespace game
