// A game controller's accelerometer reaching Input as the tilt: events built by hand (no
// controller, no SDL_Init) stand in for a controller held in front of the player.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "engine/input/sdl_input_adapter.h"

namespace {

SDL_Event controllerSensor(Sint32 sensor, float x, float y, float z) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERSENSORUPDATE;
    event.csensor.sensor = sensor;
    event.csensor.data[0] = x;
    event.csensor.data[1] = y;
    event.csensor.data[2] = z;
    return event;
}

// A controller rolled by `degrees` to the right, as SDL reports the reaction to gravity.
SDL_Event rolledRight(float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    return controllerSensor(SDL_SENSOR_ACCEL, -std::sin(a) * SDL_STANDARD_GRAVITY, std::cos(a) * SDL_STANDARD_GRAVITY,
                            0.0f);
}

TEST(ControllerTilt, ARollToTheRightReadsAsTiltRightInG) {
    struct Case {
        float degrees;
        float x;
        const char* why;
    };
    const Case cases[] = {
        {0.0f, 0.0f, "held level"},
        {30.0f, 0.5f, "rolled right: positive, as a phone tilted right"},
        {-90.0f, -1.0f, "on its left side: a full g to the left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        engine::Input input;
        engine::SdlInputAdapter adapter(input);
        EXPECT_TRUE(adapter.handle(rolledRight(c.degrees)));
        input.beginFrame(0.025f);
        EXPECT_TRUE(input.hasAccelerationSensor()) << "the keys no longer emulate the tilt";
        EXPECT_NEAR(input.acceleration().x, c.x, 1e-5f);
    }
}

TEST(ControllerTilt, AGyroscopeIsNoTiltAndAControllerPluggedInBeforeTheSubsystemIsIgnored) {
    engine::Input input;
    engine::SdlInputAdapter adapter(input);
    EXPECT_FALSE(adapter.handle(controllerSensor(SDL_SENSOR_GYRO, 3.0f, 0.0f, 0.0f)));
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = 0;
    EXPECT_TRUE(adapter.handle(added));
    input.beginFrame(0.025f);
    EXPECT_FALSE(input.hasAccelerationSensor());
    EXPECT_EQ(input.acceleration(), glm::vec3(0.0f, 0.0f, -1.0f)) << "still the keys' emulation";
}

}  // namespace
