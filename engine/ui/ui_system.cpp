// UI frame work: layout, pointer routing, typing and the draw list.
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_graphic.h"

namespace engine {

namespace {
// Keeps a sorted list of canvases and walks their object trees to place, draw and hit-test them.
// Layout stores a rectangle on each RectTransform it reaches; drawing and hit tests only read
// those, so layout has to run first. Drawing and hit-testing visit objects in the same order,
// which makes the last hit the one on top. Between events, `presses_` remembers which selectable
// each pointer went down on, and `focused_` decides who gets typed text and whether a dropdown's
// list is open.
constexpr std::size_t kReservedQuads = 4096;
constexpr std::size_t kReservedPointers = 10;

// One enabled component of either kind is enough. A selectable that is not interactable does not
// count by itself, but a raycast-target graphic beside it still does, so the object keeps covering
// what lies below.
bool hittable(const GameObject& object) {
    for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        if (auto* graphic = dynamic_cast<const UiGraphic*>(component.get()); graphic && graphic->raycastTarget) {
            return true;
        }
        if (auto* selectable = dynamic_cast<const Selectable*>(component.get()); selectable && selectable->interactable) {
            return true;
        }
    }
    return false;
}
}  // namespace

UiSystem::UiSystem(World& world, Input* input) : world_(world), input_(input) {
    drawList_.quads.reserve(kReservedQuads);
    presses_.reserve(kReservedPointers);
    for (Canvas* canvas : world.findComponents<Canvas>()) {
        if (canvas->isActiveAndEnabled()) addCanvas(*canvas);
    }
}

void UiSystem::addCanvas(Canvas& canvas) {
    const Handle<Canvas> handle(canvas);
    // Adding a canvas twice has no effect, so one found by the constructor may also register
    // itself.
    if (std::find(canvases_.begin(), canvases_.end(), handle) == canvases_.end()) canvases_.push_back(handle);
}

void UiSystem::removeCanvas(Canvas& canvas) {
    std::erase(canvases_, Handle<Canvas>(canvas));
}

void UiSystem::sortCanvases() {
    // Insertion sort: stable, allocates nothing, and the list is short and nearly sorted.
    for (std::size_t i = 1; i < canvases_.size(); ++i) {
        for (std::size_t j = i; j > 0; --j) {
            Canvas* a = canvases_[j - 1].get();
            Canvas* b = canvases_[j].get();
            // Stopping on equal orders keeps canvases of the same order as they were added: 0, 5,
            // 5, 2 becomes 0, 2, 5, 5 with the two fives unswapped.
            if (a == nullptr || b == nullptr || a->sortOrder <= b->sortOrder) break;
            std::swap(canvases_[j - 1], canvases_[j]);
        }
    }
}

void UiSystem::layout() {
    // Empty handles go first because the loop below, and the one in render, dereference without a
    // check.
    std::erase_if(canvases_, [](const Handle<Canvas>& canvas) { return canvas.empty(); });
    sortCanvases();
    for (const Handle<Canvas>& handle : canvases_) {
        Canvas& canvas = *handle;
        const UiRect window{{0.0f, 0.0f}, windowSize_};
        const float scale = canvas.scaleFor(windowSize_);
        canvas.setLaidOut(window, scale);
        layoutChildren(canvas.transform(), window, scale);
    }
}

void UiSystem::layoutChildren(const Transform& parent, const UiRect& rect, float scale) {
    // Inactive children are laid out too; only drawing and hit-testing skip them. A child without
    // a RectTransform hands its parent's rectangle on to its own children.
    for (const Transform* child : parent.children()) {
        GameObject& object = child->gameObject();
        UiRect childRect = rect;
        if (auto* layout = object.getComponent<RectTransform>()) {
            childRect = layout->layout(rect, scale);
            // The object's local scale (x, y) shrinks or grows its rectangle about the pivot,
            // and with it everything inside (a bar that empties, a widget scaled to nothing).
            const glm::vec3 size = child->localScale();
            if (size.x != 1.0f || size.y != 1.0f) {
                // For x from 100 to 300 and a scale of 0.5, a pivot of 0 gives 100 to 200 and a
                // pivot of 0.5 gives 150 to 250.
                const glm::vec2 centre = childRect.min + layout->pivot * childRect.size();
                childRect.min = centre + (childRect.min - centre) * glm::vec2(size.x, size.y);
                childRect.max = centre + (childRect.max - centre) * glm::vec2(size.x, size.y);
            }
            layout->setLaidOut(childRect, scale);
        }
        layoutChildren(*child, childRect, scale);
    }
}

void UiSystem::beginFrame(World&) {
    // Pointer events are tested against the rectangles stored here. Typing comes last, so a press
    // that moves the focus this frame also decides which field receives this frame's text.
    layout();
    if (input_ == nullptr) return;
    for (const PointerEvent& event : input_->pointerEvents()) routePointer(event);
    handleTyping();
}

void UiSystem::render(World&) {
    layout();
    drawList_.clear();
    for (const Handle<Canvas>& handle : canvases_) {
        Canvas& canvas = *handle;
        // A graphic on the canvas object itself (a backdrop) fills the window, under everything.
        for (const auto& component : canvas.gameObject().components()) {
            if (auto* graphic = dynamic_cast<UiGraphic*>(component.get()); graphic && graphic->enabled()) {
                graphic->draw(drawList_, canvas.rect(), canvas.scale());
            }
        }
        drawChildren(canvas.transform(), canvas.rect(), canvas.scale());
    }
    // Drawn after every canvas, so the list covers them all; hitObject matches this by testing the
    // list first.
    if (Dropdown* open = openDropdown()) open->drawList(drawList_);
}

