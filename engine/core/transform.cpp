// Transform: world values from the parent chain, Euler angles, reparenting. See transform.h.
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {
float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a value just below 0 can round back up to 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}
glm::vec3 divideSafely(const glm::vec3& a, const glm::vec3& b) {
    auto part = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {part(a.x, b.x), part(a.y, b.y), part(a.z, b.z)};
}
}  // namespace

glm::quat Transform::fromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat yaw = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat pitch = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat roll = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Applied to a vector: roll first, then pitch, then yaw.
    return glm::normalize(yaw * pitch * roll);
}

glm::vec3 Transform::toEuler(const glm::quat& rotation) {
    // M = Ry * Rx * Rz; with M(row, col): M(1,2) = -sin(pitch),
    // M(0,2) = sin(yaw)cos(pitch), M(2,2) = cos(yaw)cos(pitch),
    // M(1,0) = cos(pitch)sin(roll), M(1,1) = cos(pitch)cos(roll).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    auto at = [&](int row, int col) { return m[col][row]; };  // glm is column-major
    const float sinPitch = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw;
    float roll;
    if (std::abs(sinPitch) < 0.9999f) {
        yaw = std::atan2(at(0, 2), at(2, 2));
        roll = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: yaw and roll share one axis; put it all in yaw.
        roll = 0.0f;
        yaw = std::atan2(-at(2, 0), at(0, 0));
    }
    return {wrapDegrees(glm::degrees(pitch)), wrapDegrees(glm::degrees(yaw)), wrapDegrees(glm::degrees(roll))};
}

glm::vec3 Transform::localEulerAngles() const { return toEuler(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { localRotation_ = fromEuler(degrees); }

glm::quat Transform::rotation() const {
    return parent_ == nullptr ? localRotation_ : glm::normalize(parent_->rotation() * localRotation_);
}

glm::vec3 Transform::lossyScale() const {
    return parent_ == nullptr ? localScale_ : parent_->lossyScale() * localScale_;
}

glm::vec3 Transform::position() const {
    return parent_ == nullptr ? localPosition_ : parent_->transformPoint(localPosition_);
}

// Points go through each level's own scale, rotation and position in turn. (Scaling by the
// lossy scale after the combined rotation would be wrong for a turned child of a parent with
// an uneven scale.)
glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    const glm::vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ == nullptr ? inParent : parent_->transformPoint(inParent);
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    const glm::vec3 inParent = parent_ == nullptr ? world : parent_->inverseTransformPoint(world);
    return divideSafely(glm::inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

void Transform::setPosition(const glm::vec3& world) {
    localPosition_ = parent_ == nullptr ? world : parent_->inverseTransformPoint(world);
}

void Transform::setRotation(const glm::quat& world) {
    localRotation_ = glm::normalize(parent_ == nullptr ? world : glm::inverse(parent_->rotation()) * world);
}

glm::vec3 Transform::eulerAngles() const { return toEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(fromEuler(degrees)); }

void Transform::setPositionAndRotation(const glm::vec3& world, const glm::quat& rotation) {
    setPosition(world);
    setRotation(rotation);
}

void Transform::rotate(const glm::vec3& degrees) {
    localRotation_ = glm::normalize(localRotation_ * fromEuler(degrees));
}

void Transform::lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    const glm::vec3 direction = worldTarget - position();
    if (glm::length(direction) < 1e-6f) return;
    const glm::vec3 f = glm::normalize(direction);
    glm::vec3 r = glm::cross(worldUp, f);  // left-handed: up x forward = right
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

Transform& Transform::root() {
    Transform* at = this;
    while (at->parent_ != nullptr) at = at->parent_;
    return *at;
}

Transform* Transform::find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject().name() != first) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* found = child->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* at = this; at != nullptr; at = at->parent_) {
        if (at == &ancestor) return true;
    }
    return false;
}

void Transform::setParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    if (newParent != nullptr && newParent->isChildOf(*this)) {
        logWarning("cannot parent '", owner_.name(), "' under its own descendant '", newParent->owner_.name(), "'");
        return;
    }
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    if (parent_ != nullptr) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
    if (keepWorld) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        localScale_ = parent_ == nullptr ? worldScale : divideSafely(worldScale, parent_->lossyScale());
    }
    owner_.world().activationChanged(owner_);
}

}  // namespace engine
