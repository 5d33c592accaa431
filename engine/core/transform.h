// The transform of an object: local position, rotation and scale relative to its parent, and
// the world values derived from them.
//
// Coordinates are left-handed: +x right, +y up, +z forward, metres. Euler angles are degrees,
// read back in 0..360, applied roll (z) then pitch (x) then yaw (y); a positive yaw turns +z
// toward +x (to the right). World values are computed from the parent chain on each read
// (hierarchies here are shallow), so there is no cache to go stale.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Local values.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p) { localPosition_ = p; }
    void setLocalRotation(const glm::quat& r) { localRotation_ = glm::normalize(r); }
    void setLocalScale(const glm::vec3& s) { localScale_ = s; }
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    // World values.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    void setPositionAndRotation(const glm::vec3& world, const glm::quat& rotation);

    // Directions of the local axes in world space.
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const {
        return glm::inverse(rotation()) * world;
    }
    void translate(const glm::vec3& worldOffset) { setPosition(position() + worldOffset); }
    // Turns by the Euler angles in the object's own frame (rotation followed by the turn).
    void rotate(const glm::vec3& degrees);
    void lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

    // Hierarchy. The world keeps the parent and child lists consistent.
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    Transform& root();
    // Finds a descendant by a "/"-separated path of names ("Body/Light"); inactive ones too.
    Transform* find(std::string_view path) const;
    // Reparents; with keepWorld the world position and rotation stay where they are.
    void setParent(Transform* newParent, bool keepWorld = true);
    bool isChildOf(const Transform& ancestor) const;

    // Euler conversion in the engine's order (roll z, pitch x, yaw y), degrees in 0..360.
    static glm::quat fromEuler(const glm::vec3& degrees);
    static glm::vec3 toEuler(const glm::quat& rotation);

private:
    friend class World;
    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
