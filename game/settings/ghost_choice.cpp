// The ghost switch. See ghost_choice.h.
#include "game/settings/ghost_choice.h"

#include "engine/store/profile_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/backend/env.h"
#include "game/profile/profile_keys.h"
#include "game/settings/settings_widgets.h"
#include "game/ui/scene_lookup.h"

namespace game {

// Keeps the ghost choice in the profile and lets a scene button flip it. Every reading goes
// through ghostChoice, so the switch holds no state of its own beyond the fallback; without a
// profile store nothing is saved and the switch keeps showing that fallback.
bool ghostChoice(bool fallback) {
    if (!engine::hasProfileStore() || !engine::profileStore().has(keys::kGhost)) return fallback;
    return engine::profileStore().readInt(keys::kGhost) != 0;
}

void storeGhostChoice(bool on) {
    if (engine::hasProfileStore()) engine::profileStore().writeInt(keys::kGhost, on ? 1 : 0);
}

const char* ghostSwitchText(bool on) { return on ? "ON" : "OFF"; }

void GhostSwitch::onStart() {
    // Must come before show, which draws the fallback while nothing is stored.
    fallback = Env::flag("ghost").value_or(fallback);
    engine::GameObject* button = findInScene(world(), "GhostSwitch");
    if (auto* press = button != nullptr ? button->getComponent<engine::Button>() : nullptr) {
        press->onClick.add([this] { flip(); });
    }
    face_ = engine::Handle<engine::Image>(button != nullptr ? button->getComponent<engine::Image>() : nullptr);
    engine::GameObject* text = findInScene(world(), "GhostSwitchText");
    caption_ = engine::Handle<engine::Text>(text != nullptr ? text->getComponent<engine::Text>() : nullptr);
    show();
}

// Flips the choice in effect, not only a stored one: with nothing stored and a fallback of true,
// the first press stores 0 and shows OFF.
void GhostSwitch::flip() {
    storeGhostChoice(!ghostChoice(fallback));
    show();
}

void GhostSwitch::show() {
    const bool on = ghostChoice(fallback);
    if (engine::Text* text = caption_.get()) text->text = ghostSwitchText(on);
    if (engine::Image* face = face_.get()) face->colour = on ? settings_ui::kGreen : settings_ui::kGrey;
}

}  // namespace game
