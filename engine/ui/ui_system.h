// The UI layer's part in the frame.
//
// beginFrame (after the input system's): lays out every enabled canvas for the window size it
// was told, routes this frame's pointer events from Input, and hands the frame's typed text
// and Backspace/Return to the focused input field. render: lays out again (update code may
// have moved things) and fills the draw list the renderer draws.
//
// Pointer routing: a pointer-down goes to the topmost hit object (the last one in drawing
// order whose rectangle contains the point and that has a raycast-target graphic or a
// selectable), then to the nearest Selectable on it or its parents that receives pointers;
// inactive objects and disabled components are skipped entirely. The up goes to the
// selectable that got the down; a click follows when the up hits that same selectable. A
// down also moves the focus: the previously focused selectable hears focusLost.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Dropdown;

class UiSystem : public WorldSystem {
public:
    // Picks up the canvases that are already enabled; later ones register themselves.
    explicit UiSystem(World& world, Input* input = nullptr);

    void setInput(Input* input) { input_ = input; }
    void setWindowSize(glm::vec2 pixels) { windowSize_ = pixels; }
    glm::vec2 windowSize() const { return windowSize_; }

    void beginFrame(World& world) override;
    void render(World& world) override;
    const UiDrawList& drawList() const { return drawList_; }

    // Lays every canvas out now (the automation runner uses it before aiming a click).
    void layout();
    // The topmost object hit at a point, and the selectable a pointer there would reach.
    GameObject* hitObject(glm::vec2 point) const;
    Selectable* hitSelectable(glm::vec2 point) const;
    Selectable* focused() const { return focused_.get(); }
    // One pointer event, as beginFrame routes them.
    void routePointer(const PointerEvent& event);

    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

private:
    void sortCanvases();
    void layoutChildren(const Transform& parent, const UiRect& rect, float scale);
    void drawChildren(const Transform& parent, const UiRect& rect, float scale);
    void hitChildren(const Transform& parent, glm::vec2 point, GameObject*& topmost) const;
    Dropdown* openDropdown() const;
    void moveFocus(Selectable* target);
    void handleTyping();

    struct Press {
        int pointer;
        Handle<Selectable> target;
    };

    World& world_;
    Input* input_ = nullptr;
    glm::vec2 windowSize_{1280.0f, 720.0f};
    std::vector<Handle<Canvas>> canvases_;
    std::vector<Press> presses_;
    Handle<Selectable> focused_;
    UiDrawList drawList_;
};

}  // namespace engine
