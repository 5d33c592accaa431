// The frame hooks (onFixedUpdate, onUpdate, onLateUpdate) a component class overrides, as bits.
// GameObject::addComponent records them; most components (meshes, lights, colliders) have
// none, and a frame's pass visits only the components that have its hook.
#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class Component;

enum FrameHook : std::uint8_t {
    kFixedUpdateHook = 1,
    kUpdateHook = 2,
    kLateUpdateHook = 4,
    kAllFrameHooks = kFixedUpdateHook | kUpdateHook | kLateUpdateHook,
};

// A hook neither T nor a class between it and Component overrides still names Component's own,
// so its type says who declared it.
template <typename T>
constexpr std::uint8_t frameHooksOf() {
    using ComponentHook = void (Component::*)();
    std::uint8_t hooks = 0;
    if (!std::is_same_v<decltype(&T::onFixedUpdate), ComponentHook>) hooks |= kFixedUpdateHook;
    if (!std::is_same_v<decltype(&T::onUpdate), ComponentHook>) hooks |= kUpdateHook;
    if (!std::is_same_v<decltype(&T::onLateUpdate), ComponentHook>) hooks |= kLateUpdateHook;
    return hooks;
}

}  // namespace engine
