// Saving pictures where the player keeps them, as a phone's gallery does: PNG bytes go into a
// named album under a file name, and the answer says where they went or why they did not.
//
// A world system: the game session adds the desktop implementation (the user's pictures
// folder, desktop_gallery.h), tests add `FakeGallery` (fake_gallery.h); a world without one
// has nowhere to save pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {

struct GallerySaveResult {
    bool saved = false;
    std::string location;  // where the picture went (a file path on the desktop)
    std::string error;     // why it was not saved
};

class Gallery : public WorldSystem {
public:
    // Saves `png` in `album` as `fileName`. A name already taken is never overwritten: the
    // picture gets a free name next to it (the result says which).
    virtual GallerySaveResult savePng(const std::string& album, const std::string& fileName,
                                      const std::vector<std::uint8_t>& png) = 0;

    // The world's gallery, or nullptr when it has none.
    static Gallery* of(const World& world);
};

}  // namespace engine
