// A component: one behaviour on an object. Game code derives from it and overrides the hooks
// it needs; the world calls them, each inside the guard (a failure is logged with the
// component's and the hook's names, and the frame goes on).
//
// Lifecycle, in order:
//   onCreate   when the object is built or instantiated (after the whole template or scene is
//              laid out) and active; an object built inactive gets it on first activation
//   onEnable   after onCreate, and each time the component or its object becomes active again
//   onStart    once, before the component's first fixed step or frame
//   onFixedUpdate every fixed step; onUpdate every frame; onLateUpdate after all onUpdate
//   onDisable  when the component is disabled, its object deactivated, or before destruction
//   onDestroy  once, when the object or the component is destroyed (end of frame)
// plus the physics events (contact, trigger enter/stay/exit) and the animator's IK pass,
// which their layers deliver. Hooks run only while the component is enabled and its object is
// active in the hierarchy (onDestroy excepted).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/frame_hooks.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
struct Contact;   // defined by the physics layer
class Collider;   // defined by the physics layer

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // The demangled class name, for logs.
    std::string typeName() const;

    // Routines owned by this component.
    RoutineId startRoutine(std::string name, Routine routine);
    RoutineId startRoutine(Routine routine) { return startRoutine("routine", std::move(routine)); }
    void stopRoutine(RoutineId id);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();

    // Delayed calls under a name: `invoke("Name", 2.0f, [this] { ... })`; game seconds.
    void invoke(std::string name, float delay, std::function<void()> call);
    void invokeRepeating(std::string name, float delay, float interval, std::function<void()> call);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();  // all of this component's delayed calls
    bool isInvoking(std::string_view name) const;

    // Component look-up, forwarded to the object.
    template <typename T> T* getComponent() const;

    // Lifecycle hooks.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onFixedUpdate() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Physics and animation events.
    virtual void onContactEnter(const Contact&) {}
    virtual void onContactStay(const Contact&) {}
    virtual void onContactExit(const Contact&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onAnimatorIK(int /*layer*/) {}

    // Engine bookkeeping; game code does not touch these.
    std::uint32_t slotIndex() const { return slotIndex_; }
    std::uint64_t serial() const { return serial_; }
    bool created() const { return created_; }
    bool started() const { return started_; }
    bool destroyed() const { return destroyRequested_; }

private:
    friend class World;
    friend class GameObject;
    GameObject* object_ = nullptr;
    std::uint32_t slotIndex_ = 0;
    std::uint64_t serial_ = 0;
    std::size_t listIndex_ = 0;   // place in the world's update list (when it has a frame hook)
    std::uint8_t frameHooks_ = kAllFrameHooks;  // the frame hooks its class overrides
    bool enabled_ = true;
    bool created_ = false;        // onCreate ran
    bool started_ = false;        // onStart ran
    bool enableNotified_ = false; // onEnable ran without a matching onDisable
    bool destroyRequested_ = false;
};

template <typename T>
Handle<T>::Handle(const T* component) {
    if (component != nullptr) {
        index_ = static_cast<const Component*>(component)->slotIndex();
        serial_ = static_cast<const Component*>(component)->serial();
    }
}

}  // namespace engine

#include "engine/core/game_object.h"

namespace engine {
template <typename T> T* Component::getComponent() const { return object_->getComponent<T>(); }
}  // namespace engine
