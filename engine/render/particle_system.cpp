// Particle emission and motion. See particle_system.h.
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

// Keeps the living particles packed in the first `alive_` slots of a store whose size only
// setMaxParticles changes. Each frame simulate ages and moves them, fills the gap of a dead one
// with the last living one, and then, while playing, emits the particles that have come due. Slot
// order is therefore not age order. Colour and size are not stored but worked out from a
// particle's age when asked for.
ParticleSystem::ParticleSystem(ParticleSettings initial)
    : RenderComponent(Kind::Particles), settings(initial) {
    setMaxParticles(settings.maxParticles);
}

void ParticleSystem::setMaxParticles(int count) {
    settings.maxParticles = std::max(count, 0);
    store_.resize(static_cast<std::size_t>(settings.maxParticles));
    // Shrinking drops the particles in the slots cut off, so `alive_` never points past the store.
    alive_ = std::min(alive_, store_.size());
}

void ParticleSystem::play() { playing_ = true; }

void ParticleSystem::stop() {
    playing_ = false;
    // The fraction is dropped, so a later play() starts counting from zero.
    emissionCarry_ = 0.0f;
}

void ParticleSystem::clear() { alive_ = 0; }

void ParticleSystem::onStart() {
    if (settings.playOnStart) play();
}

void ParticleSystem::onUpdate() { simulate(world().time().deltaTime); }

void ParticleSystem::emit(int count) {
    const Transform& at = transform();
    const glm::vec3 origin = at.position();
    const glm::vec3 forward = at.forward(), right = at.right(), up = at.up();
    // The room check here is what lets spawnOne take a slot unchecked. Particles that do not fit
    // are dropped, not queued.
    for (int i = 0; i < count && alive_ < store_.size(); ++i) spawnOne(origin, forward, right, up);
}

void ParticleSystem::spawnOne(const glm::vec3& origin, const glm::vec3& forward, const glm::vec3& right,
                              const glm::vec3& up) {
    Random& random = gameRandom();
    // A direction inside the cone, spread evenly over the cap of the unit sphere.
    const float cosLimit = std::cos(glm::radians(std::clamp(settings.coneAngle, 0.0f, 180.0f)));
    // Equal steps in the cosine cover equal areas of the sphere. With a cone angle of 90 the limit
    // is 0, and a draw of 0.5 gives cosine 0.5, or 60 degrees: half the hemisphere's area lies
    // inside that.
    const float cosAngle = 1.0f - random.value01() * (1.0f - cosLimit);
    const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
    const float around = random.value01() * glm::two_pi<float>();
    const glm::vec3 direction = forward * cosAngle + (right * std::cos(around) + up * std::sin(around)) * sinAngle;
    const float speed = settings.startSpeed + random.floatRange(-settings.speedSpread, settings.speedSpread);
    Particle& particle = store_[alive_++];
    particle.position = origin;
    particle.velocity = direction * speed;
    particle.age = 0.0f;
    // The lower bound keeps the division by lifetime in colourAt and sizeAt away from zero.
    particle.lifetime =
        std::max(0.01f, settings.lifetime + random.floatRange(-settings.lifetimeSpread, settings.lifetimeSpread));
}

void ParticleSystem::simulate(float seconds) {
    if (seconds <= 0.0f) return;
    // Age and move the living, dropping the dead by moving the last one into their place.
    for (std::size_t i = 0; i < alive_;) {
        Particle& particle = store_[i];
        particle.age += seconds;
        if (particle.age >= particle.lifetime) {
            // `i` stays put, because the particle moved into this slot has not been aged yet in
            // this step.
            particle = store_[--alive_];
            continue;
        }
        particle.velocity += settings.acceleration * seconds;
        particle.position += particle.velocity * seconds;
        ++i;
    }
    if (!playing_) return;
    emissionCarry_ += std::max(settings.emissionRate, 0.0f) * seconds;
    // At 10 a second and steps of 0.25 s the carry reaches 2.5, emits 2 and keeps 0.5; the next
    // step reaches 3.0 and emits 3. The slack can leave the carry slightly below zero, which the
    // next step makes up.
    const float whole = std::floor(emissionCarry_ + 1e-4f);  // a hair of slack for float sums
    emissionCarry_ -= whole;
    emit(static_cast<int>(whole));
}

glm::vec4 ParticleSystem::colourAt(const Particle& particle) const {
    return glm::mix(settings.startColour, settings.endColour, std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f));
}

float ParticleSystem::sizeAt(const Particle& particle) const {
    return glm::mix(settings.startSize, settings.endSize, std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f));
}

}  // namespace engine
