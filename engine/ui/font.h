// A TrueType font baked once into a glyph atlas (a 1-channel UiImage) that Text draws from.
//
// The atlas holds Latin-1 (U+0020..U+00FF) at `bakePixelSize`; other sizes scale those glyphs
// (sharp enough for a HUD; bake a second font for very large titles). A character outside
// the atlas shows as '?'. A font file that cannot be read gives an empty font: it logs an
// error, measures 0 and draws nothing, so a missing font never stops the game.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/ui/ui_draw_list.h"

namespace engine {

struct FontSettings {
    std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    float bakePixelSize = 48.0f;
    int atlasSize = 1024;
};

class Font {
public:
    explicit Font(const FontSettings& settings);

    bool loaded() const { return loaded_; }
    const UiImage& atlas() const { return atlas_; }

    // Metrics at a pixel size.
    float lineHeight(float pixelSize) const { return lineGap_ * pixelSize / bakeSize_; }
    float ascent(float pixelSize) const { return ascent_ * pixelSize / bakeSize_; }
    float advance(char32_t codepoint, float pixelSize) const;
    float measure(std::string_view utf8, float pixelSize) const;  // one line's width

    // The quad of one glyph whose pen (baseline) position is `pen`; nothing for a space.
    bool glyphQuad(char32_t codepoint, glm::vec2 pen, float pixelSize, UiQuad& quad) const;

    static constexpr char32_t kFirst = 0x20;
    static constexpr char32_t kLast = 0xFF;

private:
    struct Glyph {
        glm::vec2 offsetMin{0.0f};  // from the pen, at the bake size
        glm::vec2 offsetMax{0.0f};
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
        float advance = 0.0f;
    };
    const Glyph& glyph(char32_t codepoint) const;

    std::array<Glyph, kLast - kFirst + 1> glyphs_{};
    UiImage atlas_;
    float bakeSize_ = 48.0f;
    float ascent_ = 0.0f;
    float lineGap_ = 0.0f;  // ascent - descent + line gap
    bool loaded_ = false;
};

// Reads one UTF-8 codepoint at `at` and moves past it; a broken sequence reads as '?'.
char32_t nextCodepoint(std::string_view text, std::size_t& at);

// The process-wide default font (DejaVu Sans unless configured before the first use).
void configureDefaultFont(const FontSettings& settings);
const Font& defaultFont();

}  // namespace engine
