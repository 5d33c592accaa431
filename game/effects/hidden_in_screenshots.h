// Marks the UI layer a scene wants hidden in its screenshots, where that is not simply its
// topmost canvas: the lobby's canvas paints the backdrop itself, so hiding it would leave an
// empty frame; the lobby hides its menu of buttons instead.
#pragma once

#include "engine/core/component.h"

namespace game {

class HiddenInScreenshots : public engine::Component {};

}  // namespace game
