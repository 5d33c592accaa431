// The smaller levels of a texture, made on the CPU. A software GL driver builds mipmaps with
// a blit whose shader it compiles on first use (tens of milliseconds on the first frame); the
// 2×2 box average here gives the same picture without it.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Each level of a texture of width × height is max(1, floor(size / 2)) of the one above,
// down to 1×1; `levels` counts them, level 0 included.
int mipLevelCount(int width, int height);

// The next level of `pixels` (width × height, `channels` bytes a pixel, rows packed): each
// pixel the rounded average of the 2×2 block it covers (of the 2×1 or 1×2 strip once a side
// is 1). `next` is resized to the new size, which it keeps, so a reused buffer allocates
// only while it grows.
void halveImage(const std::uint8_t* pixels, int width, int height, int channels, std::vector<std::uint8_t>& next);

}  // namespace engine
