// Quality levels 0 (lowest) to 5 (highest): what each one costs and gives.
//
// The renderer reads the table at the start of every frame, so a level set at run time takes
// effect on the next frame: the 3D scene is drawn at `resolutionScale` of the drawable size
// (the UI always at full size), with `msaaSamples` samples a pixel, and at most
// `particleBudget` particles are drawn in one frame across all particle systems.
#pragma once

namespace engine {

struct QualitySettings {
    int level = 0;
    float resolutionScale = 1.0f;
    int msaaSamples = 0;
    int particleBudget = 0;
};

inline constexpr int kLowestQuality = 0;
inline constexpr int kHighestQuality = 5;
inline constexpr int kDefaultQuality = 3;

// The settings of a level; levels outside 0..5 are clamped into it.
QualitySettings qualitySettings(int level);

}  // namespace engine
