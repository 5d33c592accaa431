// The small presentation components: the title and balance texts, the flash message, the
// grow-in effect and the button targets that hide things.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/profile/launcher.h"
#include "game/ui/close_me.h"
#include "game/ui/effect_pop_up.h"
#include "game/ui/flash_message.h"
#include "game/ui/hide_me.h"
#include "game/ui/kurang_duit_handler.h"
#include "game/ui/score_display.h"
#include "game/ui/title_info.h"
#include "game/ui/waitigcoba.h"
#include "tests/support/title_stage.h"

namespace game {
namespace {

// Steps small worlds in fixed frames of 0.025 s and checks what each component has done after a
// known amount of game time. Some tests read state before and after a single frame, since several
// components act only once a frame has run; others count frames up to a deadline and look just
// before and just after it. Static state such as Launcher::player is shared between tests, so the
// test that uses it resets it itself.
constexpr double kFrame = 0.025;

void runSeconds(engine::World& world, double seconds) {
    // Adding 0.5 rounds to the nearest frame count, so a quotient that falls slightly below a
    // whole number does not lose a frame: 2.475 s gives 99 frames and 0.95 s gives 38.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) world.runFrame(kFrame);
}

engine::Text& textObject(engine::World& world, const char* name) {
    return world.createObject(name).addComponent<engine::Text>();
}

TEST(TitleInfoTest, ShowsOnTheSceneTextsAndWakesTheNews) {
    engine::World world;
    engine::GameObject* news = nullptr;
    {
        engine::World::BuildScope scope(world);
        textObject(world, "playerInfo");
        textObject(world, "scoreText");
        news = &world.createObject("infoDariDev");
        news->setActive(false);
        world.createObject("title").addComponent<TitleInfo>().infoDariDev = news;
    }
    TitleInfo& title = *TitleInfo::Instance;
    // The leading space is part of the name and must reach the text untouched.
    title.ChangePlayerNickNameTxt(" Budi");
    title.UpdatePlayerScore(-200);
    EXPECT_EQ(test::componentNamed<engine::Text>(world, "playerInfo").text, " Budi");
    EXPECT_EQ(test::componentNamed<engine::Text>(world, "scoreText").text, "-200");
    EXPECT_EQ(title.scoreText, "-200");
    EXPECT_FALSE(news->activeSelf()) << "the news waits for the title screen's first frame";
    world.runFrame(kFrame);
    EXPECT_TRUE(news->activeSelf());
}

TEST(ScoreDisplayTest, FollowsTheCurrentRecordAndKeepsItsTextWithoutOne) {
    engine::World world;
    // The record is static and outlives any one world, so a leftover from elsewhere would break
    // the "no record yet" check.
    Launcher::player.reset();
    engine::GameObject& object = world.createObject("balance");
    auto& text = object.addComponent<engine::Text>("—");
    object.addComponent<ScoreDisplay>();
    world.runFrame(kFrame);
    EXPECT_EQ(text.text, "—") << "no record yet";
    Launcher::player = PlayerInfo(7, "Adi", -200);
    world.runFrame(kFrame);
    EXPECT_EQ(text.text, "-200");
    // Changes the score inside the same record, which shows that the display reads it again on a
    // later frame rather than only when a record appears.
    Launcher::player->score = 2500;
    world.runFrame(kFrame);
    EXPECT_EQ(text.text, "2500");
    Launcher::player.reset();
    world.runFrame(kFrame);
    EXPECT_EQ(text.text, "2500");
}

TEST(FlashMessageTest, AnEarlierFlashEmptiesALaterOne) {
    engine::World world;
    engine::GameObject& object = world.createObject("FlashMessage");
    auto& text = object.addComponent<engine::Text>();
    FlashMessage& flash = object.addComponent<FlashMessage>();
    flash.ShowFlashMessageonGame("GOOD GEAR !!!", 2.0f);
    runSeconds(world, 1.0);
    flash.ShowFlashMessageonGame("BAD GEAR !!!", 2.0f);
    EXPECT_EQ(text.text, "BAD GEAR !!!");
    runSeconds(world, 0.95);
    EXPECT_EQ(text.text, "BAD GEAR !!!");
    // The second flash began at 1.0 s and would last until 3.0 s on its own. At 1.95 s it is still
    // up, but at 2.05 s the first flash's timer has run out and cleared the shared text.
    runSeconds(world, 0.1);  // 2 s after the first flash
    EXPECT_EQ(text.text, "");
    EXPECT_EQ(flash.text, "");
}

TEST(EffectPopUPTest, GrowsOverTheGamesFirstFiveSecondsThenStops) {
    engine::World world;
    engine::GameObject& early = world.createObject("early");
    EffectPopUP& effect = early.addComponent<EffectPopUP>();
    world.runFrame(kFrame);
    EXPECT_TRUE(effect.run);
    // With the single frame above this makes 100 frames, or 2.5 s. Growth is linear over 5 s, so
    // the scale is 2.5 / 5 = 0.5; the tolerance of 0.01 equals two frames of growth.
    runSeconds(world, 2.475);  // game time 2.5 s
    EXPECT_NEAR(early.transform().localScale().x, 0.5f, 0.01f);
    EXPECT_TRUE(effect.debug_run);
    // Another 104 frames bring the time to 5.1 s, just past the end of the growth.
    runSeconds(world, 2.6);
    EXPECT_FLOAT_EQ(early.transform().localScale().y, 1.0f);
    EXPECT_FALSE(effect.run);
    EXPECT_FALSE(effect.debug_run);

    early.setActive(false);
    EXPECT_FALSE(effect.run);
    early.setActive(true);
    EXPECT_TRUE(effect.run) << "shown again: running again";
    // A size other than 1 is set by hand, so the check below can pass only if the next frame
    // writes the scale again.
    early.transform().setLocalScale(glm::vec3(0.2f));
    world.runFrame(kFrame);
    EXPECT_FLOAT_EQ(early.transform().localScale().z, 1.0f) << "past 5 s a panel is at full size at once";
    EXPECT_FALSE(effect.run);
}

TEST(ButtonTargetsTest, EachHidesItsObjectOnItsOwnButton) {
    engine::World world;
    engine::GameObject& a = world.createObject("a");
    engine::GameObject& b = world.createObject("b");
    engine::GameObject& c = world.createObject("c");
    engine::GameObject& hideButton = world.createObject("hide");
    engine::Button& hideClick = hideButton.addComponent<engine::Button>();
    HideMe& hideMe = hideButton.addComponent<HideMe>();
    hideMe.objectToHide = a;
    engine::GameObject& closeButton = world.createObject("close");
    engine::Button& closeClick = closeButton.addComponent<engine::Button>();
    closeButton.addComponent<CloseMe>().target = b;
    engine::GameObject& moneyButton = world.createObject("kurangDuit");
    engine::Button& moneyClick = moneyButton.addComponent<engine::Button>();
    moneyButton.addComponent<kurangDuitHandler>().m_panel = c;
    EXPECT_TRUE(kurangDuitHandler::Instance.empty()) << "it registers before its first frame, not at creation";
    // This frame lets the components start; the clicks below come after it.
    world.runFrame(kFrame);
    ASSERT_FALSE(kurangDuitHandler::Instance.empty());

    // After each click the next object is checked to be still visible, so a button that hid more
    // than its own target would be noticed.
    hideClick.onClick.invoke();
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    closeClick.onClick.invoke();
    EXPECT_FALSE(b.activeSelf());
    EXPECT_TRUE(c.activeSelf());
    moneyClick.onClick.invoke();
    EXPECT_FALSE(c.activeSelf());

    // Only the component is destroyed; the button and its onClick remain. The object is shown
    // again first, since otherwise a click that still hid it would go unnoticed.
    world.destroy(hideMe);
    a.setActive(true);
    hideClick.onClick.invoke();
    EXPECT_TRUE(a.activeSelf()) << "a click after the target component is gone does nothing";
}

TEST(WaitigcobaTest, PutsTheGameBackToNormalSpeed) {
    engine::World world;
    engine::Log::instance().startCapture();
    // The world starts frozen, so the component has to act on a frame even though scaled time
    // stands still.
    world.time().timeScale = 0.0f;
    world.createObject("waitigcoba").addComponent<waitigcoba>();
    world.runFrame(kFrame);
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
    // 1 + 36 frames make 0.925 s, too early for the message; 6 more make 1.075 s, by which time it
    // must have been logged.
    runSeconds(world, 0.9);
    EXPECT_FALSE(engine::Log::instance().capturedContains("waitigcoba done"));
    runSeconds(world, 0.15);
    EXPECT_TRUE(engine::Log::instance().capturedContains("waitigcoba done"));
    engine::Log::instance().stopCapture();
}

}  // namespace
}  // namespace game
