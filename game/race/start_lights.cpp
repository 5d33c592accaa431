// The start sequence of a race motorcycle. See start_lights.h.
#include "game/race/start_lights.h"

#include "engine/core/log.h"
#include "game/race/bike_camera.h"
#include "game/race/lampu_controller.h"
#include "game/race/race_cameras.h"
#include "game/race/race_clock.h"
#include "game/race/time_counter.h"

namespace game {

// Runs the countdown as one routine per motorcycle: the preview ends at 3 s, the lights come on at
// 4, 6 and 7 s, and the last one sets gameOn. Both references are used after the waits, so the
// variables behind them must outlive the routine. Singletons are looked up again after each wait,
// and a missing one only skips its own step.
engine::Routine startLights(bool& gameOn, const bool& isBot, StartLightsOptions options) {
    co_await engine::waitSeconds(3.0f);
    if (options.logStart) engine::logInfo("StartTimer ", isBot);
    if (!isBot) {
        if (CameraPreview* preview = CameraPreview::instance.get()) {
            if (BikeCamera* camera = BikeCamera::instance.get()) camera->EnableCamera();
            preview->DisableCameraPreview();
        }
    }
    co_await engine::waitSeconds(1.0f);
    if (LampuController* lights = LampuController::instance.get()) lights->TurnOnLampu(1);
    co_await engine::waitSeconds(2.0f);
    if (LampuController* lights = LampuController::instance.get()) lights->TurnOnLampu(2);
    co_await engine::waitSeconds(1.0f);
    if (LampuController* lights = LampuController::instance.get()) lights->TurnOnLampu(3);
    gameOn = true;
    if (!isBot) {
        // A registered race clock takes precedence; the time counter starts only without one and
        // when the options ask for it.
        if (RaceClock* clock = RaceClock::instance.get()) {
            clock->StartStopWatch();
        } else if (options.timeCounterFallback) {
            if (TimeCounter* counter = TimeCounter::instance.get()) counter->StartStopWatch();
        }
    }
}

}  // namespace game
