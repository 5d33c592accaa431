// One panel of the title scene, opened and closed by name through the menu manager.
//
// The component sits on the panel's own object: the panel is shown while `open` is set and
// hidden otherwise. `menuName` is set by the scene; several panels may share a name.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class Menu : public engine::Component {
public:
    std::string menuName;  // the name the game opens it by
    bool open = false;     // whether the manager considers it open

    void Open();
    void Close();
};

}  // namespace game
