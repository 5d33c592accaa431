// An RGBA image (8 bits a channel, straight alpha, rows from the top) that materials sample.
//
// Whoever builds it owns it (materials share it through a shared_ptr); the renderer keeps the
// GPU copy and uploads again when `revision` changes (call markChanged after editing pixels).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Texture {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba)
        : width_(width), height_(height), pixels_(std::move(rgba)), serial_(nextSerial()) {
        pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 255);
    }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& editPixels() { return pixels_; }
    void markChanged() { ++revision_; }
    std::uint64_t serial() const { return serial_; }
    std::uint64_t revision() const { return revision_; }
    bool repeats = true;   // wrap texture coordinates; else clamp to the edge
    bool smooth = true;    // linear filtering with mipmaps; else nearest

private:
    static std::uint64_t nextSerial() {
        static std::atomic<std::uint64_t> counter{1};
        return counter.fetch_add(1);
    }
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t serial_;
    std::uint64_t revision_ = 1;
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace engine
