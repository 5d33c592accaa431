// The player's settings as the settings screen keeps and applies them: the quality table, the
// quality stored and set on the renderer, the two volumes stored and set on the mixer's buses,
// and the ghost choice over the settings file's.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/store/credential_store.h"
#include "engine/store/profile_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/env.h"
#include "game/settings/ghost_choice.h"
#include "game/settings/quality_choice.h"
#include "game/settings/settings_panel.h"
#include "game/settings/volume_settings.h"
#include "tests/support/file_test_support.h"
#include "tests/support/scene_queries.h"

namespace game::test {
namespace {

// The two tables are not inverses. Five levels share three entries, so levels 2, 3 and 4 all show
// entry 1, while picking entry 1 stores 3. The fallbacks differ too: an unknown entry becomes
// level 4, an unknown level becomes entry 1. Traced through both, entry 3 stores 4, and a stored 4
// then shows entry 1.
TEST(QualityTable, EntriesAndStoredLevelsMapBothWays) {
    struct Case {
        int entry;
        int level;  // the level the entry stores
        const char* why;
    };
    const Case entries[] = {
        {0, 1, "LOW is level 1"},
        {1, 3, "MEDIUM stores 3"},
        {2, 5, "HIGH is the top level"},
        {3, 4, "an entry the drop-down does not have gives 4"},
        {-1, 4, "nor does a negative one"},
    };
    for (const Case& c : entries) EXPECT_EQ(qualityLevelForEntry(c.entry), c.level) << c.why;
    struct Shown {
        int level;
        int entry;  // the entry that shows it
        const char* why;
    };
    const Shown stored[] = {
        {1, 0, "level 1 is LOW"},
        {2, 1, "2..4 show MEDIUM"},
        {3, 1, "MEDIUM's own level"},
        {4, 1, "a stored 4 (from an entry outside 0..2) shows MEDIUM"},
        {5, 2, "level 5 is HIGH"},
        {0, 1, "a level no entry gives shows MEDIUM"},
        {9, 1, "so does one beyond the renderer's levels"},
    };
    for (const Shown& c : stored) EXPECT_EQ(entryForQualityLevel(c.level), c.entry) << c.why;
}

// A world with a profile, the null renderer and the headless audio, and the settings screen
// with its controllers, built as a scene builds them.
class SettingsWorld : public ::testing::Test {
protected:
    // The installed store, the quality override and Env outlive a single test, so each is put in a
    // known state before any controller is built.
    void SetUp() override {
        store = std::make_unique<engine::ProfileStore>(folder.path(), std::make_unique<engine::MemoryCredentialStore>());
        engine::installProfileStore(store.get());
        world.addSystem(&audio);
        setQualityOverride(std::nullopt);
        Env::reset();
    }
    // Runs before the fixture's members are destroyed, so the installed pointer is withdrawn while
    // the store it points to still exists.
    void TearDown() override {
        setQualityOverride(std::nullopt);
        Env::reset();
        engine::installProfileStore(nullptr);
    }
    // The screen and its controllers; their starts run in the first frame.
    void build() {
        // The scope covers the canvas, the panel and the controllers together and closes when
        // build returns, before start runs a frame.
        engine::World::BuildScope scope(world);
        engine::GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        canvas.addComponent<engine::RectTransform>();
        buildSettingsPanel(world, canvas);
        addSettingsControllers(world);
    }
    // Whatever a test wants found at start-up, a stored key or an override, must be set before
    // this call: the one frame run here is where the controllers read and apply it.
    void start() {
        build();
        world.runFrame(0.025);
    }
    // Invokes the button's handlers directly, so a press works even while the settings screen is
    // hidden, as it is after start.
    void click(const std::string& name) { componentNamed<engine::Button>(world, name).onClick.invoke(); }
    engine::Dropdown& dropdown() { return componentNamed<engine::Dropdown>(world, "QualityDropdown"); }
    float bus(engine::AudioBus which) { return audio.mixer().busVolume(which); }

