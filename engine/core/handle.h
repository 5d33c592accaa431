// Weak handles: the only way one object or component refers to another.
//
// A handle is a slot index and a serial number. Serial numbers are unique for the whole run
// of the process (never reused, not even by another world), so a handle to a destroyed object
// reads empty and can never reach whatever took its slot. Handles resolve in the current world
// (World::current()); with no world they read empty. Reading through an empty handle with
// `->` or `*` throws EmptyHandle, which the engine's guard logs with the component and
// callback that did it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

class World;
class GameObject;
class Component;

class EmptyHandle : public std::runtime_error {
public:
    explicit EmptyHandle(const std::string& what) : std::runtime_error(what) {}
};

namespace detail {
// Resolving lives in world.cpp; kept out of line so this header needs no World.
GameObject* resolveObject(std::uint32_t index, std::uint64_t serial);
Component* resolveComponent(std::uint32_t index, std::uint64_t serial);
[[noreturn]] void throwEmptyHandle(const std::type_info& type);
[[noreturn]] void throwEmptyObjectHandle();
}  // namespace detail

class ObjectHandle {
public:
    ObjectHandle() = default;
    ObjectHandle(const GameObject* object);  // NOLINT: a live object converts to its handle
    ObjectHandle(const GameObject& object) : ObjectHandle(&object) {}  // NOLINT

    GameObject* get() const { return serial_ == 0 ? nullptr : detail::resolveObject(index_, serial_); }
    GameObject* operator->() const {
        GameObject* object = get();
        if (object == nullptr) detail::throwEmptyObjectHandle();
        return object;
    }
    GameObject& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool empty() const { return get() == nullptr; }
    void reset() { index_ = 0, serial_ = 0; }

    friend bool operator==(const ObjectHandle& a, const ObjectHandle& b) { return a.serial_ == b.serial_; }
    std::uint64_t serial() const { return serial_; }

private:
    std::uint32_t index_ = 0;
    std::uint64_t serial_ = 0;
};

// A handle to a component of type T (or a subclass of it).
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(const T* component);  // NOLINT: a live component converts to its handle
    Handle(const T& component) : Handle(&component) {}  // NOLINT
    template <typename Derived>
        requires std::is_base_of_v<T, Derived>
    Handle(const Handle<Derived>& other) : index_(other.index_), serial_(other.serial_) {}  // NOLINT

    T* get() const {
        return serial_ == 0 ? nullptr : static_cast<T*>(detail::resolveComponent(index_, serial_));
    }
    T* operator->() const {
        T* component = get();
        if (component == nullptr) detail::throwEmptyHandle(typeid(T));
        return component;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool empty() const { return get() == nullptr; }
    void reset() { index_ = 0, serial_ = 0; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.serial_ == b.serial_; }
    std::uint64_t serial() const { return serial_; }

private:
    template <typename> friend class Handle;
    std::uint32_t index_ = 0;
    std::uint64_t serial_ = 0;
};

}  // namespace engine
