// The skin of one motorcycle body. See body_init.h.
#include "game/garage/body_init.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/profile_store.h"
#include "game/garage/bike_target.h"
#include "game/garage/skin_textures.h"
#include "game/profile/profile_keys.h"
#include "game/ui/scene_lookup.h"

namespace game {

namespace {
// Lays a half-transparent skin texture over one motorcycle body. onStart settles the target and
// picks the stored or the default skin, and SetBody swaps it later; both go through applySkin,
// which finds the layer, loads the texture and shows or hides the layer. onCreate publishes the
// object in Instance, so a later body replaces an earlier one there.
constexpr std::string_view kSkinLayerName = "bodySkin";
constexpr glm::vec4 kSkinColour{1.0f, 1.0f, 1.0f, 0.5f};  // the paint shows through
}  // namespace

engine::Handle<body_init> body_init::Instance;

void body_init::onCreate() { Instance = engine::Handle<body_init>(*this); }

void body_init::onStart() {
    bikeScript = findBikeScript(target, gameObject());
    const bool bot = dressesABot(bikeScript);
    auto& store = engine::profileStore();
    // The stored skin belongs to the player's profile, so a bot takes the default even when one is
    // stored.
    if (!store.has(keys::kMotorBody) || bot) {
        engine::logInfo("tidak ada motor_body");
        applySkin(std::string(kDefaultSkin));
    } else {
        applySkin(store.readText(keys::kMotorBody));
    }
}

void body_init::SetBody(const std::string& textturename) {
    applySkin(textturename);
    engine::logInfo("init body 1 ", textturename);
}

void body_init::applySkin(const std::string& textturename) {
    engine::GameObject* root = target.get();
    if (root == nullptr) root = &gameObject();
    engine::GameObject* layer = findInSubtree(*root, kSkinLayerName);
    // Searched for only while no material is held: one set beforehand wins, and later skin changes
    // reuse the one found first.
    if (!material && layer != nullptr) {
        if (auto* renderer = layer->getComponent<engine::MeshRenderer>()) material = renderer->material;
    }
    _texture = loadSkin(textturename);
    if (material) {
        material->colour = kSkinColour;
        material->texture = _texture;
    }
    // A name with no texture leaves the body in its paint alone.
    if (layer != nullptr) layer->setActive(_texture != nullptr);
}

}  // namespace game
