// An object of the scene graph: a name, a tag, a layer, an active flag, a transform and the
// components that give it behaviour. The world owns every object; everything else holds an
// ObjectHandle. Components are owned by their object and looked up by type.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/frame_hooks.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class World;
struct Contact;   // defined by the physics layer
class Collider;   // defined by the physics layer

// Whether T, or a class between it and Component, overrides a contact or trigger hook: a
// hook T does not override still names Component's own, so its type says who declared it.
template <typename T>
constexpr bool overridesPhysicsEvents() {
    using ContactHook = void (Component::*)(const Contact&);
    using TriggerHook = void (Component::*)(Collider&);
    return !std::is_same_v<decltype(&T::onContactEnter), ContactHook> ||
           !std::is_same_v<decltype(&T::onContactStay), ContactHook> ||
           !std::is_same_v<decltype(&T::onContactExit), ContactHook> ||
           !std::is_same_v<decltype(&T::onTriggerEnter), TriggerHook> ||
           !std::is_same_v<decltype(&T::onTriggerStay), TriggerHook> ||
           !std::is_same_v<decltype(&T::onTriggerExit), TriggerHook>;
}

class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    // Own flag, and the effective one (own flag of this object and every ancestor).
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Adds a component; its onCreate (and onEnable) run at once when the object is active and
    // not being built, else when the build ends or the object first becomes active.
    template <typename T, typename... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        if constexpr (overridesPhysicsEvents<T>()) hearsPhysicsEvents_ = true;
        attach(std::move(owned), frameHooksOf<T>());
        return component;
    }

    template <typename T> T* getComponent() const {
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get()); match != nullptr) {
                return match;
            }
        }
        return nullptr;
    }
    template <typename T> std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get()); match != nullptr) {
                found.push_back(match);
            }
        }
        return found;
    }
    // This object first, then its descendants depth-first; inactive ones only when asked.
    template <typename T> T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_) {
            if (T* own = getComponent<T>()) return own;
        }
        for (const Transform* child : transform_.children()) {
            if (T* found = child->gameObject().template getComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <typename T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        collectInChildren<T>(found, includeInactive);
        return found;
    }
    // This object first, then its ancestors.
    template <typename T> T* getComponentInParent() const {
        for (const Transform* at = &transform_; at != nullptr; at = at->parent()) {
            if (T* found = at->gameObject().template getComponent<T>()) return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Engine bookkeeping.
    std::uint32_t slotIndex() const { return slotIndex_; }
    std::uint64_t serial() const { return serial_; }
    bool destroyRequested() const { return destroyRequested_; }
    bool keptAcrossScenes() const { return keepAcrossScenes_; }
    // Some component here was given a contact or trigger hook (set on adding, never cleared):
    // the physics layer tracks only the touching pairs that someone hears.
    bool hearsPhysicsEvents() const { return hearsPhysicsEvents_; }

private:
    friend class World;
    friend class Transform;
    void attach(std::unique_ptr<Component> component, std::uint8_t frameHooks);
    template <typename T> void collectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (includeInactive || activeInHierarchy_) {
            for (T* match : getComponents<T>()) found.push_back(match);
        }
        for (const Transform* child : transform_.children()) {
            child->gameObject().template collectInChildren<T>(found, includeInactive);
        }
    }

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool keepAcrossScenes_ = false;
    bool destroyRequested_ = false;
    bool hearsPhysicsEvents_ = false;
    std::uint32_t slotIndex_ = 0;
    std::uint64_t serial_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
