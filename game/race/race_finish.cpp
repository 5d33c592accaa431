// The first finisher's record. See race_finish.h.
#include "game/race/race_finish.h"

#include "engine/store/profile_store.h"
#include "game/profile/launcher.h"
#include "game/profile/profile_keys.h"
#include "game/profile/race_outcome.h"

namespace game {

void reportRace(const std::string& data) {
    if (Launcher* launcher = Launcher::instance.get()) launcher->PostActivity(Launcher::getPlayer().user_id, "race", data);
}

void recordPlayerFirst(int stake) {
    // Decided here: from now on every way out of the race pays the stake.
    if (RaceOutcome* outcome = currentOutcome()) {
        outcome->winner = RaceOutcome::Winner::player;
        outcome->stakeDue = stake;
    }
    reportRace("win");
    engine::profileStore().writeText(keys::kHistoryLastRace, "win");
}

void recordBotFirst() {
    if (RaceOutcome* outcome = currentOutcome()) outcome->winner = RaceOutcome::Winner::bot;
    reportRace("lost");
    engine::profileStore().writeText(keys::kHistoryLastRace, "lost");
}

}  // namespace game