    // Members are destroyed in reverse order: the renderer goes before the world it refers to, and
    // the folder goes last, after the store that keeps its files there.
    engine::test::TempFolder folder;
    std::unique_ptr<engine::ProfileStore> store;
    engine::World world;
    engine::AudioSystem audio;
    engine::Renderer renderer{world, nullptr, engine::kDefaultQuality};
};

TEST_F(SettingsWorld, AFreshProfileRunsAtTheTopLevelWithTheDropDownUntouched) {
    start();
    EXPECT_EQ(renderer.quality().level, 5);
    EXPECT_FALSE(store->has("quality")) << "nothing is stored until the player picks";
    EXPECT_EQ(dropdown().selectedText(), "HIGH") << "as laid out";
    EXPECT_EQ(startingQualityLevel(), 5);
}

TEST_F(SettingsWorld, APickIsStoredAndAppliedAtOnce) {
    start();
    // No frame runs between the pick and the checks, so the drop-down's change handler must both
    // store and apply. Entry 1 becomes level 3 in each place.
    dropdown().setValue(1);  // what a click on the row does
    EXPECT_EQ(store->readInt("quality"), 3);
    EXPECT_EQ(renderer.quality().level, 3);
    // Compared with the level's row rather than a literal, so retuning the scale does not break
    // the test.
    EXPECT_FLOAT_EQ(renderer.quality().resolutionScale, engine::qualitySettings(3).resolutionScale);
    dropdown().setValue(0);
    EXPECT_EQ(store->readInt("quality"), 1);
    EXPECT_EQ(renderer.quality().level, 1);
}

TEST_F(SettingsWorld, AStoredLevelIsAppliedAndShownWithoutBeingRewritten) {
    // Level 4 tells the cases apart: it shows as entry 1, whose own level is 3. Applying the
    // entry, or storing it again while showing it, would leave a 3 behind.
    store->writeInt("quality", 4);
    start();
    EXPECT_EQ(renderer.quality().level, 4) << "the stored level itself, not the entry's";
    EXPECT_EQ(dropdown().value(), 1);
    EXPECT_EQ(store->readInt("quality"), 4) << "showing the entry is not a pick";
}

TEST_F(SettingsWorld, TheCommandLinesLevelHoldsUntilThePlayerPicks) {
    // Stored 1, override 2 and a later pick of 5 are all different, so each check shows which
    // source won.
    store->writeInt("quality", 1);
    setQualityOverride(2);
    start();
    EXPECT_EQ(renderer.quality().level, 2);
    EXPECT_EQ(dropdown().value(), 0) << "the drop-down shows what is stored";
    EXPECT_EQ(store->readInt("quality"), 1) << "--quality is for this run only";
    dropdown().setValue(2);
    EXPECT_EQ(renderer.quality().level, 5);
    // The override of 2 must no longer count after a pick, or the next start in this run would
    // fall back to it.
    EXPECT_EQ(startingQualityLevel(), 5) << "the pick outlasts the flag";
}

TEST_F(SettingsWorld, VolumesAreStoredAndReachTheMixersBuses) {
    start();
    EXPECT_FLOAT_EQ(bus(engine::AudioBus::music), 1.0f) << "a fresh profile hears everything";
    EXPECT_EQ(componentNamed<engine::Text>(world, "MusicVolumeText").text, "100 %");
    // Each press moves the volume by 10: music goes 100, 90, 80 and sound 100, 90. The uneven
    // presses would expose swapped keys or buses.
    click("MusicVolumeDown");
    click("MusicVolumeDown");
    click("SoundVolumeDown");
    EXPECT_EQ(store->readInt("music_volume"), 80);
    EXPECT_EQ(store->readInt("sound_volume"), 90);
    EXPECT_FLOAT_EQ(bus(engine::AudioBus::music), 0.8f);
    EXPECT_FLOAT_EQ(bus(engine::AudioBus::sound), 0.9f);
    EXPECT_EQ(componentNamed<engine::Text>(world, "MusicVolumeText").text, "80 %");
    EXPECT_EQ(componentNamed<engine::Text>(world, "SoundVolumeText").text, "90 %");
}

TEST_F(SettingsWorld, VolumesStayWithinTheirEnds) {
    // The stored value is brought into 0..100 before the step is taken and the result is kept
    // there as well. So 250 reads as 100 and one press down gives 90; stepping first would give
    // 240 and end at 100.
    struct Case {
        int stored;
        const char* press;
        int times;
        int after;
        const char* why;
    };
    const Case cases[] = {
        {0, "MusicVolumeDown", 1, 0, "below 0 there is nothing"},
        {100, "MusicVolumeUp", 1, 100, "above 100 there is nothing"},
        {250, "MusicVolumeDown", 1, 90, "a hand-edited 250 reads as 100"},
        {-40, "MusicVolumeUp", 1, 10, "a hand-edited -40 reads as 0"},
        {10, "MusicVolumeDown", 3, 0, "pressing on at the end stays there"},
    };
    // One screen serves all the cases: a press starts from the value in the store, so writing the
    // key beneath the running screen is enough.
    start();
    for (const Case& c : cases) {
        store->writeInt("music_volume", c.stored);
        for (int i = 0; i < c.times; ++i) click(c.press);
        EXPECT_EQ(store->readInt("music_volume"), c.after) << c.why;
        EXPECT_FLOAT_EQ(bus(engine::AudioBus::music), static_cast<float>(c.after) / 100.0f) << c.why;
    }
}

TEST_F(SettingsWorld, StoredVolumesApplyBeforeTheScreenIsEverOpened) {
    store->writeInt("music_volume", 30);
    // A stored 0 is a real choice of silence and must not be taken for a missing key, which would
    // give full volume.
    store->writeInt("sound_volume", 0);
    start();
    EXPECT_FALSE(shown(world, "settings"));
    EXPECT_FLOAT_EQ(bus(engine::AudioBus::music), 0.3f);
    EXPECT_FLOAT_EQ(bus(engine::AudioBus::sound), 0.0f);
}

TEST_F(SettingsWorld, TheGhostChoiceOutranksTheSettingsFile) {
    struct Case {
        int stored;        // -1: no key
        const char* file;  // settings.json, or nothing
        bool rides;
        const char* why;
    };
    const Case cases[] = {
        {-1, nullptr, true, "nothing anywhere: the ghost rides"},
        {-1, R"({"ghost": false})", false, "the old setting is the default"},
        {1, R"({"ghost": false})", true, "the player's choice outranks it"},
        {0, nullptr, false, "off stays off"},
    };
    for (const Case& c : cases) {
        // The cases share one store, so the key is removed first; an absent key and a stored 0
        // mean different things here.
        store->remove("ghost");
        if (c.stored >= 0) store->writeInt("ghost", c.stored);
        Env::reset();
        if (c.file != nullptr) {
            const std::string path = folder.path() + "/settings.json";
            // The temporary stream closes at the end of this statement, so the text is in the file
            // before Env is pointed at it.
            std::ofstream(path) << c.file;
            Env::useSettingsFile(path);
        }
        // The order of rank is the stored choice, then the file's flag, then true. The last two
        // are settled in the argument, which counts only when no choice is stored.
        EXPECT_EQ(ghostChoice(Env::flag("ghost").value_or(true)), c.rides) << c.why;
    }
}

TEST_F(SettingsWorld, TheGhostSwitchFlipsTheStoredChoice) {
    start();
    EXPECT_EQ(componentNamed<engine::Text>(world, "GhostSwitchText").text, "ON");
    click("GhostSwitch");
    // With no key stored the ghost counts as on, so the first press must write 0 rather than 1.
    EXPECT_EQ(store->readInt("ghost"), 0);
    EXPECT_EQ(componentNamed<engine::Text>(world, "GhostSwitchText").text, "OFF");
    click("GhostSwitch");
    EXPECT_EQ(store->readInt("ghost"), 1);
    // The default passed is false, so a true answer can come only from the stored 1.
    EXPECT_TRUE(ghostChoice(false));
}

}  // namespace
}  // namespace game::test
