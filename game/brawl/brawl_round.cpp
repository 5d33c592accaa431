// The brawl's outcome. See brawl_round.h.
#include "game/brawl/brawl_round.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/brawl/figura_controller.h"

namespace game {

// Polls the fighters on each update until one side is down, then shows the result and ignores
// later updates. An enemy whose handle is empty counts as fallen.
int BrawlRound::enemiesStanding() const {
    int standing = 0;
    for (const auto& enemy : enemies) standing += (enemy && enemy->Alive()) ? 1 : 0;
    return standing;
}

void BrawlRound::onUpdate() {
    if (outcome_ != Outcome::Fighting) return;
    const int standing = enemiesStanding();
    // `shownStanding_` starts at -1, so the first update writes the count even when it is 0.
    if (standing != shownStanding_) {  // written on a change only
        shownStanding_ = standing;
        if (engine::Text* text = enemiesText.get()) text->text = "Musuh: " + std::to_string(standing);
    }
    // Tested first, so if both sides fall in the same frame the round is lost. An empty enemy list
    // never wins.
    if (!player || !player->Alive()) {
        decide(Outcome::Lost);
    } else if (!enemies.empty() && standing == 0) {
        decide(Outcome::Won);
    }
}

void BrawlRound::decide(Outcome outcome) {
    outcome_ = outcome;
    const bool won = outcome == Outcome::Won;
    engine::logInfo(won ? "brawl won" : "brawl lost");
    if (engine::Text* text = messageText.get()) text->text = won ? wonText : lostText;
    if (message) message->setActive(true);
}

}  // namespace game
