// The ABOUT menu's pager: it opens on the first page, goes round both ways, and its pages
// carry the build's version and a licence for every library line.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/effects/about_pages.h"
#include "game/effects/about_text.h"

namespace game {
namespace {

// Drives the pager through its wrap-around and reopening, then reads the page texts themselves.
// The first test builds the panel by hand: the pager writes into a title and a label handed to it
// as handles, and page() counts from 0 while the label counts from 1. The second test needs no
// world and cuts the library pages into lines, so a missing licence is reported together with its
// line.
TEST(AboutPagesTest, OpensOnTheFirstPageAndGoesRoundBothWays) {
    engine::World world;
    engine::GameObject& panel = world.createObject("about");
    auto& title = world.createObject("aboutTitleText").addComponent<engine::Text>();
    auto& label = world.createObject("aboutPageText").addComponent<engine::Text>();
    auto& pages = panel.addComponent<AboutPages>();
    pages.title = engine::Handle<engine::Text>(title);
    pages.pageLabel = engine::Handle<engine::Text>(label);
    const int count = static_cast<int>(aboutPages().size());
    ASSERT_GE(count, 2);

    pages.show(0);
    pages.previous();
    EXPECT_EQ(pages.page(), count - 1) << "before the first is the last";
    EXPECT_EQ(label.text, std::to_string(count) + " / " + std::to_string(count));
    pages.next();
    EXPECT_EQ(pages.page(), 0) << "after the last is the first";
    // Moves on to page 1 before closing, so that page 0 after the reopening can only come from the
    // reopening itself.
    pages.next();
    panel.setActive(false);
    panel.setActive(true);
    EXPECT_EQ(pages.page(), 0) << "each opening starts at the first page";
    EXPECT_NE(title.text.find(gameVersion()), std::string::npos);
    EXPECT_NE(gameVersion().find('.'), std::string::npos) << "a version from the build, not a placeholder";
}

TEST(AboutPagesTest, EveryLibraryLineNamesItsLicenceAndItsCopyright) {
    int libraries = 0;
    for (const AboutPage& page : aboutPages()) {
        if (page.title.find("Libraries") == std::string::npos) continue;
        std::size_t start = 0;
        while (start < page.body.size()) {
            std::size_t end = page.body.find('\n', start);
            // The last line may lack a newline. Then end is the body's size and start becomes one
            // past it, which ends the loop.
            if (end == std::string::npos) end = page.body.size();
            const std::string line = page.body.substr(start, end - start);
            start = end + 1;
            // A line that starts like this names no library, so it is neither counted nor checked.
            if (line.empty() || line.rfind("Full licence texts", 0) == 0) continue;
            SCOPED_TRACE(line);
            ++libraries;
            const bool licensed = line.find("licence") != std::string::npos || line.find("public domain") != std::string::npos;
            EXPECT_TRUE(licensed);
            const bool owned = line.find("Copyright") != std::string::npos || line.find("public domain") != std::string::npos;
            EXPECT_TRUE(owned);
        }
    }
    EXPECT_GE(libraries, 10) << "the game's libraries and its font";
}

}  // namespace
}  // namespace game
