// The best runs. See best_runs.h.
#include "game/replay/best_runs.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/private_files.h"
#include "game/profile/race_mode.h"
#include "game/replay/replay_file.h"

namespace game {

namespace {
// A kept run of the profile folder, tightened first when others can read it (it carries the
// nickname and profile values).
ReplayRead readKeptRun(const std::string& path) {
    if (auto tightened = engine::tightenPrivateFile(path)) engine::logWarning(*tightened);
    return readReplayFile(path);
}
}  // namespace

bool modeKeepsGhost(const std::string& mode) { return raceModeInfo(mode).keepsGhost; }

// Mode "drag" with motor 3 gives ghosts/drag-3.replay under the profile folder. Saving and loading
// both build the name here, so a change to it leaves ghosts already kept unfound.
std::string ghostPath(const std::string& profileFolder, const std::string& mode, int motor) {
    return (std::filesystem::path(profileFolder) / "ghosts" / (mode + "-" + std::to_string(motor) + ".replay"))
        .string();
}

double cleanFinishOf(const RaceOutcome& outcome) {
    // A finish time of zero or below also comes back as 0, which keepBestRun turns away.
    if (!outcome.playerFinish || outcome.falseStart || outcome.crashed) return 0.0;
    return *outcome.playerFinish > 0.0 ? *outcome.playerFinish : 0.0;
}

bool keepBestRun(const std::string& profileFolder, const Replay& run, std::string* error) {
    if (!modeKeepsGhost(run.mode) || run.cleanFinish <= 0.0) return false;
    const std::string path = ghostPath(profileFolder, run.mode, run.playerMotor);
    if (std::filesystem::exists(path)) {
        const ReplayRead kept = readKeptRun(path);
        // With 12.4 s kept, a new 12.4 is dropped and 12.3 overwrites it. A kept file that cannot
        // be read, or holds no counting time, does not block the new run.
        if (kept.replay && kept.replay->cleanFinish > 0.0 && kept.replay->cleanFinish <= run.cleanFinish) return false;
    }
    engine::makePrivateFolders(std::filesystem::path(path).parent_path().string());  // a failure shows in the write
    const std::string failed = writeReplayFile(run, path);
    if (!failed.empty()) {
        // False alone does not tell a failed write from a run that was not better; only the error
        // text does.
        if (error != nullptr) *error = failed;
        return false;
    }
    return true;
}

std::shared_ptr<const Replay> loadGhost(const std::string& profileFolder, const std::string& mode, int motor) {
    if (!modeKeepsGhost(mode)) return nullptr;
    const std::string path = ghostPath(profileFolder, mode, motor);
    if (!std::filesystem::exists(path)) return nullptr;
    ReplayRead read = readKeptRun(path);
    // The contents must agree with the file name, so a replay copied or renamed to another mode or
    // motorcycle is not shown as its ghost.
    if (!read.replay || read.replay->mode != mode || read.replay->playerMotor != motor) return nullptr;
    return std::make_shared<const Replay>(std::move(*read.replay));
}

}  // namespace game
