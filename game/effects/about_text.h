// What the lobby's ABOUT menu says, page by page: the game's version (from the build), the
// controls of the races, and the libraries and fonts the game ships with, each with its
// licence and copyright line (the full licence texts are in docs/licences.md).
#pragma once

#include <string>
#include <vector>

namespace game {

struct AboutPage {
    std::string title;
    std::string body;
};

// "0.1.0 (9ffaf65)": the project version and the commit the build was configured from.
std::string gameVersion();
// The pages in the order shown.
const std::vector<AboutPage>& aboutPages();

}  // namespace game
