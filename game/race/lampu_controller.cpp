// The start lights and alerts. See lampu_controller.h.
#include "game/race/lampu_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"

namespace game {

engine::Handle<LampuController> LampuController::instance;

namespace {
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
}

void LampuController::onCreate() {
    if (LampuController* older = instance.get(); older != nullptr && older != this) {
        world().destroy(engine::ObjectHandle(older->gameObject()));
    }
    if (instance.get() == this) return;
    instance = this;
    world().keepAcrossScenes(gameObject());
}

void LampuController::onDestroy() {
    if (instance.get() == this) instance.reset();
}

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
    lightsOn = std::max(lightsOn, countDown >= 1 && countDown <= 2 ? countDown : 3);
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
        if (tigaSudah) return;
        chime();
        tigaSudah = true;
        invoke("CloseMe", 2.0f, [this] { CloseMe(); });
    }
}

void LampuController::CloseMe() { transform().setLocalScale(glm::vec3(0.0f)); }

void LampuController::showAlert(const engine::ObjectHandle& alert) {
    if (engine::GameObject* panel = alert.get()) panel->setActive(true);
    if (engine::GameObject* controls = controlPlayer.get()) controls->setActive(false);
}

void LampuController::CuriStartDetected() {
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
