// The versus display: one motorcycle picture of the player's and one of the bot's.
//
// The first one created registers as `instance`. showOff(player, musuh) shows element
// `player` of `playerUse` and element `musuh` of `botUse` and hides every other picture of
// both lists; an index outside a list shows none of that list.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace game {

class showVersus : public engine::Component {
public:
    static engine::Handle<showVersus> instance;

    std::vector<engine::ObjectHandle> playerUse;
    std::vector<engine::ObjectHandle> botUse;

    void onCreate() override;
    void onDestroy() override;
    void showOff(int player, int musuh);
};

}  // namespace game
