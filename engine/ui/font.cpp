// Baking the atlas with stb_truetype's packer, and per-glyph metrics.
#include "engine/ui/font.h"

#include <fstream>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/core/log.h"

namespace engine {

namespace {

// In one read of the file's size: a font is most of a megabyte, and a character at a time
// took a good part of the title's start.
std::vector<unsigned char> readFile(const std::string& path) {
    // Opening at the end makes tellg give the file's size. An unopenable, empty or short-read file
    // gives an empty vector, which the constructor treats as unreadable.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size <= 0) return {};
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
    return bytes;
}

}  // namespace

Font::Font(const FontSettings& settings) : bakeSize_(settings.bakePixelSize) {
    const std::vector<unsigned char> file = readFile(settings.path);
    stbtt_fontinfo info;
    // The empty test must come first, since the stb calls read from the buffer. Returning here
    // leaves loaded_ false and the metrics at 0.
    if (file.empty() || stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0)) == 0) {
        logError("font: cannot read ", settings.path, "; text will not show");
        return;
    }
    const int size = settings.atlasSize;
    atlas_.width = size;
    atlas_.height = size;
    atlas_.channels = 1;
    atlas_.pixels.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);

    constexpr int kCount = static_cast<int>(kLast - kFirst + 1);
    std::array<stbtt_packedchar, kCount> packed{};
    stbtt_pack_context pack;
    // Stride 0 means rows are tightly packed, matching the size × size buffer. One pixel of
    // padding keeps neighbouring glyphs apart when the atlas is sampled.
    if (stbtt_PackBegin(&pack, atlas_.pixels.data(), size, size, 0, 1, nullptr) == 0) {
        logError("font: cannot start packing ", settings.path);
        return;
    }
    stbtt_PackSetOversampling(&pack, 1, 1);
    const int ok = stbtt_PackFontRange(&pack, file.data(), 0, bakeSize_, static_cast<int>(kFirst), kCount,
                                       packed.data());
    // Ends the packing before the result is tested, so the packer's working memory is released on
    // failure too.
    stbtt_PackEnd(&pack);
    if (ok == 0) {
        logError("font: atlas of ", size, " pixels is too small for ", settings.path);
        return;
    }

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Converts font units to pixels at the bake size. Descent is negative below the baseline, so
    // subtracting it adds height: ascent 1900, descent -500 and gap 0 at 48 pixels give a unit of
    // 0.02, an ascent of 38 and a line of 48.
    const float unit = stbtt_ScaleForPixelHeight(&info, bakeSize_);
    ascent_ = static_cast<float>(ascent) * unit;
    lineGap_ = static_cast<float>(ascent - descent + gap) * unit;

    const float inverse = 1.0f / static_cast<float>(size);
    for (int i = 0; i < kCount; ++i) {
        const stbtt_packedchar& c = packed[static_cast<std::size_t>(i)];
        Glyph& g = glyphs_[static_cast<std::size_t>(i)];
        g.offsetMin = {c.xoff, c.yoff};
        g.offsetMax = {c.xoff2, c.yoff2};
        // Packed boxes are in atlas pixels, and dividing by the atlas size gives texture
        // coordinates: x0 = 512 in a 1024 atlas becomes 0.5.
        g.uvMin = {static_cast<float>(c.x0) * inverse, static_cast<float>(c.y0) * inverse};
        g.uvMax = {static_cast<float>(c.x1) * inverse, static_cast<float>(c.y1) * inverse};
        g.advance = c.xadvance;
    }
    atlas_.revision = 1;
    // Set last, so each early return above leaves the font marked as not loaded.
    loaded_ = true;
}

const Font::Glyph& Font::glyph(char32_t codepoint) const {
    // Besides choosing the fallback, this keeps the index below inside glyphs_. Control characters
    // such as a newline fall under kFirst and become '?' as well.
    if (codepoint < kFirst || codepoint > kLast) codepoint = U'?';
    return glyphs_[codepoint - kFirst];
}

float Font::advance(char32_t codepoint, float pixelSize) const {
    return loaded_ ? glyph(codepoint).advance * pixelSize / bakeSize_ : 0.0f;
}

float Font::measure(std::string_view utf8, float pixelSize) const {
    float width = 0.0f;
    for (std::size_t at = 0; at < utf8.size();) width += advance(nextCodepoint(utf8, at), pixelSize);
    return width;
}

// Returns false, leaving `quad` untouched, for an unloaded font or a glyph with no area. Colour
// and clip are the caller's to set, and the pen is not moved.
bool Font::glyphQuad(char32_t codepoint, glm::vec2 pen, float pixelSize, UiQuad& quad) const {
    if (!loaded_) return false;
    const Glyph& g = glyph(codepoint);
    if (g.offsetMax.x <= g.offsetMin.x || g.offsetMax.y <= g.offsetMin.y) return false;
    // Offsets were baked at bakeSize_, so text at 24 from a bake of 48 halves them.
    const float k = pixelSize / bakeSize_;
    quad.min = pen + g.offsetMin * k;
    quad.max = pen + g.offsetMax * k;
    quad.uvMin = g.uvMin;
    quad.uvMax = g.uvMax;
    // The quad points into this font's atlas, so the font must stay alive and in place until the
    // quad has been drawn.
    quad.image = &atlas_;
    return true;
}

// Precondition: `at` is less than text.size(), as the first byte is read unchecked. Every path
// moves `at` forward by at least one byte, so loops that call this until the end of the text
// finish.
char32_t nextCodepoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int extra = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, value = lead & 0x07;
    } else {
        ++at;
        return U'?';
    }
    // The last byte needed is at + extra, which must lie inside the text. A three-byte lead at 0
    // in a two-byte text gives 0 + 2 >= 2, so the remainder is consumed as one '?'.
    if (at + static_cast<std::size_t>(extra) >= text.size()) {  // cut short
        at = text.size();
        return U'?';
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            // Stops on the offending byte rather than past it, so the next call reads it as a new
            // lead: C3 41 gives '?' and then 'A'.
            at += static_cast<std::size_t>(i);
            return U'?';
        }
        // Each continuation byte adds six low bits: C3 A9 starts at 0x03, then (0x03 << 6) | 0x29
        // = 0xE9.
        value = (value << 6) | (next & 0x3F);
    }
    at += static_cast<std::size_t>(extra) + 1;
    return value;
}

namespace {
// Function-local statics are built on first use, so other static initialisers may call these
// functions whatever the order of initialisation.
FontSettings& defaultSettings() {
    static FontSettings settings;
    return settings;
}
std::unique_ptr<Font>& defaultFontSlot() {
    static std::unique_ptr<Font> font;
    return font;
}
}  // namespace

void configureDefaultFont(const FontSettings& settings) {
    defaultSettings() = settings;
    // Destroys the current default font, and the next defaultFont() call bakes a new one.
    // References from earlier calls, and quads pointing at the old atlas, must not be used after
    // this.
    defaultFontSlot().reset();
}

const Font& defaultFont() {
    auto& font = defaultFontSlot();
    if (!font) font = std::make_unique<Font>(defaultSettings());
    return *font;
}

}  // namespace engine
