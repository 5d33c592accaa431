// The title scene's reward panels and their controllers: the daily missions menu ("misi"),
// the full-screen house ad and the components that pay (game/services). The title scene calls
// these; the names are in docs/ui-names.md.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace game {

// The "misi" menu: three mission rows, each with its done notice, and BACK.
void buildMissionPanel(engine::World& world, engine::GameObject& canvas);
// The house ad "HouseAd" (hidden), over everything built before it, and its presenter on
// `canvas`.
void buildHouseAdPanel(engine::World& world, engine::GameObject& canvas);
// The missions' and videos' controllers on `controllers`: the share reward, the rewarded-video
// controller and the mediation manager.
void addRewardControllers(engine::GameObject& controllers);

}  // namespace game
