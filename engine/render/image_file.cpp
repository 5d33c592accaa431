// PNG files through stb_image_write and stb_image (their code comes compiled in libstb).
#include "engine/render/image_file.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

// Fails on a zero or negative size and on a pixel count that doesn't match it; `error` may be null
// and is left untouched on success.
bool writePng(const std::string& path, const RgbaImage& image, std::string* error) {
    // stb reads width * height * 4 bytes unchecked, so the buffer must match exactly: 2 by 3
    // pixels need 24 bytes. Widening before multiplying keeps the product out of int.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        if (error) *error = "no image to write";
        return false;
    }
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) == 0) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool encodePng(const RgbaImage& image, std::vector<std::uint8_t>& bytes, std::string* error) {
    // Emptied first because the callback only appends; every failure also leaves it empty.
    bytes.clear();
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        if (error) *error = "no image to encode";
        return false;
    }
    // Captures nothing, so it converts to the plain function pointer stb takes; the vector arrives
    // through `context`.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* from = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), from, from + size);
    };
    if (stbi_write_png_to_func(append, &bytes, image.width, image.height, 4, image.pixels.data(), image.width * 4) == 0) {
        if (error) *error = "PNG encoding failed";
        bytes.clear();
        return false;
    }
    return true;
}

// A failed load returns before `image` is touched, so the caller keeps its old picture.
bool readPng(const std::string& path, RgbaImage& image, std::string* error) {
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb expand any file to RGBA, whatever count `channels` reports.
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        if (error) *error = "cannot read " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return false;
    }
    image.width = width;
    image.height = height;
    image.pixels.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace engine
