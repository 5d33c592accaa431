// Moving a damaged profile database out of the way without losing a byte of it.
//
// Used by the profile store when SQLite cannot read its file. The damaged file is renamed,
// never deleted or overwritten: the player (or a developer) may still want what is in it.
#pragma once

#include <chrono>
#include <string>

namespace engine {

// Renames `path` to "<path>.damaged-<UTC yyyymmddThhmmssZ>" (with "-1", "-2", ... appended
// when that name is taken) and moves the SQLite side files beside it ("-wal", "-shm",
// "-journal") along under the same new name. Returns the new path of the main file.
// Throws std::runtime_error when the main file cannot be renamed.
std::string moveDamagedFileAside(const std::string& path,
                                 std::chrono::system_clock::time_point now);

}  // namespace engine
