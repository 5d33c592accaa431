// The four upgrade stats a motorcycle type has, as the texts that start their profile keys.
//
// A stat key is the stat text, "_" and the motor type ("engineStat_beat"); its value is the
// level, 0 when absent. The texts are the profile keys' own constants, so the garage that
// writes the levels and the race set-up that reads them cannot drift apart.
#pragma once

#include <array>
#include <string_view>

#include "game/profile/profile_keys.h"

namespace game {

struct TypeStat {
    static constexpr std::string_view engine = keys::kEngineStat;  // grip off the line
    static constexpr std::string_view ban = keys::kBanStat;        // tyres: engine power
    static constexpr std::string_view shock = keys::kShockStat;    // suspension: weight off
    static constexpr std::string_view frame = keys::kFrameStat;    // frame: weight off

    static constexpr std::array<std::string_view, 4> all{engine, ban, shock, frame};

    // Whether `type` is one of the four texts.
    static constexpr bool isKnown(std::string_view type) {
        for (std::string_view known : all) {
            if (type == known) return true;
        }
        return false;
    }
};

}  // namespace game
