// A gallery for tests: keeps what was saved in memory, or refuses every save when told to.
#pragma once

#include <string>
#include <vector>

#include "engine/sdk/gallery.h"

namespace engine {

class FakeGallery : public Gallery {
public:
    struct Saved {
        std::string album;
        std::string fileName;
        std::vector<std::uint8_t> png;
    };

    std::string refuseWith;  // not empty: every save fails with this error
    std::vector<Saved> saved;

    GallerySaveResult savePng(const std::string& album, const std::string& fileName,
                              const std::vector<std::uint8_t>& png) override {
        if (!refuseWith.empty()) return {false, {}, refuseWith};
        saved.push_back({album, fileName, png});
        return {true, album + "/" + fileName, {}};
    }
};

}  // namespace engine
