// The colour of one motorcycle rim, the back one (Velg_init_Back) or the front one
// (Velg_init_Front): black unless the profile bought a colour, and always black on a bot.
//
// It sets "_Color" of the rim's own material (the "rim" object under the wheel, made by the
// motorcycle look, bike_look.h). The newest rim of each kind is its `Instance`, the one a
// showroom purchase reaches. A `target` without a motorcycle controller (a showroom display
// model) counts as not a bot.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/material.h"

namespace game {

class RaceBike;

// The rim colours on offer, as stored under "velg_color".
// The rim colours the garage sells: the stored text, and the name the player reads.
struct VelgColourChoice {
    std::string_view color;  // "velg_color" text
    std::string_view label;  // shown: on the showroom's button, in the dialog, in the inventory
};
inline constexpr std::array<VelgColourChoice, 4> kVelgColours{
    {{"red", "merah"}, {"blue", "biru"}, {"yellow", "kuning"}, {"black", "hitam"}}};
// The shown name of a rim colour text; the text itself for one the garage does not sell.
std::string_view velgLabel(std::string_view color);
// The colour of a rim colour text; any text but "red", "blue" and "yellow" is black.
glm::vec4 velgColour(std::string_view color);

// What the back and front rims share.
class VelgColourer : public engine::Component {
public:
    engine::ObjectHandle target;  // the motorcycle's root (set on the template; else this object)
    // The rim's material; found on the "rim" object under the wheel when unset.
    engine::MaterialPtr material;

    void onStart() override;
    // Colours this rim by the colour text `color`.
    void SetColor(const std::string& color);
    glm::vec4 colour() const { return r; }

protected:
    explicit VelgColourer(bool back) : back_(back) {}

private:
    bool back_;
    glm::vec4 r{0.0f, 0.0f, 0.0f, 1.0f};  // the colour in use
    engine::Handle<RaceBike> bikeScript;
};

class Velg_init_Back : public VelgColourer {
public:
    static engine::Handle<Velg_init_Back> Instance;  // the back rim most recently created
    Velg_init_Back() : VelgColourer(true) {}
    void onCreate() override;
};

class Velg_init_Front : public VelgColourer {
public:
    static engine::Handle<Velg_init_Front> Instance;  // the front rim most recently created
    Velg_init_Front() : VelgColourer(false) {}
    void onCreate() override;
};

}  // namespace game
