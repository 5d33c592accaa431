// Puts the game back to normal speed: on its first frame, and from CbaCo() (the Button on the
// same object), it sets the time scale to 1, waits one second and logs "waitigcoba done".
#pragma once

#include "engine/core/component.h"

namespace game {

class waitigcoba : public engine::Component {
public:
    void onCreate() override;
    void onStart() override;
    void CbaCo();

private:
    engine::Routine normalSpeed();
};

}  // namespace game
