// A sound: mono samples in -1..1 at a sample rate. Clips are owned by whoever made them (the
// synthesized set, a game's sound bank) and must outlive every voice that plays them.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;

    double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

}  // namespace engine
