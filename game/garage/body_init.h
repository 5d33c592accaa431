// The skin of one motorcycle body: a texture under "Skin/" laid over the paint at half opacity.
//
// It paints the body's skin layer ("bodySkin", made by the motorcycle look, bike_look.h) with
// colour (1, 1, 1, 0.5) and the skin texture. A bot, or a profile that bought no skin, shows
// the default "Skin/striping icon"; otherwise the skin stored under "motor_body". The newest
// body is `Instance`, the one a showroom purchase reaches. A `target` without a motorcycle
// controller (a showroom display model) counts as not a bot.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace game {

class RaceBike;

class body_init : public engine::Component {
public:
    static engine::Handle<body_init> Instance;  // the body most recently created

    engine::TexturePtr _texture;  // the skin in use (nullptr: a name with no texture)
    engine::ObjectHandle target;  // the motorcycle's root (set on the template; else this object)
    // The skin layer's material; found on the "bodySkin" object under `target` when unset.
    engine::MaterialPtr material;

    void onCreate() override;
    void onStart() override;

    // Shows the skin `textturename` (a name under "Skin/") on this body.
    void SetBody(const std::string& textturename);

private:
    void applySkin(const std::string& textturename);
    engine::Handle<RaceBike> bikeScript;
};

}  // namespace game
