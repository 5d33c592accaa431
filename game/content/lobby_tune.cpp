// The lobby tune. See lobby_tune.h.
#include "game/content/lobby_tune.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "engine/audio/clip_synth.h"

namespace game {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = engine::synth::kSampleRate;
constexpr double kBeat = 0.375;     // seconds: 160 beats a minute
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 8;

// Semitones from A2 (110 Hz).
double hertz(int semitones) { return 110.0 * std::pow(2.0, semitones / 12.0); }

// Adds one note: a soft square (odd harmonics, falling off) under an exponential decay with a
// short attack, cut to silence before `length` ends.
void addNote(engine::AudioClip& clip, double start, double length, int semitones, float amplitude, double decay) {
    const double frequency = hertz(semitones);
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    const double fall = std::exp(-1.0 / (kRate * decay));  // the decay over one sample
    double decayed = 1.0;                                   // exp(-t / decay), kept by multiplying
    for (std::size_t i = 0; i < count && first + i < clip.samples.size(); ++i, decayed *= fall) {
        const double t = static_cast<double>(i) / kRate;
        const double attack = std::min(1.0, t / 0.005);
        const double release = std::min(1.0, (length - t) / 0.02);  // nothing rings into the next note
        const double envelope = attack * release * decayed;
        // sin 3x and sin 5x from sin x (3s - 4s^3, 5s - 20s^3 + 16s^5): one sine a sample, not three;
        // the title builds the whole tune before its first frame.
        const double s = std::sin(2.0 * kPi * frequency * t);
        const double s2 = s * s;
        const double sin3 = s * (3.0 - 4.0 * s2);
        const double sin5 = s * (5.0 - s2 * (20.0 - 16.0 * s2));
        const double wave = s + sin3 / 5.0 + sin5 / 12.0;
        clip.samples[first + i] += static_cast<float>(wave * envelope * amplitude);
    }
}

}  // namespace

engine::AudioClip synthesizeLobbyTune() {
    engine::AudioClip clip;
    clip.name = "lobby tune";
    clip.sampleRate = kRate;
    clip.samples.assign(static_cast<std::size_t>(kBeat * kBeatsPerBar * kBars * kRate), 0.0f);
    // The bars' roots: Am, Am, F, G, Am, Am, F, E.
    constexpr std::array<int, kBars> kRoots{0, 0, -4, -2, 0, 0, -4, -5};
    // The arpeggio over each root, in eighths: root, fifth, octave, minor third above it, ...
    constexpr std::array<int, 8> kPattern{12, 19, 24, 27, 24, 19, 15, 19};
    for (int bar = 0; bar < kBars; ++bar) {
        const double barStart = bar * kBeatsPerBar * kBeat;
        const int root = kRoots[static_cast<std::size_t>(bar)];
        for (int beat = 0; beat < kBeatsPerBar; ++beat) {
            // The bass on every beat, an octave jump on the off-beats of the second half.
            addNote(clip, barStart + beat * kBeat, kBeat, root + (beat % 2 == 1 ? 12 : 0), 0.22f, 0.18);
        }
        for (std::size_t eighth = 0; eighth < kPattern.size(); ++eighth) {
            addNote(clip, barStart + static_cast<double>(eighth) * kBeat * 0.5, kBeat * 0.5, root + kPattern[eighth],
                    0.09f, 0.09);
        }
    }
    return clip;
}

}  // namespace game
