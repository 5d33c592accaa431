// The quality table. Level 3: full resolution, hard edges. Levels 4 and 5 smooth the edges with
// a pass over the finished picture rather than multisampling: a software renderer pays for
// every sample of every triangle (4× samples about doubled a race frame), the pass costs one
// cheap look at each pixel once, and on the scenes' long straight edges (strip lines, kerbs,
// railings, the bikes' outlines) it looks as smooth.
#include "engine/render/quality.h"

#include <algorithm>

namespace engine {

QualitySettings qualitySettings(int level) {
    static constexpr QualitySettings kTable[] = {
        {0, 0.50f, 0, 250},
        {1, 0.67f, 0, 500},
        {2, 0.85f, 0, 1000},
        {3, 1.00f, 0, 2000},
        {4, 1.00f, 0, 4000, true},
        {5, 1.00f, 0, 8000, true},
    };
    return kTable[std::clamp(level, kLowestQuality, kHighestQuality)];
}

}  // namespace engine
