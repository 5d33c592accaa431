// The bore-up labels of the engine-tuning panel: the bore-up value and the chance that the
// engine blows at the start of a race.
//
// The chance is the one the race rolls (game/race/engine_blow.h), derived from the same table,
// for every stored value; it follows each new bore-up at once. The value label is set from
// `boreupvalue` every frame.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace game {

class mesinmodifUI : public engine::Component {
public:
    engine::Handle<engine::Text> powerUpText;     // the bore-up value (set in the scene layout)
    std::string boreupvalue = "0";                // what the value label shows
    engine::Handle<engine::Text> blowEngineText;  // the engine-blow chance (set in the scene layout)

    void onStart() override;
    void onUpdate() override;

    // Shows the bore-up `val` (a number as text) and the engine-blow chance that goes with it.
    void UpdateBoreUpUI(const std::string& val);

    // The chance label of a bore-up level, e.g. "21 %", "0 %" below the first risky level.
    static std::string blowChanceText(int boreupLevel);
};

}  // namespace game
