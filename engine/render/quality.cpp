// The quality table. Level 3 is the desktop default: full resolution without multisampling,
// which Mesa's software renderer holds at 60 frames a second on a test scene of 300 meshes.
#include "engine/render/quality.h"

#include <algorithm>

namespace engine {

QualitySettings qualitySettings(int level) {
    static constexpr QualitySettings kTable[] = {
        {0, 0.50f, 0, 250},
        {1, 0.67f, 0, 500},
        {2, 0.85f, 0, 1000},
        {3, 1.00f, 0, 2000},
        {4, 1.00f, 2, 4000},
        {5, 1.00f, 4, 8000},
    };
    return kTable[std::clamp(level, kLowestQuality, kHighestQuality)];
}

}  // namespace engine
