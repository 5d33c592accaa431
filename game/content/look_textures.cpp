// The look's textures. See look_textures.h.
#include "game/content/look_textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/core/random.h"
#include "game/content/look_kit.h"

namespace game::look {

namespace {

// Paints textures in memory, pixel by pixel: asphalt, window fronts, lettered banners and
// chequers. Each public function returns the shared single texel when looks are bare; otherwise it
// fills a Canvas, takes the pixels out as a texture and, where needed, changes its filtering or
// repeat. Canvas does the clipping and the change from colours to bytes, so the painters need no
// edge checks of their own. Asphalt and windows draw from a generator seeded at the start of the
// call, so the number and order of draws are part of the picture.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height * 4), 255) {}
    void set(int x, int y, glm::vec3 colour) {
        // Pixels off the canvas are dropped, since the index below would otherwise land in another
        // row or outside the buffer.
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        // Rows follow each other from the top, four bytes a pixel: x 3, y 1 on a 512 wide canvas
        // starts at byte (512 + 3) * 4 = 2060. Only three are written, so alpha keeps its 255.
        std::uint8_t* p = pixels_.data() + static_cast<std::size_t>((y * width_ + x) * 4);
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::lround(std::clamp(colour[c], 0.0f, 1.0f) * 255.0f));
    }
    // The upper bounds are left out, so cells that share an edge do not overlap, and an empty or
    // reversed range paints nothing.
    void fill(int x0, int y0, int x1, int y1, glm::vec3 colour) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) set(x, y, colour);
        }
    }
    std::shared_ptr<engine::Texture> take() {
        // Moves the pixels out, so this has to be the last use of a canvas: a later set() would
        // still pass its size check but find no buffer.
        return std::make_shared<engine::Texture>(width_, height_, std::move(pixels_));
    }

private:
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

// 5 × 7 block letters, rows from the top; '#' is ink.
struct Glyph {
    char letter;
    // Each row needs five characters, because paintBanner reads columns 0 to 4 unchecked.
    std::array<const char*, 7> rows;
};
// Capitals and digits only, without C, J, Q, V, W, X, Y and Z. A character not listed leaves a gap
// in the banner, so add its glyph here before using it in a text.
constexpr Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
};

const Glyph* glyphOf(char letter) {
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.letter == letter) return &glyph;
    }
    return nullptr;  // a space, or a letter we do not draw
}

}  // namespace

engine::TexturePtr stripAsphalt(float halfWidth, const std::vector<float>& lines, const std::vector<float>& laneMiddles) {
    if (looksBare()) return bareTexture();
    constexpr int kWidth = 512, kHeight = 128;
    // The texture spans the whole strip: a half width of 8 m gives 16 / 512 = 0.03125 m a pixel.
    const float metresPerPixel = 2.0f * halfWidth / kWidth;
    Canvas canvas(kWidth, kHeight);
    engine::Random grain(11);
    const float outerLeft = lines.empty() ? 0.0f : *std::min_element(lines.begin(), lines.end());
    const float outerRight = lines.empty() ? 0.0f : *std::max_element(lines.begin(), lines.end());
    for (int x = 0; x < kWidth; ++x) {
        // Measured at the pixel's centre, so the picture is even about the middle: with 8 m the
        // first pixel lies at -7.984 and the last at 7.984.
        const float across = -halfWidth + (static_cast<float>(x) + 0.5f) * metresPerPixel;
        float rubber = 0.0f;
        for (float middle : laneMiddles) {
            // Two tyre tracks a lane: the launches leave them darkest where the wheels run.
            const float off = std::abs(across - middle);
            // The darkening is 1 at the lane's middle and about 0.37 at 0.28 m from it. Taking the
            // largest value, not the sum, keeps lanes that lie close together from going darker
            // than one alone.
            rubber = std::max(rubber, std::exp(-off * off / 0.08f));
        }
        // A negative channel marks a column without paint; the test on paint.x below depends on
        // it.
        glm::vec3 paint(-1.0f);
        for (float line : lines) {
            // Lines are 0.12 m wide, about four pixels at 0.03125 m each. Where two overlap, the
            // later one in the list wins.
            if (std::abs(across - line) < 0.06f) {
                // Exact comparison works here because both outer values are copies of entries in
                // this same list. A single line is both outermost left and right, and so gets the
                // yellow.
                paint = (line == outerLeft || line == outerRight) ? glm::vec3(0.85f, 0.7f, 0.2f) : glm::vec3(0.88f);
            }
        }
        for (int y = 0; y < kHeight; ++y) {
            // Bare asphalt runs from 0.2 to 0.27 and rubber takes off up to 0.09, so the shade
            // stays at 0.11 or above.
            const float shade = 0.2f + grain.value01() * 0.07f - rubber * 0.09f;
            glm::vec3 colour(shade, shade, shade * 1.04f);
            if (paint.x >= 0.0f) colour = paint * (0.9f + 0.1f * grain.value01());
            canvas.set(x, y, colour);
        }
    }
    return canvas.take();
}

