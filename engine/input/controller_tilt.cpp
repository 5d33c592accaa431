// A game controller's accelerometer → Input's acceleration. See controller_tilt.h.
#include "engine/input/controller_tilt.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

// Turns accelerometer readings from SDL game controllers into the acceleration held by Input.
// Opening starts SDL's controller subsystem and collects the controllers already present; added,
// removed and sensor events then keep that list current and forward the readings. Teardown closes
// the listed controllers before leaving the subsystem they belong to, and leaves it only if the
// start succeeded.
ControllerTilt::~ControllerTilt() {
    for (void* controller : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool ControllerTilt::open() {
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        logInfo("no game controllers: ", SDL_GetError());
        return false;
    }
    // Set before the loop, because openController returns at once while this flag is false.
    started_ = true;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) openController(index);
    return true;
}

void ControllerTilt::openController(int deviceIndex) {
    if (!started_ || SDL_IsGameController(deviceIndex) != SDL_TRUE) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) return;
    if (std::find(controllers_.begin(), controllers_.end(), controller) != controllers_.end()) return;
    controllers_.push_back(controller);
    if (SDL_GameControllerHasSensor(controller, SDL_SENSOR_ACCEL) == SDL_TRUE &&
        SDL_GameControllerSetSensorEnabled(controller, SDL_SENSOR_ACCEL, SDL_TRUE) == 0) {
        logInfo("tilt from the game controller ", SDL_GameControllerName(controller));
    }
}

glm::vec3 ControllerTilt::tiltFromReading(const float reading[3]) {
    // With standard gravity at 9.80665, a reading of (-4.903, 8.493, 0) becomes about (0.5, -0.87,
    // 0).
    return -glm::vec3(reading[0], reading[1], reading[2]) / SDL_STANDARD_GRAVITY;
}

bool ControllerTilt::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // SDL passes a device index when a controller is added but an instance id when one is
            // removed, so the two cases look the controller up differently.
            openController(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            SDL_GameController* gone = SDL_GameControllerFromInstanceID(event.cdevice.which);
            const auto at = std::find(controllers_.begin(), controllers_.end(), gone);
            if (gone != nullptr && at != controllers_.end()) {
                SDL_GameControllerClose(gone);
                controllers_.erase(at);
            }
            return true;
        }
        case SDL_CONTROLLERSENSORUPDATE:
            if (event.csensor.sensor != SDL_SENSOR_ACCEL) return false;
            input_.setAcceleration(tiltFromReading(event.csensor.data));
            return true;
        default:
            return false;
    }
}

}  // namespace engine
