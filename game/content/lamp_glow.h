// Lamps made of a mesh and a light that must agree with each other.
//
// SignalLampGlow, on a start lamp's light: the light takes the colour the race paints on the
// lamp's material (red, then green when it is lit: lampu_controller.h), and goes dark while
// the lamp is hidden (the light rig scaled to nothing), since a light's halo does not shrink
// with its object.
//
// BrakeLampGlow, on a brake-light lens: the lens glows as brightly as the motorcycle's brake
// light shines (the controller eases its intensity between 0 and 8 while braking or standing).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace game::look {

class SignalLampGlow : public engine::Component {
public:
    engine::Handle<engine::MeshRenderer> lamp;
    engine::Handle<engine::Light> light;
    float intensity = 1.2f;  // while shown
    void onLateUpdate() override;
};

class BrakeLampGlow : public engine::Component {
public:
    engine::Handle<engine::Light> light;
    engine::MaterialPtr lens;  // its own material: the emission is this motorcycle's
    float fullIntensity = 8.0f;  // the light's intensity at which the lens glows fully
    glm::vec3 fullGlow{1.0f, 0.1f, 0.05f};
    void onLateUpdate() override;
};

}  // namespace game::look
