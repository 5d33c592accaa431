// SDL2 opened on first use. See sdl_library.h. Each function below has SDL's own declaration
// (from SDL.h), so the compiler holds its signature to SDL's; it finds the real one in the
// library once and calls it from then on.
#include "engine/sdl/sdl_library.h"

#include <dlfcn.h>

#include <SDL.h>

#include <string>
#include <type_traits>

namespace engine::sdl {

namespace {

constexpr const char* kLibrary = "libSDL2-2.0.so.0";  // the soname every SDL 2 release keeps

struct Library {
    void* handle = nullptr;
    std::string failure;  // why it could not be opened, for SDL_GetError
};

const Library& library() {
    static const Library opened = [] {
        Library made;
        // Lazy binding, as the loader gives a library linked at start; kept open for the rest
        // of the process, since windows and devices made through it live as long as they like.
        made.handle = dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
        if (made.handle == nullptr) {
            const char* why = dlerror();
            made.failure = std::string("cannot load ") + kLibrary + ": " + (why != nullptr ? why : "unknown");
        }
        return made;
    }();
    return opened;
}

// The real function `name` (nullptr when the library or the function is missing).
template <typename Function>
Function* lookUp(const char* name) {
    const Library& opened = library();
    return opened.handle != nullptr ? reinterpret_cast<Function*>(dlsym(opened.handle, name)) : nullptr;
}

// Calls SDL's `Ours` (our forwarding function of that name gives the type), or gives `failed`
// when SDL is not there.
template <auto& Ours, typename Result, typename... Arguments>
Result call(const char* name, Result failed, Arguments... arguments) {
    using Function = std::remove_reference_t<decltype(Ours)>;
    static Function* const real = lookUp<Function>(name);
    return real != nullptr ? real(arguments...) : failed;
}

template <auto& Ours, typename... Arguments>
void callVoid(const char* name, Arguments... arguments) {
    using Function = std::remove_reference_t<decltype(Ours)>;
    static Function* const real = lookUp<Function>(name);
    if (real != nullptr) real(arguments...);
}

}  // namespace

}  // namespace engine::sdl

using engine::sdl::call;
using engine::sdl::callVoid;

extern "C" {

// ---- errors and subsystems: the calls that fail when SDL is missing --------------------------

const char* SDL_GetError(void) {
    const auto& opened = engine::sdl::library();
    if (opened.handle == nullptr) return opened.failure.c_str();
    return call<SDL_GetError>("SDL_GetError", static_cast<const char*>(""));
}
int SDL_InitSubSystem(Uint32 flags) { return call<SDL_InitSubSystem>("SDL_InitSubSystem", -1, flags); }
void SDL_QuitSubSystem(Uint32 flags) { callVoid<SDL_QuitSubSystem>("SDL_QuitSubSystem", flags); }
void SDL_Delay(Uint32 ms) { callVoid<SDL_Delay>("SDL_Delay", ms); }
int SDL_SetClipboardText(const char* text) { return call<SDL_SetClipboardText>("SDL_SetClipboardText", -1, text); }
int SDL_OpenURL(const char* url) { return call<SDL_OpenURL>("SDL_OpenURL", -1, url); }

// ---- the window and its GL context -----------------------------------------------------------

int SDL_GL_SetAttribute(SDL_GLattr attr, int value) {
    return call<SDL_GL_SetAttribute>("SDL_GL_SetAttribute", -1, attr, value);
}
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    return call<SDL_CreateWindow>("SDL_CreateWindow", static_cast<SDL_Window*>(nullptr), title, x, y, w, h, flags);
}
void SDL_DestroyWindow(SDL_Window* window) { callVoid<SDL_DestroyWindow>("SDL_DestroyWindow", window); }
void SDL_GetWindowSize(SDL_Window* window, int* w, int* h) {
    callVoid<SDL_GetWindowSize>("SDL_GetWindowSize", window, w, h);
}
void SDL_SetWindowSize(SDL_Window* window, int w, int h) {
    callVoid<SDL_SetWindowSize>("SDL_SetWindowSize", window, w, h);
}
SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
    return call<SDL_GL_CreateContext>("SDL_GL_CreateContext", static_cast<SDL_GLContext>(nullptr), window);
}
void SDL_GL_DeleteContext(SDL_GLContext context) { callVoid<SDL_GL_DeleteContext>("SDL_GL_DeleteContext", context); }
int SDL_GL_SetSwapInterval(int interval) { return call<SDL_GL_SetSwapInterval>("SDL_GL_SetSwapInterval", -1, interval); }
void SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h) {
    callVoid<SDL_GL_GetDrawableSize>("SDL_GL_GetDrawableSize", window, w, h);
}
void SDL_GL_SwapWindow(SDL_Window* window) { callVoid<SDL_GL_SwapWindow>("SDL_GL_SwapWindow", window); }
int SDL_PollEvent(SDL_Event* event) { return call<SDL_PollEvent>("SDL_PollEvent", 0, event); }

// ---- audio -------------------------------------------------------------------------------------

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int allowed_changes) {
    return call<SDL_OpenAudioDevice>("SDL_OpenAudioDevice", SDL_AudioDeviceID{0}, device, iscapture, desired,
                                     obtained, allowed_changes);
}
void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) {
    callVoid<SDL_PauseAudioDevice>("SDL_PauseAudioDevice", dev, pause_on);
}
void SDL_CloseAudioDevice(SDL_AudioDeviceID dev) { callVoid<SDL_CloseAudioDevice>("SDL_CloseAudioDevice", dev); }

// ---- game controllers ------------------------------------------------------------------------

int SDL_NumJoysticks(void) { return call<SDL_NumJoysticks>("SDL_NumJoysticks", 0); }
SDL_bool SDL_IsGameController(int joystick_index) {
    return call<SDL_IsGameController>("SDL_IsGameController", SDL_FALSE, joystick_index);
}
SDL_GameController* SDL_GameControllerOpen(int joystick_index) {
    return call<SDL_GameControllerOpen>("SDL_GameControllerOpen", static_cast<SDL_GameController*>(nullptr),
                                        joystick_index);
}
SDL_GameController* SDL_GameControllerFromInstanceID(SDL_JoystickID joyid) {
    return call<SDL_GameControllerFromInstanceID>("SDL_GameControllerFromInstanceID",
                                                  static_cast<SDL_GameController*>(nullptr), joyid);
}
const char* SDL_GameControllerName(SDL_GameController* gamecontroller) {
    return call<SDL_GameControllerName>("SDL_GameControllerName", static_cast<const char*>(nullptr), gamecontroller);
}
SDL_bool SDL_GameControllerHasSensor(SDL_GameController* gamecontroller, SDL_SensorType type) {
    return call<SDL_GameControllerHasSensor>("SDL_GameControllerHasSensor", SDL_FALSE, gamecontroller, type);
}
int SDL_GameControllerSetSensorEnabled(SDL_GameController* gamecontroller, SDL_SensorType type, SDL_bool enabled) {
    return call<SDL_GameControllerSetSensorEnabled>("SDL_GameControllerSetSensorEnabled", -1, gamecontroller, type,
                                                    enabled);
}
void SDL_GameControllerClose(SDL_GameController* gamecontroller) {
    callVoid<SDL_GameControllerClose>("SDL_GameControllerClose", gamecontroller);
}

}  // extern "C"
