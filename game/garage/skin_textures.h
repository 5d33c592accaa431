// The body skins: textures made in code and registered in the engine's texture library under
// "Skin/<name>". Each is drawn over the paint at half opacity, so a skin is mostly a pattern on
// a clear ground that lets the model's paint show through.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/render/texture.h"

namespace engine {
class TextureLibrary;
}

namespace game {

inline constexpr std::string_view kSkinFolder = "Skin/";
inline constexpr std::string_view kDefaultSkin = "striping icon";  // the body of a bot, or before a purchase

struct SkinInfo {
    std::string_view name;   // the name under "Skin/", stored under "motor_body"
    std::string_view label;  // what the body-tuning panel calls it
};

// The skins on offer, the default first.
inline constexpr std::array<SkinInfo, 5> kSkins{{
    {"striping icon", "Striping"},
    {"flame", "Flame"},
    {"camo", "Camo"},
    {"carbon", "Carbon"},
    {"racing stripe", "Racing Stripe"},
}};

// Registers every skin in `library` (again is harmless).
void registerSkinTextures(engine::TextureLibrary& library);
// The texture of the skin `name` (registered first in the process-wide library), or nullptr.
engine::TexturePtr loadSkin(std::string_view name);
// "Skin/" + name.
std::string skinResource(std::string_view name);

}  // namespace game
