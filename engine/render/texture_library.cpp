// Textures by resource name. See texture_library.h.
#include "engine/render/texture_library.h"

#include <utility>

namespace engine {

// Maps names to factories: registering stores only the factory, and loading runs it on demand and
// caches the texture it returns.
void TextureLibrary::add(std::string name, Factory factory) {
    entries_.try_emplace(std::move(name), Entry{std::move(factory), nullptr});
}

bool TextureLibrary::has(std::string_view name) const { return entries_.find(name) != entries_.end(); }

TexturePtr TextureLibrary::load(std::string_view name) {
    const auto found = entries_.find(name);
    if (found == entries_.end()) return nullptr;
    Entry& entry = found->second;
    // A factory that returned nullptr leaves the entry without a texture, so the next load calls
    // it again.
    if (!entry.texture && entry.factory) entry.texture = entry.factory();
    return entry.texture;
}

TextureLibrary& textureLibrary() {
    static TextureLibrary library;
    return library;
}

}  // namespace engine
