// The trigger loggers. See trigger_loggers.h.
#include "game/brawl/trigger_loggers.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"

namespace game {

// Logs the other object's name when a collider enters or leaves a trigger.
void TinjuController::onTriggerEnter(engine::Collider& other) { engine::logInfo("collider ", other.gameObject().name()); }

void TinjuController::onTriggerExit(engine::Collider& other) {
    engine::logInfo("collider exit ", other.gameObject().name());
}

// The prefix differs from TinjuController's, which tells the two apart in the log.
void ColliderHandlerTawuran::onTriggerEnter(engine::Collider& other) {
    engine::logInfo("OnTriggerEnter colliderhandler ", other.gameObject().name());
}

}  // namespace game
