// Plays a parsed automation script against a running World, between its frames.
//
// `advance()` runs commands until one has to wait for frames: `wait` (game seconds of the
// world's clock, so a headless run is deterministic), every command that feeds input
// (click, press, release, key, type, select), which takes effect in the next frame, and
// `screenshot`, which holds every later command back until the frame it asked for is written,
// so the picture shows what the commands before it did and nothing after. The caller runs a
// frame and calls advance() again, until it says Finished. The runner needs an
// InputSystem and a UiSystem in the world; it reads the profile store for expect-pref and
// dump-prefs, and the log capture (started when the runner is made) for dump-log.
//
// The first failed expectation or error ends the run: its message names the script, the
// line number, the line and what was found; exitCode() is then non-zero.
#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/automation/script.h"
#include "engine/core/world.h"
#include "engine/ui/input_field.h"

namespace app {

// What the runner cannot do by itself. The renderer provides screenshots: the hook asks for a
// PNG of the next frame drawn and calls `done` once it is written or has failed (the runner
// waits for that). Headless runs leave it empty, and `screenshot` then writes nothing and
// logs that it did not.
using ScreenshotDone = std::function<void(bool written, const std::string& message)>;
struct ScriptHooks {
    std::function<void(const std::string& path, ScreenshotDone done)> screenshot;
};

enum class ScriptExit { Passed = 0, Failed = 1, Error = 2 };

class ScriptRunner {
public:
    ScriptRunner(engine::World& world, Script script, ScriptHooks hooks, std::ostream& report);

    enum class Status { Running, Finished };
    Status advance();

    bool finished() const { return finished_; }
    int exitCode() const { return static_cast<int>(exit_); }
    const std::string& failure() const { return failure_; }  // empty when none
    int currentLine() const;  // the command last started (the one waiting), for time-out messages

    // Ends the run as an error (the caller's time limit, for one).
    void abort(const std::string& message);

private:
    enum class Step { Continue, WaitFrame, Stop };
    Step run(const ScriptCommand& command);
    void fail(ScriptExit kind, const ScriptCommand& command, const std::string& message);

    // Object look-up with the errors scripts need.
    engine::GameObject* activeObject(const ScriptCommand& command, const std::string& name);
    bool pointAt(const ScriptCommand& command, engine::GameObject& object, glm::vec2& point);

    Step click(const ScriptCommand& command, bool down, bool up);
    Step key(const ScriptCommand& command);
    Step type(const ScriptCommand& command);
    Step select(const ScriptCommand& command);
    Step expectPref(const ScriptCommand& command);
    Step expectQuality(const ScriptCommand& command);
    Step expectVolume(const ScriptCommand& command);
    Step dump(const ScriptCommand& command);
    Step screenshot(const ScriptCommand& command);

    // After `type`: the field must have taken the focus in the frame that ran.
    void checkTyped();
    // After `screenshot`: true while the shot is not written yet; a failed one fails the run.
    bool waitingForShot();

    engine::World& world_;
    Script script_;
    engine::Handle<engine::InputField> typedInto_;
    const ScriptCommand* typedCommand_ = nullptr;
    // Shared with the renderer's callback, which may outlive the runner.
    struct Shot {
        bool done = false;
        bool written = false;
        std::string message;
    };
    std::shared_ptr<Shot> shot_;
    const ScriptCommand* shotCommand_ = nullptr;
    ScriptHooks hooks_;
    std::ostream& report_;
    std::size_t next_ = 0;
    double waitUntil_ = -1.0;
    int framesLeft_ = 0;  // frames a wait-frames still runs after the current one
    // wait-text: the wall-clock moment it gives up (another process's answer takes real time).
    std::optional<std::chrono::steady_clock::time_point> textDeadline_;
    bool finished_ = false;
    ScriptExit exit_ = ScriptExit::Passed;
    std::string failure_;
};

// The text an object itself shows: an input field's text, a dropdown's chosen option or its
// own Text; empty when none.
std::string ownText(const engine::GameObject& object);
// What expect-text reads: ownText, or for an object without text of its own (a button) the
// first active Text below it.
std::string shownText(const engine::GameObject& object);

// Every object, depth-first from the roots, indented two spaces a level, with its own
// active flag and any text it shows.
std::string describeTree(const engine::World& world);

}  // namespace app
