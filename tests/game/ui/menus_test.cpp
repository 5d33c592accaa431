// The title scene's menu switcher and alerts, on a bare title stage.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/support/title_stage.h"

namespace game::test {
namespace {

// Runs the menu manager against a stage with two panels named "about". Panels are put into a
// starting state through Menu::Open, which leaves the others as they are, and then the manager,
// reached through its static Instance, is asked to switch. The results are read back as the list
// of open menu names, and each panel's visibility is compared with its open flag. A last test
// builds its own small canvas to check the state the manager starts with.
class MenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Capture has to begin before the stage is built, because one test looks for a line logged
        // during that build.
        engine::Log::instance().startCapture();
        buildTitleStage(world, [](engine::GameObject&) {});
        // A second "about" panel after the first: namesakes.
        panel(world, "about", objectNamed(world, "Canvas"));
        // The manager's list gets the new panel by hand; back() picks the one just created, so it
        // comes after its namesake in the list.
        MenuManager::Instance->menus.emplace_back(findAllInScene(world, "about").back()->getComponent<Menu>());
    }
    void TearDown() override { engine::Log::instance().stopCapture(); }

public:  // the case table's actions use these
    // The index chooses among namesakes in the order the scene search returns them. An index past
    // the end throws from at(), and an object without a Menu throws here, so callers get a valid
    // reference.
    Menu& menu(const char* name, int index = 0) {
        Menu* found = findAllInScene(world, name).at(index)->getComponent<Menu>();
        if (found == nullptr) throw std::runtime_error("no menu");
        return *found;
    }
    // Goes round the manager on purpose: several panels can be open together, which OpenMenu by
    // name would not allow.
    void open(const std::vector<const char*>& names) {
        for (const char* name : names) menu(name).Open();
    }

    engine::World world;
};

TEST_F(MenusTest, SwitchingByName) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* why;
        std::vector<const char*> before;  // opened with Menu::Open, after closing all
        std::function<void(MenusTest&)> act;
        Names after;
    };
    const Case cases[] = {
        {"joki over title and an alert leaves joki only", {"title", kAlertWithAds},
         [](MenusTest&) { MenuManager::Instance->OpenMenu("joki"); }, {"joki"}},
        {"the panel form on an open panel changes nothing", {"title", kAlertWithAds},
         [](MenusTest& t) { MenuManager::Instance->OpenMenu(t.menu("title")); }, {"title", kAlertWithAds}},
        {"the name form on an open panel closes the others", {"title", kAlertWithAds},
         [](MenusTest&) { MenuManager::Instance->OpenMenu("title"); }, {"title"}},
        {"an alert opens over the menu", {"title"},
         [](MenusTest&) { MenuManager::Instance->OpenAlert("x"); }, {"title", kAlertWithAds}},
        {"closing the ads alert closes a lone without-ads alert", {"title", kAlertWithoutAds},
         [](MenusTest&) { MenuManager::Instance->CloseAlert(kAlertWithAds); }, {"title"}},
        {"closing any alert closes both kinds", {kAlertWithAds, kAlertWithoutAds},
         [](MenusTest&) { MenuManager::Instance->CloseAlert("joki"); }, {kAlertWithAds}},
        {"of namesakes the last stays open", {"title"},
         [](MenusTest&) { MenuManager::Instance->OpenMenu("about"); }, {"about"}},
        {"an unknown name closes everything", {"title", kAlertWithoutAds},
         [](MenusTest&) { MenuManager::Instance->OpenMenu("nothing"); }, {}},
        {"the alerts' close buttons close both kinds", {"title", kAlertWithAds, kAlertWithoutAds},
         [](MenusTest& t) { click(t.world, "CloseAlert"); }, {"title"}},
        {"the without-ads close button too", {"title", kAlertWithoutAds},
         [](MenusTest& t) { click(t.world, "CloseAlertWithoutAds"); }, {"title"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Clears what the previous case left open, relying on the rule that an unknown name closes
        // everything. Without it the cases would depend on their order.
        MenuManager::Instance->OpenMenu("nothing");
        open(c.before);
        c.act(*this);
        EXPECT_EQ(openMenus(), c.after);
        // Checks the whole list, including panels the case never named, so a flag changed without
        // its object being shown or hidden is caught.
        for (const auto& entry : MenuManager::Instance->menus) {
            EXPECT_EQ(entry->gameObject().activeSelf(), entry->open) << entry->menuName << ": shown follows open";
        }
    }
    // The last namesake is the open one.
    MenuManager::Instance->OpenMenu("about");
    EXPECT_FALSE(menu("about", 0).open);
    EXPECT_TRUE(menu("about", 1).open);
    // Lookup and switching treat namesakes differently: GetMenu returns the first, while OpenMenu
    // leaves the last one open.
    EXPECT_EQ(MenuManager::Instance->GetMenu("about"), &menu("about", 0));
    EXPECT_EQ(MenuManager::Instance->GetMenu("nothing"), nullptr);
}

TEST_F(MenusTest, AlertsShowTheirTextInTheOneHandler) {
    // Nothing in the test body has run yet, so this line was logged while SetUp built the stage.
    EXPECT_TRUE(engine::Log::instance().capturedContains("null null 18")) << "no text was set: it took \"pesan\"";
    MenuManager::Instance->OpenAlert("Coin is not enough !! add more coin");
    EXPECT_EQ(componentNamed<engine::Text>(world, "pesan").text, "Coin is not enough !! add more coin");
    MenuManager::Instance->OpenAlertWithoutAds("register success");
    EXPECT_EQ(alertText(), "register success");
    // No menu was switched here, so "signup" is the panel the stage itself starts with; both
    // alerts were added over it without closing it.
    EXPECT_EQ(openMenus(), (std::vector<std::string>{"signup", kAlertWithAds, kAlertWithoutAds}));
}

TEST_F(MenusTest, AGonePanelIsSkipped) {
    // The panel's object goes while the manager has already been set up, so the calls below must
    // cope with its absence.
    world.destroy(engine::ObjectHandle(objectNamed(world, "joki")));
    menu("title").Open();
    MenuManager::Instance->OpenMenu("joki");
    // "title" was open before the call: asking for the destroyed panel still closes the others,
    // and nothing opens in its place.
    EXPECT_TRUE(openMenus().empty());
    MenuManager::Instance->OpenMenu("title");
    EXPECT_EQ(openMenus(), std::vector<std::string>{"title"});
}

TEST(MenuManagerStart, APanelBuiltVisibleOrMarkedOpenStartsOpen) {
    engine::World world;
    {
        engine::World::BuildScope scope(world);
        engine::GameObject& canvas = world.createObject("Canvas");
        panel(world, "title", canvas, /*shown=*/true);
        panel(world, "joki", canvas);
        // Only the flag is set and the panel stays hidden, the opposite of "title", which is built
        // visible. The manager must bring flag and visibility together from either side.
        componentNamed<Menu>(world, "joki").open = true;
        panel(world, "about", canvas);
        canvas.addComponent<MenuManager>();
    }
    EXPECT_EQ(openMenus(), (std::vector<std::string>{"title", "joki"}));
    EXPECT_TRUE(objectNamed(world, "joki").activeSelf());
    // The starting state may hold two open panels; the first switch by name brings it down to one.
    MenuManager::Instance->OpenMenu("about");
    EXPECT_EQ(openMenus(), std::vector<std::string>{"about"});
}

}  // namespace
}  // namespace game::test
