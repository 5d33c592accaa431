// A particle system on an object: emits particles from the object's position along its +z
// within a cone, moves and ages them, and hands them to the renderer, which draws them as
// camera-facing squares (billboards) within the quality level's particle budget.
//
// Emission is `emissionRate` particles a game second, counted exactly over time (fractions
// carry to the next frame). Directions, speeds and lifetimes draw on the game's random
// generator, so a seeded run repeats. The particle store is sized once to `maxParticles`;
// simulating allocates nothing. When the store is full, new particles wait.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/render_component.h"

namespace engine {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
};

struct ParticleSettings {
    float emissionRate = 10.0f;     // particles a second while playing
    float lifetime = 2.0f;          // seconds
    float lifetimeSpread = 0.0f;    // ± seconds
    float startSpeed = 1.0f;        // metres a second
    float speedSpread = 0.0f;       // ± metres a second
    float coneAngle = 15.0f;        // degrees off +z
    float startSize = 0.2f;         // metres
    float endSize = 0.4f;
    glm::vec4 startColour{1.0f};
    glm::vec4 endColour{1.0f, 1.0f, 1.0f, 0.0f};
    glm::vec3 acceleration{0.0f};   // world space (gravity, wind)
    int maxParticles = 500;
    bool playOnStart = true;
    bool additive = false;          // glow (sparks, exhaust flames) instead of blended smoke
};

class ParticleSystem : public RenderComponent {
public:
    explicit ParticleSystem(ParticleSettings settings = {});

    // The settings may be changed at any time except maxParticles (use setMaxParticles).
    ParticleSettings settings;
    float& emissionRate() { return settings.emissionRate; }
    glm::vec4& startColour() { return settings.startColour; }
    void setMaxParticles(int count);

    void play();
    void stop();           // stops emitting; living particles finish their lives
    void clear();          // removes every living particle
    bool playing() const { return playing_; }
    void emit(int count);  // at once, playing or not, while room lasts

    std::size_t aliveCount() const { return alive_; }
    const Particle* particles() const { return store_.data(); }
    glm::vec4 colourAt(const Particle& particle) const;
    float sizeAt(const Particle& particle) const;

    // One step of `seconds` of game time; the frame hook calls it with the frame's time.
    void simulate(float seconds);

    void onStart() override;
    void onUpdate() override;

private:
    void spawnOne(const glm::vec3& origin, const glm::vec3& forward, const glm::vec3& right, const glm::vec3& up);
    std::vector<Particle> store_;
    std::size_t alive_ = 0;
    float emissionCarry_ = 0.0f;
    bool playing_ = false;
};

}  // namespace engine
