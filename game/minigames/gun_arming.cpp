// Whether the race arms the gun. See gun_arming.h.
#include "game/minigames/gun_arming.h"

#include "game/profile/launcher.h"
#include "game/profile/race_mode.h"

namespace game {

bool raceArmsGun() {
    const Launcher* launcher = Launcher::instance.get();
    return launcher != nullptr && raceModeInfo(launcher->RaceMode).armed;
}

}  // namespace game
