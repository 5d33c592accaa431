// A game-services signing key for tests: a fresh key file (0600) in a scratch folder, laid
// out as the desktop game services keep it, and the proofs it makes. The server checks
// sign-ins with the same file, so a test that uses both also checks that they agree.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/sdk/game_services_desktop.h"

namespace test_support {

class GameServicesKey {
public:
    GameServicesKey() {
        static int counter = 0;
        folder = (std::filesystem::temp_directory_path() /
                  ("gaspol_gskey_" + std::to_string(::getpid()) + "_" + std::to_string(++counter)))
                     .string();
        path = engine::DesktopGameServices::keyPath(folder);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        hex = "00112233445566778899aabbccddeeff0123456789abcdef0123456789abcd" + std::to_string(10 + counter % 90);
        std::ofstream(path) << hex << "\n";
        ::chmod(path.c_str(), 0600);
    }
    ~GameServicesKey() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    GameServicesKey(const GameServicesKey&) = delete;
    GameServicesKey& operator=(const GameServicesKey&) = delete;

    std::string proof(const std::string& email) const { return engine::DesktopGameServices::signPlayer(hex, email); }

    std::string folder;  // a profile folder holding the key
    std::string path;
    std::string hex;
};

}  // namespace test_support
