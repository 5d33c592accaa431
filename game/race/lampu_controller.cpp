// The start lights and alerts. See lampu_controller.h.
#include "game/race/lampu_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "game/race/time_slip.h"
#include "game/ui/time_slip_card.h"

namespace game {

engine::Handle<LampuController> LampuController::instance;

namespace {
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// The card of a result alert, from the race's time slips: the player's run and the rival's
// 201 m. With no time slip the card reads "-" throughout.
void fillTimeSlipCard(const engine::World& world, engine::GameObject& alert) {
    TimeSlipCard* card = alert.getComponentInChildren<TimeSlipCard>(true);
    if (card == nullptr) return;
    TimeSlipCardMarks shown;
    // A slip that follows the bot supplies only the rival's 201 m; any other supplies all the
    // player's marks. Should several of one kind exist, the last one visited wins.
    for (const TimeSlip* slip : world.findComponents<TimeSlip>()) {
        const TimeSlipMarks& marks = slip->marks();
        if (slip->followBot) {
            shown.rival201 = marks.m201;
        } else {
            shown.reaction = marks.reaction;
            shown.ft60 = marks.ft60;
            shown.ft330 = marks.ft330;
            shown.m201 = marks.m201;
            shown.m201Speed = marks.m201_speed;
        }
    }
    card->show(shown);
}
}

void LampuController::onCreate() {
    if (LampuController* older = instance.get(); older != nullptr && older != this) {
        world().destroy(engine::ObjectHandle(older->gameObject()));
    }
    if (instance.get() == this) return;
    // Taking the slot here means the older controller's onDestroy(), if it runs later, finds
    // another controller registered and leaves it in place.
    instance = this;
    world().keepAcrossScenes(gameObject());
}

void LampuController::onDestroy() {
    if (instance.get() == this) instance.reset();
}

// The light is looked up by its object name at each call. A light lacking the image, or the
// renderer with a material, that the chosen mode needs stays as it is.
void LampuController::turnGreen(const char* name) {
    engine::GameObject* light = world().find(name).get();
    if (light == nullptr) return;  // a rig without that light: nothing to colour
    if (Lampu2D) {
        if (auto* image = light->getComponent<engine::Image>()) image->colour = kGreen;
    } else if (auto* renderer = light->getComponent<engine::MeshRenderer>(); renderer != nullptr && renderer->material) {
        renderer->material->setColour("_Color", kGreen);
    }
}

void LampuController::chime() {
    if (engine::GameObject* sound = TingSound.get()) {
        if (auto* source = sound->getComponent<engine::AudioSource>()) source->play();
    }
}

void LampuController::TurnOnLampu(int countDown) {
    // Any count other than 1 or 2 stands for the third light, so 0 gives 3. The maximum keeps the
    // tally from falling: a 1 arriving after a 2 leaves it at 2.
    lightsOn = std::max(lightsOn, countDown >= 1 && countDown <= 2 ? countDown : 3);
    if (StartLightsDisplay* display = startLightsDisplay.get()) display->showLights(lightsOn);
    if (countDown == 1) {
        turnGreen("1");
        if (!satuSudah) {
            chime();
            satuSudah = true;
        }
    } else if (countDown == 2) {
        turnGreen("2");
        if (!duaSudah) {
            chime();
            duaSudah = true;
        }
    } else {
        turnGreen("3");
        // Repeated calls for the third light stop here, after recolouring it, so the chime and the
        // delayed CloseMe() happen once.
        if (tigaSudah) return;
        chime();
        tigaSudah = true;
        invoke("CloseMe", 2.0f, [this] { CloseMe(); });
    }
}

void LampuController::CloseMe() {
    // Zero scale hides the rig without deactivating its object, so this controller can still show
    // the alerts that come later in the race.
    transform().setLocalScale(glm::vec3(0.0f));
    if (StartLightsDisplay* display = startLightsDisplay.get()) display->hideLamps();
}

void LampuController::showAlert(const engine::ObjectHandle& alert) {
    if (engine::GameObject* panel = alert.get()) {
        // The card is filled before the panel is switched on, so the panel comes up with its marks
        // in place.
        fillTimeSlipCard(world(), *panel);
        panel->setActive(true);
    }
    // The controls are hidden even when the alert has no panel.
    if (engine::GameObject* controls = controlPlayer.get()) controls->setActive(false);
}

void LampuController::CuriStartDetected() {
    // The flag is set whether or not a panel exists, so a headless race can still read the
    // outcome; the other three alerts do the same.
    falseStartShown = true;
    showAlert(alertCuriStart);
}

void LampuController::AlertMenang() {
    winShown = true;
    showAlert(alertMenang);
}

void LampuController::AlertKalah() {
    defeatShown = true;
    showAlert(alertKalah);
}

void LampuController::ShowAlertEngineBlow() {
    engineBlowShown = true;
    showAlert(AlertEngineBlow);
}

}  // namespace game
