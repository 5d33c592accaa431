// A coloured rectangle, optionally textured with a sprite (a 4-channel UiImage owned by the
// caller), optionally filled only in part: with `fill` Horizontal, `fillAmount` (0..1) of the
// width shows, from the left or from the right (a progress or rev bar).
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

}  // namespace engine
