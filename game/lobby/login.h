// The title scene's login panel marker. The sign-in logic is ButtonHandler's; this component
// names the panel and has no behaviour of its own.
#pragma once

#include "engine/core/component.h"

namespace game {

class Login : public engine::Component {};

}  // namespace game