void UiSystem::drawChildren(const Transform& parent, const UiRect& rect, float scale) {
    for (const Transform* child : parent.children()) {
        GameObject& object = child->gameObject();
        if (!object.activeInHierarchy() || object.destroyRequested()) continue;
        // Scaled to nothing: hidden, with everything below it (text keeps its font size).
        if (child->localScale().x == 0.0f || child->localScale().y == 0.0f) continue;
        const auto* layout = object.getComponent<RectTransform>();
        const UiRect own = layout != nullptr ? layout->rect() : rect;
        for (const auto& component : object.components()) {
            if (auto* graphic = dynamic_cast<UiGraphic*>(component.get()); graphic && graphic->enabled()) {
                graphic->draw(drawList_, own, scale);
            }
        }
        drawChildren(*child, own, scale);
    }
}

GameObject* UiSystem::hitObject(glm::vec2 point) const {
    // The list has its own rectangle, apart from the tree walk below, so a point on it counts as a
    // hit on the dropdown's object.
    if (Dropdown* open = openDropdown(); open != nullptr && open->listRect().contains(point)) {
        return &open->gameObject();
    }
    GameObject* topmost = nullptr;
    for (const Handle<Canvas>& handle : canvases_) {
        if (const Canvas* canvas = handle.get(); canvas != nullptr && canvas->isActiveAndEnabled()) {
            hitChildren(canvas->transform(), point, topmost);
        }
    }
    return topmost;
}

void UiSystem::hitChildren(const Transform& parent, glm::vec2 point, GameObject*& topmost) const {
    for (const Transform* child : parent.children()) {
        GameObject& object = child->gameObject();
        if (!object.activeInHierarchy() || object.destroyRequested()) continue;
        // Children are visited even when the point misses this object, since they may reach
        // outside its rectangle. An object scaled to zero needs no check here: its rectangle is
        // empty, and the half-open test rejects every point.
        if (const auto* layout = object.getComponent<RectTransform>();
            layout != nullptr && layout->rect().contains(point) && hittable(object)) {
            topmost = &object;  // later in drawing order = on top
        }
        hitChildren(*child, point, topmost);
    }
}

Selectable* UiSystem::hitSelectable(glm::vec2 point) const {
    GameObject* hit = hitObject(point);
    // Climbing from the hit object lets a press on a button's label reach the button. Selectables
    // that take no pointers are passed over in favour of one further up.
    for (const Transform* at = hit != nullptr ? &hit->transform() : nullptr; at != nullptr; at = at->parent()) {
        for (const auto& component : at->gameObject().components()) {
            auto* selectable = dynamic_cast<Selectable*>(component.get());
            if (selectable != nullptr && selectable->receivesPointers()) return selectable;
        }
    }
    return nullptr;
}

Dropdown* UiSystem::openDropdown() const {
    auto* dropdown = dynamic_cast<Dropdown*>(focused_.get());
    return dropdown != nullptr && dropdown->expanded() && dropdown->isActiveAndEnabled() ? dropdown : nullptr;
}

void UiSystem::moveFocus(Selectable* target) {
    Selectable* previous = focused_.get();
    if (previous == target) return;
    // Set before the callback, so code run by focusLost already sees the new focus. A null target,
    // from a press on nothing selectable, clears it.
    focused_ = target;
    if (previous != nullptr) world_.guard(previous, "focusLost", [&] { previous->focusLost(); });
}

void UiSystem::routePointer(const PointerEvent& event) {
    const UiPointer pointer{event.id, event.position};
    auto press = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointer == event.id; });
    switch (event.type) {
        case PointerEvent::Type::Move:
            return;
        case PointerEvent::Type::Down: {
            Selectable* target = hitSelectable(event.position);
            moveFocus(target);
            if (target == nullptr) return;
            if (press != presses_.end()) {
                // A second down from the same pointer replaces its target, which keeps one entry
                // for each pointer id.
                press->target = target;
            } else {
                presses_.push_back({event.id, target});
            }
            world_.guard(target, "pointerDown", [&] { target->pointerDown(pointer); });
            return;
        }
        case PointerEvent::Type::Up: {
            if (press == presses_.end()) return;
            // The target is read out before the erase, which invalidates the iterator, and the
            // entry is gone before any callback runs.
            Selectable* pressed = press->target.get();
            presses_.erase(press);
            if (pressed == nullptr || !pressed->receivesPointers()) return;
            world_.guard(pressed, "pointerUp", [&] { pressed->pointerUp(pointer); });
            // Checked again because pointerUp may have disabled the selectable. Dragging off a
            // button before release gives it pointerUp but no click.
            if (pressed->receivesPointers() && hitSelectable(event.position) == pressed) {
                world_.guard(pressed, "click", [&] { pressed->click(pointer); });
            }
            return;
        }
    }
}

void UiSystem::handleTyping() {
    auto* field = dynamic_cast<InputField*>(focused_.get());
    if (field == nullptr || !field->focused() || !field->isActiveAndEnabled()) return;
    world_.guard(field, "typing", [&] {
        // Text goes in before Backspace and Return are handled, so submit comes after everything
        // typed in the same frame.
        field->typeText(input_->typedText());
        if (input_->keyPressed(Key::Backspace)) field->backspace();
        if (input_->keyPressed(Key::Return)) field->submit();
    });
}

}  // namespace engine
