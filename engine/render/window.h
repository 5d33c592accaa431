// The game window: an SDL2 window with an OpenGL 3.3 core context (or OpenGL ES 3.0, for
// phones and when GASPOL_GLES=1), high-DPI aware, and the events of each frame.
//
// The window is a WorldSystem: attach it to the world before any system that reads input, and
// its beginFrame collects the frame's SDL events into frameEvents(), which stays valid until
// the next beginFrame, and hands each one to the event listener if one is set (the input
// layer's SDL adapter: it then turns them into state in its own beginFrame, after this one).
// It notes quit requests itself. Attached, it leaves the world when it goes first. Sizes: size() is in window units (what the UI lays
// out in, and what mouse events report); drawableSize() is in pixels, larger on high-DPI
// screens.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/core/world.h"

namespace engine {

struct WindowSettings {
    std::string title = "gaspol";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool highDpi = true;
    bool vsync = false;        // the main loop holds the frame rate itself
    bool openGles = false;     // ask for OpenGL ES 3.0 instead of OpenGL 3.3 core
    bool hidden = false;       // for tests and benchmarks that only read pixels
};

class Window : public WorldSystem {
public:
    // Throws std::runtime_error when SDL cannot open a window or a GL context.
    explicit Window(WindowSettings settings = {});
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Adds the window to the world's systems; it removes itself when destroyed first.
    void attach(World& world);
    void beginFrame(World&) override { pumpEvents(); }
    void worldDestroyed() override { world_ = nullptr; }
    void pumpEvents();
    const std::vector<SDL_Event>& frameEvents() const { return events_; }
    // Called for each event as it is collected (set once; nullptr: none).
    void setEventListener(std::function<void(const SDL_Event&)> listener) { listener_ = std::move(listener); }
    bool closeRequested() const { return closeRequested_; }
    void clearCloseRequest() { closeRequested_ = false; }

    glm::ivec2 size() const;
    glm::ivec2 drawableSize() const;
    // Drawable pixels per window unit (2 on a typical high-DPI screen).
    glm::vec2 pixelScale() const;
    void resize(int width, int height);

    bool openGles() const { return gles_; }
    void swapBuffers();
    SDL_Window* sdlWindow() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::vector<SDL_Event> events_;
    std::function<void(const SDL_Event&)> listener_;
    World* world_ = nullptr;
    bool closeRequested_ = false;
    bool gles_ = false;
};

}  // namespace engine
