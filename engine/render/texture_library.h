// Textures by resource name: each registered with a factory, made on its first load and kept
// for every later one, so a texture used by many objects is one texture in memory and on the GPU.
//
// The engine knows no names; game code registers them ("Skin/flame"). Loading a name nobody
// registered gives nullptr, not a crash.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/render/texture.h"

namespace engine {

class TextureLibrary {
public:
    using Factory = std::function<TexturePtr()>;

    // Registers `name`; a name registered already keeps its first factory (and texture).
    void add(std::string name, Factory factory);
    bool has(std::string_view name) const;
    // The texture of `name`, made now when this is its first load; nullptr for an unknown name
    // or a factory that made nothing.
    TexturePtr load(std::string_view name);

private:
    struct Entry {
        Factory factory;
        TexturePtr texture;
    };
    std::map<std::string, Entry, std::less<>> entries_;
};

// The process-wide library.
TextureLibrary& textureLibrary();

}  // namespace engine
