// Reading and writing PNG files of RGBA pixels (rows from the top), for screenshots and for
// tests that look at them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width × height × 4
    const std::uint8_t* at(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
};

// False (and `error` says why) when the image is empty or the file cannot be written.
bool writePng(const std::string& path, const RgbaImage& image, std::string* error = nullptr);
// The PNG bytes of `image` (for a gallery or an upload); false when the image is empty.
bool encodePng(const RgbaImage& image, std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
// False (and `error` says why) when the file is missing or not an image.
bool readPng(const std::string& path, RgbaImage& image, std::string* error = nullptr);

}  // namespace engine
