// The replay file: a small binary header and the samples, little-endian.
//
//   "GASPOLRP"  magic, 8 bytes
//   u32         format (kReplayFormat)
//   the race:   mode, motorcycles, stake, the generator's state and the clocks, the player,
//               his clean finish, profile values, the lobby's log lines
//   the frames: runs of (count, seconds)
//   the samples: a tag byte each (sample point, motorcycle present, gear presses, throttle
//               button), then what the tag says follows
//
// Every length is bounded and checked against what is left of the file, every value against
// its range, and the samples against the frames, so a damaged file is refused with the byte
// where it went wrong, never read past its end. Files are written to a temporary name and
// renamed, so a crash mid-write leaves the old file whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/replay/replay.h"

namespace game {

inline constexpr std::uint32_t kReplayFormat = 1;

struct ReplayRead {
    std::optional<Replay> replay;
    std::string error;  // "not a replay", "made by a newer gaspol (...)", "damaged at byte N"
};

std::vector<std::uint8_t> encodeReplay(const Replay& replay);
ReplayRead decodeReplay(const std::vector<std::uint8_t>& bytes);

// The errors name the file: "FILE: not a replay".
ReplayRead readReplayFile(const std::string& path);
// An empty text on success, else why not ("FILE: cannot write: ...").
std::string writeReplayFile(const Replay& replay, const std::string& path);

}  // namespace game