engine::TexturePtr windowFronts(unsigned seed) {
    if (looksBare()) return bareTexture();
    constexpr int kCell = 8;
    Canvas canvas(kWindowColumns * kCell, kWindowRows * kCell);
    engine::Random lights(seed);
    const glm::vec3 wall(0.075f, 0.07f, 0.09f), slab(0.045f, 0.04f, 0.055f);
    for (int row = 0; row < kWindowRows; ++row) {
        for (int column = 0; column < kWindowColumns; ++column) {
            const float draw = lights.value01();
            // Drawn for dark windows too, although they do not use it: every window takes two
            // draws, so changing the odds below does not shift the draws of the windows after it.
            const float dim = 0.75f + 0.25f * lights.value01();
            // The limits add up: 0.2 warm, the next 0.06 blue, the next 0.04 pale, and the
            // remaining 0.7 dark. A draw of 0.23 misses the first and gives a blue window.
            const glm::vec3 window = draw < 0.2f   ? glm::vec3(0.9f, 0.66f, 0.34f) * dim
                                     : draw < 0.26f ? glm::vec3(0.32f, 0.45f, 0.85f) * dim
                                     : draw < 0.3f  ? glm::vec3(0.85f, 0.85f, 0.75f) * dim
                                                    : glm::vec3(0.03f, 0.035f, 0.055f);
            const int x0 = column * kCell, y0 = row * kCell;
            // Later fills cover earlier ones, so the wall goes first. In the 8 pixel cell the slab
            // takes row 7 and the window rows and columns 2 to 5, with wall left around it.
            canvas.fill(x0, y0, x0 + kCell, y0 + kCell, wall);
            canvas.fill(x0, y0 + kCell - 1, x0 + kCell, y0 + kCell, slab);
            canvas.fill(x0 + 2, y0 + 2, x0 + 6, y0 + 6, window);
        }
    }
    auto texture = canvas.take();
    texture->smooth = false;  // crisp windows; the fog hides the shimmer of far ones
    return texture;
}

namespace {

constexpr int kDot = 4;                 // pixels a letter dot
constexpr int kAdvance = 6 * kDot;      // a letter and its gap
constexpr int kBannerHeight = 16 * kDot;

// The last letter has no gap after it, hence the dot taken off: five letters are 5 * 24 - 4 = 116
// pixels.
int textWidth(std::string_view text) { return static_cast<int>(text.size()) * kAdvance - kDot; }
// Four dots of margin at either end: the 116 pixels become 148. The floor of 64 also covers an
// empty text, which would come to 28.
int bannerWidth(std::string_view text) { return std::max(64, textWidth(text) + 8 * kDot); }

// One banner `width` wide with its top at `top`.
void paintBanner(Canvas& canvas, int width, int top0, std::string_view text, glm::vec3 background, glm::vec3 letters,
                 glm::vec3 border) {
    canvas.fill(0, top0, width, top0 + kBannerHeight, background);
    // The bands go over the background, one dot high at the top and bottom edge.
    canvas.fill(0, top0, width, top0 + kDot, border);
    canvas.fill(0, top0 + kBannerHeight - kDot, width, top0 + kBannerHeight, border);
    // Centres the text both ways; the letters are 28 pixels high in a banner of 64, which leaves
    // 18 above and below.
    const int left = (width - textWidth(text)) / 2, top = top0 + (kBannerHeight - 7 * kDot) / 2;
    constexpr int kScale = kDot;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph* glyph = glyphOf(text[i]);
        if (glyph == nullptr) continue;
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 5; ++column) {
                if (glyph->rows[static_cast<std::size_t>(row)][column] != '#') continue;
                // The place comes from the letter's index, so a skipped character still takes up
                // its advance. Column 2 of the second letter starts at left + 24 + 8.
                const int x = left + static_cast<int>(i) * kAdvance + column * kScale, y = top + row * kScale;
                canvas.fill(x, y, x + kScale, y + kScale, letters);
            }
        }
    }
}

}  // namespace

engine::TexturePtr banner(std::string_view text, glm::vec3 background, glm::vec3 letters, glm::vec3 border, float aspect) {
    if (looksBare()) return bareTexture();
    // A wide sign gets more background instead of stretched letters: aspect 4 asks for 256 pixels,
    // so a 116 pixel text has 70 on either side. A text too long for the aspect keeps its own
    // width.
    const int width = std::max(bannerWidth(text), static_cast<int>(std::lround(aspect * kBannerHeight)));
    Canvas canvas(width, kBannerHeight);
    paintBanner(canvas, width, 0, text, background, letters, border);
    auto texture = canvas.take();
    // Without repeating, smooth filtering at the edge does not mix in the opposite side.
    texture->repeats = false;
    return texture;
}

engine::TexturePtr bannerStack(const std::vector<std::string_view>& words, glm::vec3 background, glm::vec3 letters,
                               glm::vec3 border) {
    if (looksBare()) return bareTexture();
    int width = 64;
    // All banners take the width of the widest word, so each fills a full band of the texture. Of
    // three words the second lies between v = 1/3 and 2/3.
    for (std::string_view word : words) width = std::max(width, bannerWidth(word));
    // At least one banner high, so an empty list gives a plain white texture instead of one
    // without rows.
    Canvas canvas(width, kBannerHeight * static_cast<int>(std::max<std::size_t>(words.size(), 1)));
    for (std::size_t i = 0; i < words.size(); ++i) {
        paintBanner(canvas, width, static_cast<int>(i) * kBannerHeight, words[i], background, letters, border);
    }
    auto texture = canvas.take();
    texture->repeats = false;
    return texture;
}

engine::TexturePtr chequer(int columns, int rows) {
    if (looksBare()) return bareTexture();
    constexpr int kSquare = 8;
    Canvas canvas(columns * kSquare, rows * kSquare);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // The top left square is light. An even number of columns and rows lets the pattern
            // carry on across a repeat; an odd one puts two like squares side by side there.
            const glm::vec3 colour = (row + column) % 2 == 0 ? glm::vec3(0.92f) : glm::vec3(0.05f);
            canvas.fill(column * kSquare, row * kSquare, (column + 1) * kSquare, (row + 1) * kSquare, colour);
        }
    }
    auto texture = canvas.take();
    // Keeps the edges between squares hard when the texture is enlarged.
    texture->smooth = false;
    return texture;
}

}  // namespace game::look
