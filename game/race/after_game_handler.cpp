// The after-race scene. See after_game_handler.h.
#include "game/race/after_game_handler.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/race/race_cameras.h"

namespace game {

// Plays the end of a race once the caller knows who won. PlayAfterGame records the result, swaps
// the race camera for its own, then starts one sound and the crowd and crew animations from that
// single flag.
engine::Handle<afterGameHandler> afterGameHandler::instance;

void afterGameHandler::onCreate() {
    if (instance.empty()) instance = this;
}

void afterGameHandler::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void afterGameHandler::PlayAfterGame(bool playerWin) {
    // Set before the try block, so the result stays readable even if a step of the show throws.
    played = true;
    playerWon = playerWin;
    try {
        if (BikeCamera* camera = BikeCamera::instance.get()) camera->DisableCamera();
        if (engine::GameObject* camera = CameraAfterGame.get()) camera->setActive(true);
        const char* crowdState = playerWin ? "hurray" : "sad";
        const char* crewState = playerWin ? "sad" : "hurray";
        if (engine::GameObject* sound = (playerWin ? hurraySound : booSound).get()) {
            if (auto* source = sound->getComponent<engine::AudioSource>()) source->play();
        }
        // Empty entries are skipped, so one lost spectator does not stop the others.
        for (const auto& crowd : Crowds) {
            if (engine::Animator* animator = crowd.get()) animator->play(crowdState);
        }
        if (engine::Animator* crew = temanMusuh.get()) crew->play(crewState);
        engine::logInfo(crewState);
    } catch (const std::exception&) {
        engine::logInfo("Errorrr plaPlayAfterGamey");
    }
}

}  // namespace game
