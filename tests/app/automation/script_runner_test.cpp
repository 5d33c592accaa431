// The script runner against a small menu built from the real UI widgets: every command, the
// deterministic waits, and the errors and failed expectations with their line numbers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "app/automation/run_script.h"
#include "engine/audio/audio_system.h"
#include "engine/render/renderer.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/store/credential_store.h"
#include "engine/store/profile_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

// Feeds short scripts to app::runScript against a world of real widgets and checks the exit code,
// the report text and the state the world is left in. The fixture installs a profile store in a
// temp folder and loads scene 0; run() writes the source to test.gsc there and passes a shared
// report stream, which reported() returns without the folder. In the cases here 0 means the script
// passed, 1 an expectation that did not hold, and 2 a command or script that could not be carried
// out. The report and the world carry over between runs inside one test, so later runs see what
// earlier ones left.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Menu: Title "GASPOL", Play (shows Garage, hides Menu), Username field (Return saves it as
// the pref "username"), Model dropdown, Hidden (inactive); scene 1 "Lobby" from the Go button.
class ScriptWorld : public ::testing::Test {
protected:
    // ui is built from world and inputSystem, so both must be declared before it in the class;
    // members are constructed in declaration order, whatever this list says.
    ScriptWorld() : ui(world, &inputSystem.input()) {
        engine::Log::instance().setConsoleEnabled(false);  // the runner's error lines are expected here
        world.addSystem(&inputSystem);
        world.addSystem(&ui);
        // The test's name is part of the folder name, so two tests of one program run do not find
        // each other's test.gsc or dumps.
        folder = std::filesystem::temp_directory_path() /
                 ("gaspol-script-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        store = std::make_unique<engine::ProfileStore>(folder.string(), std::make_unique<engine::MemoryCredentialStore>());
        // The installed store is a raw pointer and the fixture keeps the ownership, so the store
        // has to be uninstalled before it is destroyed.
        engine::installProfileStore(store.get());
        world.registerScene(0, "Menu", [this](engine::World&) { buildMenu(); });
        world.registerScene(1, "Lobby", [](engine::World& w) {
            engine::GameObject& canvas = w.createObject("LobbyCanvas");
            canvas.addComponent<engine::Canvas>();
            engine::GameObject& label = w.createObject("LobbyTitle", &canvas);
            label.addComponent<engine::RectTransform>();
            label.addComponent<engine::Text>("LOBBY");
        });
        // Both scenes are registered by now. Tests look up Play and Canvas before they run a
        // frame, so the menu has to exist when the constructor returns.
        world.loadScene(0);
    }
    ~ScriptWorld() override {
        engine::Log::instance().setConsoleEnabled(true);
        // Uninstall first, destroy second: the other way round, engine::profileStore() would for a
        // moment refer to a dead object.
        engine::installProfileStore(nullptr);
        store.reset();
        // The world is declared first and so destroyed last. Taking the systems out here keeps it
        // from holding pointers to members that are already gone.
        world.removeSystem(&ui);
        world.removeSystem(&inputSystem);
        std::error_code ignored;
        // The overload with an error code does not throw for a file system error, which matters in
        // a destructor: an exception leaving it would end the test program.
        std::filesystem::remove_all(folder, ignored);
    }

    engine::GameObject& widget(const std::string& name, engine::GameObject& parent, glm::vec2 topLeft,
                               glm::vec2 size) {
        engine::GameObject& object = world.createObject(name, &parent);
        object.addComponent<engine::RectTransform>().anchorAt({0, 0}, topLeft, size);
        object.addComponent<engine::Image>();
        return object;
    }

    void buildMenu() {
        engine::GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        engine::GameObject& menu = world.createObject("Menu", &canvas);
        menu.addComponent<engine::RectTransform>().stretchToParent();
        // Garage hangs under the canvas, not under Menu, so it can be shown while Menu is hidden.
        // It fills 1280x720, which lets the first test click it after Play.
        engine::GameObject& garage = widget("Garage", canvas, {0, 0}, {1280, 720});
        garage.setActive(false);

        engine::GameObject& title = world.createObject("Title", &menu);
        title.addComponent<engine::RectTransform>().anchorAt({0, 0}, {0, 0}, {400, 60});
        title.addComponent<engine::Text>("GASPOL");

        engine::GameObject& play = widget("Play", menu, {100, 100}, {200, 60});
        engine::GameObject& playLabel = world.createObject("PlayLabel", &play);
        playLabel.addComponent<engine::RectTransform>().stretchToParent();
        playLabel.addComponent<engine::Text>("MAIN");
        // menu and garage are references, so capturing them by reference binds the objects the
        // world made, not locals of buildMenu; the handler can run long after this function has
        // returned.
        play.addComponent<engine::Button>().onClick.add([&menu, &garage] {
            garage.setActive(true);
            menu.setActive(false);
        });

        engine::GameObject& go = widget("Go", menu, {100, 200}, {200, 60});
        go.addComponent<engine::Button>().onClick.add([this] { world.loadScene(1); });

        engine::GameObject& username = widget("Username", menu, {100, 300}, {300, 40});
        engine::GameObject& shown = world.createObject("UsernameText", &username);
        shown.addComponent<engine::RectTransform>().stretchToParent();
        shown.addComponent<engine::Text>();
        // The pref is written on submit, not while typing, so a script has to send Return before
        // expect-pref can find the name.
        username.addComponent<engine::InputField>().onSubmit.add(
            [](const std::string& value) { engine::profileStore().writeText("username", value); });

        engine::GameObject& model = widget("Model", menu, {500, 300}, {200, 40});
        // Options count from 0: "select Model 2" gives Matic, "select Model 3" is refused, and an
        // untouched dropdown shows Bebek.
        model.addComponent<engine::Dropdown>().setOptions({"Bebek", "Sport", "Matic"});

        engine::GameObject& hidden = widget("Hidden", menu, {800, 100}, {100, 100});
        hidden.addComponent<engine::Button>();
        hidden.setActive(false);
    }

    std::string scriptFile(const std::string& source) {
        const std::filesystem::path path = folder / "test.gsc";
        // The temporary stream is destroyed at the end of this statement, so the text is flushed
        // and the file closed before the runner opens it. A second run in the same test overwrites
        // the file.
        std::ofstream(path) << source;
        return path.string();
    }
    int run(const std::string& source, app::ScriptOptions options = {}) {
        // The report is set here whatever the caller passed. It is not cleared, so messages of
        // several runs in one test pile up.
        options.report = &report;
        return app::runScript(world, scriptFile(source), options);
    }
    // The report without the temp folder, so messages read as "test.gsc:3: ...".
    std::string reported() const {
        std::string text = report.str();
        // Joining an empty name adds the trailing separator, so the slash goes too. It also keeps
        // the prefix from being empty, which would make the loop below find a match at 0 forever.
        const std::string prefix = (folder / "").string();
        for (auto at = text.find(prefix); at != std::string::npos; at = text.find(prefix)) text.erase(at, prefix.size());
        return text;
    }

    // Keep this the first member: ui is built from it, and it must outlive the systems registered
    // with it.
    engine::World world;
    engine::InputSystem inputSystem;
    engine::UiSystem ui;
    std::filesystem::path folder;
    std::unique_ptr<engine::ProfileStore> store;
    std::ostringstream report;
};

TEST_F(ScriptWorld, APassingScriptDrivesTheUi) {
    const int exit = run(
        "# the menu\n"
        "expect-scene 0\n"
        "expect-text Title GASPOL\n"
        "expect-text Play MAIN\n"                 // a button shows its label's text
        "type Username budi santoso\n"
        "expect-text Username budi santoso\n"
        "key down Return\n"                        // submits the focused field
        "key up Return\n"
        "expect-pref username budi santoso\n"
        "select Model 2\n"
        "expect-text Model Matic\n"
        "click Play\n"
        "expect-active Garage\n"
        "expect-inactive Hidden\n"
        "expect-inactive NoSuchObject\n"
        "click Garage\n"
        "quit\n"
        "expect-active NoSuchObject\n");          // after quit: never runs
    EXPECT_EQ(exit, 0) << reported();
    EXPECT_EQ(reported(), "");
    // Play's handler hides Menu without destroying it, and find() then gives nothing. The other
    // tests use the same lookup to tell whether Play was clicked.
    EXPECT_FALSE(world.find("Menu"));
}

TEST_F(ScriptWorld, ClickingLoadsAScene) {
    EXPECT_EQ(run("click Go\nexpect-scene 1\nexpect-text LobbyTitle LOBBY\n"), 0) << reported();
}

TEST_F(ScriptWorld, PressAndReleaseAreSeparateSteps) {
    auto* play = world.find("Play")->getComponent<engine::Button>();
    ASSERT_NE(play, nullptr);
    int clicks = 0;
    // This counter is added beside the handler from buildMenu, so the release still swaps Menu for
    // Garage as well.
    play->onClick.add([&] { ++clicks; });
    bool pressedBetween = false;
    app::ScriptOptions options;
    // The test supplies the frame step itself so that it can look at the button after each frame;
    // the wait of 0.5 s alone gives it 20 frames to look at.
    options.runFrame = [&] {
        world.runFrame(1.0 / 40.0);
        // Once true it stays true. It needs a frame where the button is down and no click has been
        // counted, which a press that clicked at once would not give.
        pressedBetween = pressedBetween || (play->pressed() && clicks == 0);
    };
    EXPECT_EQ(run("press Play\nwait 0.5\nrelease Play\n", options), 0) << reported();
    EXPECT_TRUE(pressedBetween);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptWorld, WaitsCountGameSecondsOfTheWorldsClock) {
    struct Case {
        const char* script;
        std::int64_t frames;  // at 1/40 s a frame
    };
    const Case cases[] = {
        {"wait 0.1\n", 4},
        {"wait 1\n", 40},
        {"wait 0\n", 1},  // a wait always lets one frame run
        {"wait 0.25\nwait 0.25\n", 20},
    };
    for (const Case& c : cases) {
        // The cases share one world whose frame count keeps growing, so each is measured from its
        // own start.
        const std::int64_t before = world.time().frameCount;
        EXPECT_EQ(run(c.script), 0) << c.script;
        // The count is exact: 0.1 / 0.025 is 4 frames and the two waits of 0.25 s take 10 each,
        // with no extra frame for starting or ending the script.
        EXPECT_EQ(world.time().frameCount - before, c.frames) << c.script;
    }
    world.time().timeScale = 0.5f;  // game time at half speed: twice the frames
    const std::int64_t before = world.time().frameCount;
    // A frame now moves game time by 0.025 * 0.5 = 0.0125 s, and 0.5 / 0.0125 is 40 frames.
    EXPECT_EQ(run("wait 0.5\n"), 0);
    EXPECT_EQ(world.time().frameCount - before, 40);
}

// A paused game (time scale 0) moves no game time, so only frames can pass there.
TEST_F(ScriptWorld, FramesPassWhileGameTimeStandsStill) {
    world.time().timeScale = 0.0f;
    const std::int64_t before = world.time().frameCount;
    EXPECT_EQ(run("wait-frames 5\nwait-frames 1\n"), 0) << reported();
    EXPECT_EQ(world.time().frameCount - before, 6);
    EXPECT_EQ(run("wait-frames 0\n"), 2) << "at least one frame";
    EXPECT_NE(reported().find("test.gsc:1: wait-frames 0"), std::string::npos) << reported();
}

// The settings' expectations read what the mixer and the renderer were given, not the profile.
TEST_F(ScriptWorld, VolumeAndQualityExpectationsReadTheMixerAndTheRenderer) {
    EXPECT_EQ(run("expect-quality 3\n"), 2) << "no renderer yet: an error, not a pass";
    engine::AudioSystem audio;
    world.addSystem(&audio);
    // The 4 is the quality that expect-quality reads below. The renderer must come after the first
    // check, which needs a world without one.
    engine::Renderer renderer(world, nullptr, 4);
    // Scripts count volume in percent, so 0.7 on the bus is 70 in the script. The sound bus is
    // left alone and reads as 100.
    audio.mixer().setBusVolume(engine::AudioBus::music, 0.7f);
    EXPECT_EQ(run("expect-volume music 70\nexpect-volume sound 100\nexpect-quality 4\n"), 0) << reported();
    struct Case {
        const char* line;
        // 1 is a value that was read and differs; 2 is a command that cannot be judged at all,
        // such as one naming an unknown bus.
        int exit;
        const char* why;
    };
    const Case cases[] = {
        {"expect-volume music 100\n", 1, "the bus is at 70"},
        {"expect-volume sound 70\n", 1, "the other bus is untouched"},
        {"expect-quality 5\n", 1, "the renderer is at 4"},
        {"expect-volume bass 70\n", 2, "no such bus"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.line), c.exit) << c.why;
    // audio is a local and the world belongs to the fixture, so it has to be taken out before this
    // function ends and destroys it.
    world.removeSystem(&audio);
}

TEST_F(ScriptWorld, ErrorsAndFailuresNameTheLineAndWhatWasFound) {
    struct Case {
        const char* why;
        const char* script;
        int exit;
        // Matched as a part of the report, so some cases give the whole message with its line
        // number and others just the telling words.
        const char* message;
    };
    // All cases run in one world without a reload. Had the first one carried out its "click Play",
    // Menu would be hidden and later cases on Title, Model and Play would fail. The case starting
    // with "# c" shows that comment lines count in the line numbers.
    const Case cases[] = {
        {"unknown command, found before anything runs", "click Play\nklik Play\n", 2,
         "test.gsc:2: klik Play\n  unknown command 'klik'\n"},
        {"missing object", "wait 0\nclick Nope\n", 2, "test.gsc:2: click Nope\n  no object named 'Nope'\n"},
        {"inactive object", "click Hidden\n", 2, "test.gsc:1: click Hidden\n  object 'Hidden' is not active\n"},
        {"text of an inactive object", "expect-text Garage x\n", 2, "object 'Garage' is not active"},
        {"wrong text", "# c\nexpect-text Title GAS POL\n", 1,
         "test.gsc:2: expect-text Title GAS POL\n  expected text \"GAS POL\", found \"GASPOL\"\n"},
        {"not active", "expect-active Garage\n", 1, "expected 'Garage' active, found it inactive"},
        {"no such object to expect", "expect-active Nope\n", 1, "found no object of that name"},
        {"active where inactive expected", "expect-inactive Title\n", 1, "expected 'Title' inactive or absent, found it active"},
        {"wrong scene", "expect-scene 3\n", 1, "expected scene 3, found scene 0 (Menu)"},
        {"pref differs", "expect-pref coins 100\n", 1, "expected coins = \"100\", found \"(absent)\""},
        {"dropdown index", "select Model 3\n", 2, "no option 3 in 'Model' (it has 3)"},
        {"select on a button", "select Play 0\n", 2, "'Play' is not a dropdown"},
        {"type into a label", "type Title abc\n", 2, "'Title' is not an input field"},
        {"click a non-UI object", "click Canvas\n", 2, "'Canvas' is not a UI object"},
        {"key name", "key down Hyper\n", 2, "unknown key 'Hyper'"},
        {"key direction", "key sideways A\n", 2, "key needs 'down' or 'up', not 'sideways'"},
        {"wait needs a number", "wait soon\n", 2, "wait needs a number of seconds, not 'soon'"},
    };
    for (const Case& c : cases) {
        // Without this a message left by an earlier case could satisfy the search of a later one.
        report.str("");
        EXPECT_EQ(run(c.script), c.exit) << c.why;
        EXPECT_NE(reported().find(c.message), std::string::npos) << c.why << "\nreported: " << reported();
    }
}

TEST_F(ScriptWorld, TypingIntoACoveredFieldIsAnError) {
    engine::GameObject* canvas = world.find("Canvas").get();
    ASSERT_NE(canvas, nullptr);
    // Made last and directly under the canvas, the tooltip lies above the menu. It spans x 0 to
    // 600 and y 250 to 400, which holds the whole field at x 100 to 400, y 300 to 340.
    widget("Tooltip", *canvas, {0, 250}, {600, 150});  // over the Username field
    EXPECT_EQ(run("wait 0\ntype Username abc\nexpect-text Username abc\n"), 2);
    EXPECT_NE(reported().find("test.gsc:2: type Username abc\n  'Username' did not take the focus"), std::string::npos)
        << reported();
    // The report says that the focus was not taken; what covered the field is found in the log,
    // which still captures lines while its console output is off.
    EXPECT_TRUE(engine::Log::instance().capturedContains("'Username' is covered by 'Tooltip'"));
}

TEST_F(ScriptWorld, NothingRunsAfterAFailure) {
    EXPECT_EQ(run("expect-text Title NOPE\nclick Play\n"), 1);
    // One more frame, so that a click which had been queued by mistake would take effect before
    // Menu is looked up.
    world.runFrame(1.0 / 40.0);
    EXPECT_TRUE(world.find("Menu"));  // the click never happened
}

TEST_F(ScriptWorld, AParseProblemStopsTheWholeScript) {
    // The first line is valid by itself; the unknown command after it must keep it from running,
    // and the exit code is 2, not the 1 of a failed expectation.
    EXPECT_EQ(run("click Play\nfrobnicate\n"), 2);
    world.runFrame(1.0 / 40.0);
    EXPECT_TRUE(world.find("Menu"));
}

TEST_F(ScriptWorld, Dumps) {
    store->writeInt("coins", 250);
    store->writeText("username", "budi");
    const std::string prefs = (folder / "prefs.txt").string();
    const std::string log = (folder / "log.txt").string();
    const std::string tree = (folder / "tree.txt").string();
    EXPECT_EQ(run("expect-pref coins 250\ndump-prefs " + prefs + "\ndump-log " + log + "\ndump-tree " + tree + "\n"), 0)
        << reported();
    EXPECT_EQ(readAll(prefs), "coins=250\nusername=budi\n");
    // The runner logs a command with its line number, so the first line is already in the log when
    // dump-log writes it out as the third.
    EXPECT_NE(readAll(log).find("debug script line 1: expect-pref coins 250\n"), std::string::npos) << readAll(log);
    const std::string dumped = readAll(tree);
    // Two spaces of indent stand for one level, so this text also proves that Title is a child of
    // Menu and Menu a child of Canvas. Inactive objects are listed too, as the checks below show.
    EXPECT_NE(dumped.find("Canvas [active]\n  Menu [active]\n    Title [active] \"GASPOL\"\n"), std::string::npos)
        << dumped;
    EXPECT_NE(dumped.find("    Hidden [inactive]\n"), std::string::npos) << dumped;
    EXPECT_NE(dumped.find("  Garage [inactive]\n"), std::string::npos) << dumped;
    EXPECT_NE(dumped.find("    Model [active] \"Bebek\"\n"), std::string::npos) << dumped;
}

TEST_F(ScriptWorld, ScreenshotsGoToTheRendererOrAreLoggedAsNotTaken) {
    const std::string shot = (folder / "shot.png").string();
    // Without a hook or a renderer the command still passes: the script goes on, the log notes the
    // shot, and no file appears.
    EXPECT_EQ(run("screenshot " + shot + "\n"), 0);
    EXPECT_TRUE(engine::Log::instance().capturedContains("screenshot " + shot + " not taken: no renderer"));
    EXPECT_FALSE(std::filesystem::exists(shot));

    std::vector<std::string> taken;
    app::ScriptOptions options;
    options.hooks.screenshot = [&](const std::string& path, app::ScreenshotDone done) {
        taken.push_back(path);
        // The hook answers at once. For a.png the flag is true and the script continues in spite
        // of the text; for fail.png it is false and the text becomes the reason in the report.
        done(path != "fail.png", "disk full");
    };
    EXPECT_EQ(run("screenshot a.png\nscreenshot fail.png\n", options), 2);
    EXPECT_EQ(taken, (std::vector<std::string>{"a.png", "fail.png"}));
    EXPECT_NE(reported().find("test.gsc:2: screenshot fail.png\n  the screenshot fail.png could not be written: disk full"),
              std::string::npos)
        << reported();
}

TEST_F(ScriptWorld, AScreenshotHoldsTheLaterCommandsUntilItIsWritten) {
    // A renderer writes the shot when it draws a frame: here, after the second frame.
    app::ScreenshotDone pending;
    app::ScriptOptions options;
    options.hooks.screenshot = [&](const std::string&, app::ScreenshotDone done) { pending = std::move(done); };
    int frames = 0;
    bool clickedBeforeTheShot = false;
    options.runFrame = [&] {
        world.runFrame(1.0 / 40.0);
        // Looked at before the shot is completed below, so Menu vanishing in frame 1 or 2 would be
        // caught.
        clickedBeforeTheShot = clickedBeforeTheShot || (pending && !world.find("Menu"));
        // exchange empties pending before the callback is called. Were it left set, the rightful
        // click in frame 3 would count as one that came before the shot.
        if (++frames == 2 && pending) std::exchange(pending, {})(true, "screenshot written");
    };
    EXPECT_EQ(run("screenshot shot.png\nclick Play\nexpect-active Garage\n", options), 0) << reported();
    EXPECT_FALSE(clickedBeforeTheShot) << "the click ran while the shot was still to be taken";
    EXPECT_EQ(frames, 3) << "two frames for the shot, one for the click";
}

TEST_F(ScriptWorld, AScriptThatNeverEndsTimesOut) {
    app::ScriptOptions options;
    options.maxFrames = 10;
    EXPECT_EQ(run("wait 0\nwait 100\n", options), 2);
    EXPECT_NE(reported().find("still running at line 2 after 10 frames"), std::string::npos) << reported();
}

TEST_F(ScriptWorld, AnUnreadableFileIsAnError) {
    app::ScriptOptions options;
    options.report = &report;
    // run() would write a script file first, so the runner is called directly with a path nobody
    // wrote, and the report is set by hand.
    EXPECT_EQ(app::runScript(world, (folder / "missing.gsc").string(), options), 2);
    EXPECT_NE(report.str().find("cannot read the script"), std::string::npos);
}

}  // namespace
