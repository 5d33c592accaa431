// See start_panel_main_gila.h.
#include "game/match/start_panel_main_gila.h"

#include "game/ui/scene_lookup.h"

namespace game {

// Finds the notice once, then blinks it from onLateUpdate with a frame counter, looking at
// startGame only on the first call and at the end of a hidden stretch.
void StartPanelMainGila::onCreate() {
    if (Info.empty()) Info = findInScene(world(), "infoStartDuel");
}

void StartPanelMainGila::onLateUpdate() {
    if (ended_) return;
    engine::GameObject* info = Info.get();
    const auto setInfo = [&](bool shown) {
        shown_ = shown;
        if (info != nullptr) info->setActive(shown);
    };
    if (!begun_) {
        begun_ = true;
        if (startGame) {
            ended_ = true;
            return;
        }
        setInfo(true);
        frames_ = 0;
        return;
    }
    // Counted before the test, so the switch comes on the 90th call after the last one.
    if (++frames_ < kStartPanelBlinkFrames) return;
    frames_ = 0;
    if (shown_) {
        setInfo(false);
    } else if (startGame) {
        ended_ = true;
    } else {
        setInfo(true);
    }
}

}  // namespace game
