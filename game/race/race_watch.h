// Two small race-scene pieces: the stake shown on the result alert, and the watchdog that calls
// a race lost when it never ends.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace game {

class AlertResultRace : public engine::Component {
public:
    engine::Handle<engine::Text> coinTaruhan;
    std::string shown;  // the text written, also without a widget
    void onStart() override;
};

class UnfinishWatcher : public engine::Component {
public:
    static constexpr float kLimitSeconds = 9000.0f;
    void onStart() override;

private:
    engine::Routine Watch();
};

}  // namespace game
