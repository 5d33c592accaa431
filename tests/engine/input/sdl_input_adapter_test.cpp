// The SDL adapter: events built by hand (no window, no SDL_Init) reach Input as our calls.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "engine/input/sdl_input_adapter.h"

namespace {

using engine::Input;
using engine::Key;

// Hands hand-built SDL events to SdlInputAdapter::handle and checks what arrives in the Input the
// adapter was given. handle returns whether it used the event, and the tests call beginFrame
// before they read the result. The event builders zero the whole event first, so fields they don't
// set are 0. The adapter remembers the window size and which finger has which pointer id between
// events, so the finger test depends on the order of its calls.
SDL_Event keyEvent(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = code;
    event.key.repeat = repeat;
    return event;
}

// x and y are fractions of the window from 0 to 1, as SDL reports touches, not pixels.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

TEST(SdlInputAdapter, MapsKeysAndIgnoresRepeats) {
    struct Case {
        SDL_Keycode code;
        Key key;
    };
    const Case cases[] = {{SDLK_a, Key::A},         {SDLK_z, Key::Z},          {SDLK_7, Key::Digit7},
                          {SDLK_SPACE, Key::Space}, {SDLK_LSHIFT, Key::LeftShift}, {SDLK_RSHIFT, Key::RightShift},
                          {SDLK_LEFT, Key::Left},   {SDLK_KP_ENTER, Key::Return},  {SDLK_F12, Key::F12}};
    for (const Case& c : cases) {
        Input input;
        engine::SdlInputAdapter adapter(input);
        EXPECT_TRUE(adapter.handle(keyEvent(SDL_KEYDOWN, c.code)));
        input.beginFrame(0.025f);
        EXPECT_TRUE(input.keyPressed(c.key)) << engine::keyName(c.key);
    }
    Input input;
    engine::SdlInputAdapter adapter(input);
    // Both events are turned down, one as a repeat and one as a key without a counterpart, and
    // anyKey then shows that neither reached Input.
    EXPECT_FALSE(adapter.handle(keyEvent(SDL_KEYDOWN, SDLK_a, 1)));
    EXPECT_FALSE(adapter.handle(keyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK)));
    input.beginFrame(0.025f);
    EXPECT_FALSE(input.anyKey());
}

TEST(SdlInputAdapter, FingersGetSmallPointerIdsInWindowPixels) {
    Input input;
    engine::SdlInputAdapter adapter(input);
    // Has to come before the touches, whose fractions are scaled by it: 0.5 of 1000 by 500 becomes
    // (500, 250).
    adapter.setWindowSize({1000, 500});
    adapter.handle(fingerEvent(SDL_FINGERDOWN, 9001, 0.5f, 0.5f));
    adapter.handle(fingerEvent(SDL_FINGERDOWN, 42, 0.1f, 0.2f));
    input.beginFrame(0.025f);
    ASSERT_EQ(input.pointers().size(), 2u);
    EXPECT_EQ(input.pointers()[0].id, 1);
    EXPECT_EQ(input.pointers()[0].position, glm::vec2(500, 250));
    EXPECT_EQ(input.pointers()[1].id, 2);

    adapter.handle(fingerEvent(SDL_FINGERUP, 9001, 0.5f, 0.5f));
    adapter.handle(fingerEvent(SDL_FINGERDOWN, 7, 0.3f, 0.3f));  // reuses the freed id 1
    input.beginFrame(0.025f);
    ASSERT_EQ(input.pointers().size(), 2u);
    // Finger 42 moved to index 0 when 9001 lifted, so the new finger is listed after it even
    // though its id is smaller.
    EXPECT_EQ(input.pointers()[1].id, 1);
    EXPECT_FALSE(adapter.handle(fingerEvent(SDL_FINGERMOTION, 12345, 0.f, 0.f)));  // unknown finger
}

TEST(SdlInputAdapter, MouseIsPointerZeroAndTouchMiceAreIgnored) {
    Input input;
    engine::SdlInputAdapter adapter(input);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 30;
    press.button.y = 40;
    EXPECT_TRUE(adapter.handle(press));
    // SDL can also report a touch as a mouse press under this id. Taking it would count one finger
    // twice.
    press.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(adapter.handle(press));
    input.beginFrame(0.025f);
    ASSERT_EQ(input.pointerEvents().size(), 1u);
    EXPECT_EQ(input.pointerEvents()[0].id, engine::kMousePointer);
    EXPECT_EQ(input.pointerEvents()[0].position, glm::vec2(30, 40));
}

TEST(SdlInputAdapter, TextAndAccelerometer) {
    Input input;
    engine::SdlInputAdapter adapter(input);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "hé");
    adapter.handle(text);
    SDL_Event sensor{};
    sensor.type = SDL_SENSORUPDATE;
    sensor.sensor.data[0] = 0.0f;
    // SDL reports m/s² and Input holds g, so one standard gravity has to arrive as 1.
    sensor.sensor.data[1] = -SDL_STANDARD_GRAVITY;
    sensor.sensor.data[2] = 0.0f;
    adapter.handle(sensor);
    input.beginFrame(0.025f);
    EXPECT_EQ(input.typedText(), "hé");
    EXPECT_NEAR(input.acceleration().y, -1.0f, 1e-6f);
}

}  // namespace
