// How a screen capture is scaled down to fit a size limit: a capture larger than `limitSize`
// on either side keeps its shape with its longer side `limitSize` (the other cut toward zero);
// one that fits, or that would come out with a side of 0, stays as it is. The scaled picture
// is sampled bilinearly.
#pragma once

#include "engine/render/image_file.h"

namespace game {

struct CaptureSize {
    int width = 0;
    int height = 0;
    bool operator==(const CaptureSize&) const = default;
};

// The size a `source` capture takes under `limitSize` (0 or less: no limit).
CaptureSize scaledCaptureSize(CaptureSize source, int limitSize);
// `source` scaled to scaledCaptureSize (a copy of it when the size stays).
engine::RgbaImage scaleCapture(const engine::RgbaImage& source, int limitSize);

}  // namespace game
