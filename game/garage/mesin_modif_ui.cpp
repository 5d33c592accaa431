// The bore-up labels. See mesin_modif_ui.h.
#include "game/garage/mesin_modif_ui.h"

#include <charconv>

#include "engine/store/profile_store.h"
#include "game/profile/profile_keys.h"
#include "game/race/engine_blow.h"

namespace game {

// Keeps the bore-up label and the blow-chance label in step: the stored level is read once at
// start, and later values come in through UpdateBoreUpUI, which writes both labels.
std::string mesinmodifUI::blowChanceText(int boreupLevel) {
    return std::to_string(engineBlowChancePercent(boreupLevel)) + " %";
}

void mesinmodifUI::onStart() {
    auto& store = engine::profileStore();
    UpdateBoreUpUI(store.has(keys::kBoreup) ? std::to_string(store.readInt(keys::kBoreup)) : "0");
}

void mesinmodifUI::onUpdate() {
    if (engine::Text* value = powerUpText.get()) {
        if (value->text != boreupvalue) value->text = boreupvalue;
    }
}

void mesinmodifUI::UpdateBoreUpUI(const std::string& val) {
    boreupvalue = val;
    if (engine::Text* value = powerUpText.get()) value->text = val;
    int level = 0;
    const auto [end, error] = std::from_chars(val.data(), val.data() + val.size(), level);
    // The whole string must be a number: "12" gives 12, while "3x", empty text or a value too big
    // for an int gives level 0. The value label still shows the text as it came.
    if (error != std::errc() || end != val.data() + val.size()) level = 0;
    if (engine::Text* chance = blowEngineText.get()) chance->text = blowChanceText(level);
}

}  // namespace game
