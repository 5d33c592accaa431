// The colour of one motorcycle rim. See velg_init.h.
#include "game/garage/velg_init.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/profile_store.h"
#include "game/garage/bike_target.h"
#include "game/profile/profile_keys.h"
#include "game/ui/scene_lookup.h"

namespace game {

// Paints one rim by a colour text: onStart picks the text, and SetColor turns it into a colour and
// writes it to the rim's material. The material is kept once found, so later calls skip the
// search. The back and front classes differ in the wheel they look for and in their own Instance;
// the rest is shared.
engine::Handle<Velg_init_Back> Velg_init_Back::Instance;
engine::Handle<Velg_init_Front> Velg_init_Front::Instance;

glm::vec4 velgColour(std::string_view color) {
    if (color == "red") return {1.0f, 0.0f, 0.0f, 1.0f};
    if (color == "blue") return {0.0f, 0.0f, 1.0f, 1.0f};
    if (color == "yellow") return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    return {0.0f, 0.0f, 0.0f, 1.0f};
}

std::string_view velgLabel(std::string_view color) {
    for (const VelgColourChoice& choice : kVelgColours) {
        if (choice.color == color) return choice.label;
    }
    return color;
}

void Velg_init_Back::onCreate() { Instance = engine::Handle<Velg_init_Back>(*this); }
void Velg_init_Front::onCreate() { Instance = engine::Handle<Velg_init_Front>(*this); }

void VelgColourer::onStart() {
    bikeScript = findBikeScript(target, gameObject());
    const bool bot = dressesABot(bikeScript);
    auto& store = engine::profileStore();
    std::string color(keys::kDefaultVelgColor);
    // The stored colour is the player's purchase, so a bot keeps the default even when one is
    // stored.
    if (store.has(keys::kVelgColor) && !bot) {
        color = store.readText(keys::kVelgColor);
        engine::logInfo("velg_color ", color);
    }
    SetColor(color);
}

void VelgColourer::SetColor(const std::string& color) {
    r = velgColour(color);
    // When no rim is found the material stays unset and the next call searches again; r holds the
    // new colour either way.
    if (!material) {
        engine::GameObject* root = target.get();
        if (root == nullptr) root = &gameObject();
        engine::GameObject* wheel = nullptr;
        if (RaceBike* bike = root->getComponent<RaceBike>()) {
            wheel = (back_ ? bike->bikeWheels.wheels.wheelBack : bike->bikeWheels.wheels.wheelFront).get();
        }
        // The controller's own wheel comes first; a model without a controller, or with that wheel
        // unset, is searched by object name.
        if (wheel == nullptr) wheel = findInSubtree(*root, back_ ? "wheelBack" : "wheelFront");
        engine::GameObject* rim = wheel != nullptr ? findInSubtree(*wheel, "rim") : nullptr;
        if (auto* renderer = rim != nullptr ? rim->getComponent<engine::MeshRenderer>() : nullptr) {
            material = renderer->material;
        }
    }
    if (material) material->setColour("_Color", r);
}

}  // namespace game
