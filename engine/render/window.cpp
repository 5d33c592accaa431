// The SDL2 window and its GL context. See window.h.
#include "engine/render/window.h"

#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "engine/core/log.h"

namespace engine {

namespace {
// Brings up SDL video, a window and a GL context, in that order, and takes them down in reverse.
// Each failing step in the constructor undoes the earlier ones itself, because the destructor does
// not run for an object whose constructor threw. Afterwards pumpEvents drains SDL's queue into a
// buffer that is reused from call to call, while the size queries ask SDL afresh each time.
constexpr std::size_t kEventsReserved = 256;

bool glesFromEnvironment() {
    const char* value = std::getenv("GASPOL_GLES");
    // Only the exact text "1" counts; an unset variable or "true" leaves the choice to the
    // settings.
    return value != nullptr && std::string_view(value) == "1";
}
}  // namespace

Window::Window(WindowSettings settings) {
    // A display server under load can refuse a connection for a moment (seen with a virtual
    // X server right after another client left): a few short retries before giving up.
    constexpr int kAttempts = 5;
    for (int attempt = 1;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) break;
        if (attempt == kAttempts) {
            throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
        }
        // Reached only between attempts, so five failures block for 4 × 200 = 800 ms before the
        // throw.
        SDL_Delay(200);
    }
    gles_ = settings.openGles || glesFromEnvironment();
    // SDL reads these attributes when it creates the window and the context, so they must all be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles_ ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles_ ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // At full resolution without multisampling the scene is drawn straight into the window,
    // which needs a depth buffer then; other quality levels use the renderer's own buffers.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                               settings.height, flags);
    if (window_ == nullptr) {
        // Copied before the clean-up, since later SDL calls can replace the text SDL_GetError
        // points to.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open a window: " + why);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error(std::string("cannot create an ") + (gles_ ? "OpenGL ES 3.0" : "OpenGL 3.3") +
                                 " context: " + why);
    }
    // The interval applies to the current context, which SDL_GL_CreateContext has just made
    // current.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    events_.reserve(kEventsReserved);
    const glm::ivec2 pixels = drawableSize();
    logInfo("window ", settings.width, "x", settings.height, " (", pixels.x, "x", pixels.y, " pixels), ",
            gles_ ? "OpenGL ES 3.0" : "OpenGL 3.3 core");
}

void Window::attach(World& world) {
    world_ = &world;
    world.addSystem(this);
}

Window::~Window() {
    // worldDestroyed clears world_ when the world goes first, so a dead world is not touched here.
    if (world_ != nullptr) world_->removeSystem(this);
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::pumpEvents() {
    // Clearing keeps the reserved capacity, so a frame with up to 256 events allocates nothing for
    // the buffer.
    events_.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) closeRequested_ = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
        events_.push_back(event);
        // The listener gets the local copy, not a reference into events_, which may move when the
        // vector grows.
        if (listener_) listener_(event);
    }
}

glm::ivec2 Window::size() const {
    glm::ivec2 result(0);
    SDL_GetWindowSize(window_, &result.x, &result.y);
    return result;
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 result(0);
    SDL_GL_GetDrawableSize(window_, &result.x, &result.y);
    return result;
}

glm::vec2 Window::pixelScale() const {
    const glm::ivec2 units = size();
    const glm::ivec2 pixels = drawableSize();
    // Guards the division below; normally 2560x1440 pixels over 1280x720 units gives (2, 2).
    if (units.x <= 0 || units.y <= 0) return glm::vec2(1.0f);
    return glm::vec2(pixels) / glm::vec2(units);
}

void Window::resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

void Window::swapBuffers() { SDL_GL_SwapWindow(window_); }

}  // namespace engine
