// See waiting_enemy.h.
#include "game/match/waiting_enemy.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/match/main_gila.h"
#include "game/ui/scene_lookup.h"

namespace game {

namespace {
// Watches the duel from outside: showPanel wakes at a fixed interval, reads player2 of the
// registered MainGila, and either ends with the notice hidden or shows it and waits again. The
// search-again button resets only these widgets and the wait; it sends no request, since pairing
// and polling belong to MainGila. The way back to the lobby is handed to MainGila's leave.
void setShown(const engine::ObjectHandle& object, bool shown) {
    if (engine::GameObject* found = object.get()) found->setActive(shown);
}
}  // namespace

void WaitingEnemy::onCreate() {
    if (buttonReSearch.empty()) buttonReSearch = findInScene(world(), "buttonReSearch");
    if (infoEnemyNotFound.empty()) infoEnemyNotFound = findInScene(world(), "infoEnemyNotFound");
    if (loading.empty()) loading = findInScene(world(), "loadingDuel");
    const engine::Handle<WaitingEnemy> self(this);
    bindButtons(world(), "buttonReSearch", [self] {
        if (WaitingEnemy* waiting = self.get()) waiting->CariLawanlagi();
    });
    bindButtons(world(), "BackToLobby", [self] {
        if (WaitingEnemy* waiting = self.get()) waiting->backtolobby();
    });
}

void WaitingEnemy::onStart() { startRoutine("showPanel", showPanel()); }

engine::Routine WaitingEnemy::showPanel() {
    engine::logInfo("Waiting Enemy showPanel");
    co_await engine::waitSeconds(kWaitingEnemySeconds);
    while (true) {
        // Looked up on each pass, as the duel may register later or be gone by then; no duel
        // counts as no opponent.
        const MainGila* duel = MainGila::instance.get();
        if (duel != nullptr && duel->player2 != 0) {
            // An earlier pass may have shown the notice and button, so they are hidden before the
            // routine ends.
            setShown(infoEnemyNotFound, false);
            setShown(buttonReSearch, false);
            co_return;
        }
        setShown(loading, false);
        setShown(infoEnemyNotFound, true);
        setShown(buttonReSearch, true);
        co_await engine::waitSeconds(kWaitingEnemySeconds);
    }
}

void WaitingEnemy::CariLawanlagi() {
    setShown(infoEnemyNotFound, false);
    setShown(buttonReSearch, false);
    setShown(loading, true);
    // One wait at a time: the earlier one would bring the notice back before its 5 seconds.
    stopRoutine("showPanel");
    startRoutine("showPanel", showPanel());
}

void WaitingEnemy::backtolobby() {
    if (MainGila* duel = MainGila::instance.get()) {
        duel->leave();
    } else {
        engine::logWarning("backtolobby: no duel");
    }
}

}  // namespace game
