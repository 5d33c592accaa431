// The start banner: the player's name and a made-up opponent's, written once per race scene
// before its first frame.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace game {

class SceneBeforeRaceInfo : public engine::Component {
public:
    bool isbot = false;  // carried
    // The two name texts of the banner (optional: the names are kept below either way).
    engine::Handle<engine::Text> playerSatuNameText;
    engine::Handle<engine::Text> playerDuaNameText;
    std::string playerSatuName;
    std::string playerDuaName;

    void onStart() override;
};

}  // namespace game
