// The duel's waiting panel: every 5 seconds it looks whether the second seat is filled; while
// it is not, the opponent-not-found notice and the search-again button show. Search again
// hides them, shows the loading panel and starts the wait anew, cancelling the wait before,
// so one wait runs at a time and the notice comes back 5 seconds after the press.
//
// Scene objects by name when unset: "buttonReSearch", "infoEnemyNotFound", "loadingDuel";
// the buttons "buttonReSearch" and "BackToLobby" are bound to CariLawanlagi and backtolobby.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

inline constexpr float kWaitingEnemySeconds = 5.0f;

class WaitingEnemy : public engine::Component {
public:
    engine::ObjectHandle buttonReSearch, infoEnemyNotFound, loading;

    void onCreate() override;
    void onStart() override;

    void CariLawanlagi();
    void backtolobby();

private:
    engine::Routine showPanel();
};

}  // namespace game
