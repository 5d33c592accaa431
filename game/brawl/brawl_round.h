// One brawl: the player's fighter against the enemies. Once every enemy is down the round is
// won, once the player is down it is lost; the message object is then shown with its text
// and "brawl won" or "brawl lost" is logged. The round is decided once.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Text;
}

namespace game {

class figuraController;

class BrawlRound : public engine::Component {
public:
    enum class Outcome { Fighting, Won, Lost };

    engine::Handle<figuraController> player;
    std::vector<engine::Handle<figuraController>> enemies;
    engine::ObjectHandle message;        // shown when the round is decided
    engine::Handle<engine::Text> messageText;
    engine::Handle<engine::Text> enemiesText;  // "Musuh: N" while the fight goes on
    std::string wonText = "MENANG!  (you win)";
    std::string lostText = "KALAH...  (you are down)";

    Outcome outcome() const { return outcome_; }
    int enemiesStanding() const;

    void onUpdate() override;

private:
    void decide(Outcome outcome);
    Outcome outcome_ = Outcome::Fighting;
    int shownStanding_ = -1;
};

}  // namespace game
