// The sound bank once told that nothing will hear it (a headless race): every sound still has a
// clip of its own, so code that tells clips apart by address (a wheel's skid against its rolling
// sound) runs as with the real ones, and none of them has samples to make. A program of its own:
// the bank's choice lasts for the process.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/content/sound_bank.h"

namespace game::test {
namespace {

struct Sound {
    std::string name;
    const engine::AudioClip& (*clip)();
};

const engine::AudioClip& redChime() { return sounds::startLightChime(false); }
const engine::AudioClip& greenChime() { return sounds::startLightChime(true); }

const std::vector<Sound>& everySound() {
    static const std::vector<Sound> all = {
        {"engineIdle", sounds::engineIdle},   {"engineLow", sounds::engineLow},
        {"engineHigh", sounds::engineHigh},   {"red chime", redChime},
        {"green chime", greenChime},          {"nitro", sounds::nitro},
        {"crash", sounds::crash},             {"skid", sounds::skid},
        {"tyreRolling", sounds::tyreRolling}, {"crowdCheer", sounds::crowdCheer},
        {"crowdBoo", sounds::crowdBoo},       {"gearClick", sounds::gearClick},
        {"gunShot", sounds::gunShot},         {"lobbyTune", sounds::lobbyTune},
    };
    return all;
}

TEST(SilentSoundBank, EverySoundKeepsAClipOfItsOwnWithNoSamples) {
    // Heard first: the real clip has samples (else the silent check below proves nothing).
    const engine::AudioClip& heardGear = sounds::gearClick();
    ASSERT_FALSE(heardGear.samples.empty());

    sounds::leaveUnheardClipsSilent();
    std::set<const engine::AudioClip*> seen;
    for (const Sound& sound : everySound()) {
        const engine::AudioClip& clip = sound.clip();
        EXPECT_TRUE(clip.samples.empty()) << sound.name << " was synthesized";
        EXPECT_TRUE(seen.insert(&clip).second) << sound.name << " shares its clip with another sound";
        EXPECT_EQ(&sound.clip(), &clip) << sound.name << " is a new clip on each call";
    }
    EXPECT_NE(&sounds::gearClick(), &heardGear) << "a silent bank hands out only silent clips";
}

}  // namespace
}  // namespace game::test
