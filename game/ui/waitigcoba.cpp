// See waitigcoba.h.
#include "game/ui/waitigcoba.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ui/own_button.h"

namespace game {

// A click runs the same CbaCo() as the first frame does.
void waitigcoba::onCreate() { onOwnButtonClick(*this, [](waitigcoba& self) { self.CbaCo(); }); }

void waitigcoba::onStart() { CbaCo(); }

void waitigcoba::CbaCo() { startRoutine("NormalSpeed", normalSpeed()); }

engine::Routine waitigcoba::normalSpeed() {
    // Set before the wait, so the one-second pause delays only the log line, not the return to
    // normal speed.
    world().time().timeScale = 1.0f;
    co_await engine::waitSeconds(1.0f);
    engine::logInfo("waitigcoba done");
}

}  // namespace game
