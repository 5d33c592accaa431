// A balance display that follows the current player record every frame.
//
// Writes `Launcher::player->score` in decimal into `scoreText` (the object's own Text unless
// set). Without a current record the text keeps its last value.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace game {

class ScoreDisplay : public engine::Component {
public:
    engine::Handle<engine::Text> scoreText;

    void onCreate() override;
    void onUpdate() override;
};

}  // namespace game
