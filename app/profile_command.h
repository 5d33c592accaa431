// `gaspol profile ...`: look at and edit the profile store from the shell.
#pragma once

#include <string>
#include <vector>

namespace engine {
class ProfileStore;
}

namespace app {

// Runs the words after "profile"; returns the exit code (2 for bad arguments).
int runProfileCommand(engine::ProfileStore& store, const std::vector<std::string>& words);

}  // namespace app
