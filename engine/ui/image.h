// A coloured rectangle, optionally textured with a sprite (a 4-channel UiImage owned by the
// caller), optionally filled only in part: with `fill` Horizontal, `fillAmount` (0..1) of the
// width shows, from the left or from the right (a progress or rev bar).
//
// A sprite with a nine-slice border (UiImage::border) is drawn as nine quads, so rounded
// corners keep their size and crisp edge at any widget size; a partial fill then slices the
// part that shows.
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/ui_graphic.h"

namespace engine {

class Image : public UiGraphic {
public:
    enum class Fill { None, HorizontalFromLeft, HorizontalFromRight };

    glm::vec4 colour{1.0f};
    const UiImage* sprite = nullptr;
    Fill fill = Fill::None;
    float fillAmount = 1.0f;

    void draw(UiDrawList& list, const UiRect& rect, float scale) override;
};

// Adds `whole` to `list` as up to nine quads cut at the image's border: the corners are
// `image.borderUnits × scale` pixels (at most half the quad's width and height), empty middle
// strips are left out. `whole`'s colour, clip and turn are kept on every piece.
void addNineSlice(UiDrawList& list, const UiQuad& whole, const UiImage& image, float scale);

}  // namespace engine
