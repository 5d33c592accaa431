// The police lights a police motorcycle carries. The race camera's E key switches them;
// what they show (red and blue lamps, a siren) is the template's business, read from
// `activeLight`.
#pragma once

#include "engine/core/component.h"

namespace game {

class PoliceLight : public engine::Component {
public:
    bool activeLight = false;
};

}  // namespace game
