// The commands of an automation script, one at a time between frames.
#include "app/automation/script_runner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/input/input_system.h"
#include "engine/store/profile_store.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace app {

namespace {

// Plays parsed script commands against a world, in the gaps between frames that the caller runs.
// advance() first settles what earlier commands left open (the focus check after typing, a pending
// screenshot, counted frames, a timed wait) and only then passes further commands to run(). A
// handler answers Continue to start the next command at once, WaitFrame to hand control back for a
// frame, or Stop to end the script. Failures go through fail() or abort(), which record the
// message and exit code; a script that runs out or quits stays Passed. Command pointers kept
// across frames point into script_.commands, so that vector must not change while the runner
// lives.
engine::GameObject* findIncludingInactive(const engine::Transform& at, std::string_view name);

// Searches whatever the active flags say, so that after a miss in World::find a message can tell
// an inactive object from an absent one. The walk is depth-first and the first match wins when
// names repeat.
engine::GameObject* findAnywhere(const engine::World& world, std::string_view name) {
    for (engine::GameObject* root : world.rootObjects()) {
        if (root->name() == name) return root;
        if (engine::GameObject* found = findIncludingInactive(root->transform(), name)) return found;
    }
    return nullptr;
}

engine::GameObject* findIncludingInactive(const engine::Transform& at, std::string_view name) {
    for (const engine::Transform* child : at.children()) {
        if (child->gameObject().name() == name) return &child->gameObject();
        if (engine::GameObject* found = findIncludingInactive(*child, name)) return found;
    }
    return nullptr;
}

bool parseNumber(const std::string& text, double& value) {
    std::istringstream in(text);
    in >> value;
    // The whole string must be used up: "1.5" passes, while "1.5s" stops at the 's' with eof()
    // still false.
    return !in.fail() && in.eof() && std::isfinite(value);
}

// from_chars accepts a leading '-' but no '+' or blank, and reports a number too large for int as
// an error. Comparing the end pointer rejects leftovers such as "3x".
bool parseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

bool writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // After a failed open this write does nothing and the stream stays failed, so the test below
    // catches that case too.
    out << content;
    return static_cast<bool>(out);
}

void describe(const engine::GameObject& object, int depth, std::ostringstream& out) {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << object.name()
        << (object.activeSelf() ? " [active]" : " [inactive]");
    // Uses ownText rather than shownText, so a button's label appears once, on the line of the
    // child that holds it.
    if (const std::string text = ownText(object); !text.empty()) out << " \"" << text << '"';
    out << '\n';
    for (const engine::Transform* child : object.transform().children()) describe(child->gameObject(), depth + 1, out);
}

}  // namespace

// The order decides for an object that carries several of these components: input field first,
// then dropdown, then Text.
std::string ownText(const engine::GameObject& object) {
    if (const auto* field = object.getComponent<engine::InputField>()) return field->text();
    if (const auto* dropdown = object.getComponent<engine::Dropdown>()) return dropdown->selectedText();
    if (const auto* text = object.getComponent<engine::Text>()) return text->text;
    return {};
}

// The components are tested instead of the text, because an empty text is a valid answer. An empty
// input field therefore reads as "" and does not fall through to a Text below it, such as a
// placeholder.
std::string shownText(const engine::GameObject& object) {
    if (object.getComponent<engine::InputField>() != nullptr || object.getComponent<engine::Dropdown>() != nullptr ||
        object.getComponent<engine::Text>() != nullptr) {
        return ownText(object);
    }
    if (const auto* below = object.getComponentInChildren<engine::Text>()) return below->text;
    return {};
}

std::string describeTree(const engine::World& world) {
    std::ostringstream out;
    for (const engine::GameObject* root : world.rootObjects()) describe(*root, 0, out);
    return out.str();
}

// A script with parse problems leaves the constructor already finished with the code Error, so
// advance() runs none of its commands, not even the valid ones.
ScriptRunner::ScriptRunner(engine::World& world, Script script, ScriptHooks hooks, std::ostream& report)
    : world_(world), script_(std::move(script)), hooks_(std::move(hooks)), report_(report) {
    engine::Log::instance().startCapture();
    if (!script_.problems.empty()) {
        std::ostringstream message;
        for (const ScriptProblem& problem : script_.problems) {
            message << script_.name << ':' << problem.line << ": " << problem.text << "\n  " << problem.message << '\n';
        }
        failure_ = message.str();
        report_ << failure_;
        engine::logError("script ", script_.name, ": ", script_.problems.size(), " problem(s) found before running");
        exit_ = ScriptExit::Error;
        finished_ = true;
    }
}

int ScriptRunner::currentLine() const {
    // The test guards the subtraction: next_ is unsigned, and at 0 the index would wrap around.
    return next_ > 0 ? script_.commands[next_ - 1].line : 0;
}

// Handlers call this and then return Stop. checkTyped() and waitingForShot() have no step to
// return, so they rely on finished_, which advance() tests after them. A second call would replace
// the first message and code, so report a failure once.
void ScriptRunner::fail(ScriptExit kind, const ScriptCommand& command, const std::string& message) {
    std::ostringstream text;
    text << script_.name << ':' << command.line << ": " << command.text << "\n  " << message << '\n';
    failure_ = text.str();
    report_ << failure_;
    engine::logError("script ", script_.name, ":", command.line, ": ", message);
    exit_ = kind;
    finished_ = true;
}

void ScriptRunner::abort(const std::string& message) {
    // Keeps a late abort from replacing a result that is already decided.
    if (finished_) return;
    failure_ = script_.name + ": " + message + "\n";
    report_ << failure_;
    engine::logError("script ", script_.name, ": ", message);
    exit_ = ScriptExit::Error;
    finished_ = true;
}

// Called by the first advance() after `type`, when a frame has had the chance to handle the tap.
// Both members are cleared before the verdict, so the check is made once per command. A handle
// that no longer gives a field counts as not focused.
void ScriptRunner::checkTyped() {
    const ScriptCommand* command = typedCommand_;
    engine::InputField* field = typedInto_.get();
    typedCommand_ = nullptr;
    typedInto_.reset();
    if (command == nullptr || (field != nullptr && field->focused())) return;
    fail(ScriptExit::Error, *command,
         "'" + command->args[0] + "' did not take the focus (covered by another object, or not interactable)");
}

bool ScriptRunner::waitingForShot() {
    if (shot_ == nullptr) return false;
    if (!shot_->done) return true;
    // Moving the pointer out leaves shot_ empty, so the next call finds nothing pending, while the
    // local copy keeps the result readable for the message.
    const std::shared_ptr<Shot> shot = std::move(shot_);
    if (!shot->written) {
        fail(ScriptExit::Error, *shotCommand_,
             "the screenshot " + shotCommand_->args[0] + " could not be written: " + shot->message);
    }
    shotCommand_ = nullptr;
    return false;
}

ScriptRunner::Status ScriptRunner::advance() {
    // Comes before everything else, so the focus is judged on the frame right after the typing and
    // before another command can move it.
    if (typedCommand_ != nullptr) checkTyped();
    if (!finished_ && waitingForShot()) return Status::Running;
    // `wait-frames 3` sets framesLeft_ to 2: the command's own return gives the first frame, and
    // two passes through here give the other two.
    if (!finished_ && framesLeft_ > 0) {
        --framesLeft_;
        return Status::Running;
    }
    while (!finished_) {
        // A negative value means that no timed wait is set.
        if (waitUntil_ >= 0.0) {
            // The slack absorbs rounding in the summed frame times. With frames of 1/40 s, `wait
            // 0.1` can end after four frames even if their sum falls short of 0.1 by less than the
            // slack.
            if (world_.time().time + engine::Time::kDueSlack < waitUntil_) return Status::Running;
            waitUntil_ = -1.0;
        }
        // Reached only after the waits above have been served, so a wait, an input command or a
        // screenshot at the end of a script still gets its frames.
        if (next_ >= script_.commands.size()) {
            finished_ = true;
            break;
        }
        // next_ moves on before the command runs; wait-text depends on this when it steps back to
        // be taken again.
        const ScriptCommand& command = script_.commands[next_++];
        const Step step = run(command);
        if (step == Step::Stop) finished_ = true;
        // Continue loops instead, so a row of expectations is checked in the same gap between
        // frames and sees the same world state.
        if (step == Step::WaitFrame) return Status::Running;
    }
    return Status::Finished;
}

// A null result means that fail() has already been called, so the caller only has to stop.
engine::GameObject* ScriptRunner::activeObject(const ScriptCommand& command, const std::string& name) {
    if (engine::GameObject* found = world_.find(name).get()) return found;
    if (findAnywhere(world_, name) != nullptr) {
        fail(ScriptExit::Error, command, "object '" + name + "' is not active");
    } else {
        fail(ScriptExit::Error, command, "no object named '" + name + "'");
    }
    return nullptr;
}

// Gives the centre of the object's rectangle as the pointer position. On false the failure is
// already reported and point is not set.
bool ScriptRunner::pointAt(const ScriptCommand& command, engine::GameObject& object, glm::vec2& point) {
    auto* ui = world_.findSystem<engine::UiSystem>();
    const auto* rect = object.getComponent<engine::RectTransform>();
    if (ui == nullptr || rect == nullptr) {
        fail(ScriptExit::Error, command, "'" + object.name() + "' is not a UI object (no RectTransform under a UI system)");
        return false;
    }
    // Commands run between frames, so the layout is refreshed before the rectangle is read;
    // otherwise the point could come from an older layout.
    ui->layout();
    point = rect->rect().centre();
    if (engine::GameObject* hit = ui->hitObject(point); hit != nullptr && hit != &object) {
        // Not an error: the player would hit the same thing. Say so, it explains a dead click.
        bool inside = false;
        // Climbs from the hit object to its root. A hit on a descendant, such as the label in a
        // button, still belongs to the target, so only a hit outside its subtree gives the
        // warning.
        for (const engine::Transform* at = &hit->transform(); at != nullptr; at = at->parent()) {
            inside = inside || &at->gameObject() == &object;
        }
        if (!inside) engine::logWarning("script line ", command.line, ": '", object.name(), "' is covered by '", hit->name(), "'");
    }
    return true;
}

// Indexing args relies on parseScript() having kept only commands whose count fits their table
// row. A verb added to that table needs a branch here, or it ends in the error at the bottom.
ScriptRunner::Step ScriptRunner::run(const ScriptCommand& command) {
    const std::string& verb = command.verb;
    const auto& args = command.args;
    engine::logDebug("script line ", command.line, ": ", command.text);

    if (verb == "wait") {
        double seconds = 0.0;
        if (!parseNumber(args[0], seconds) || seconds < 0.0) {
            fail(ScriptExit::Error, command, "wait needs a number of seconds, not '" + args[0] + "'");
            return Step::Stop;
        }
        // The moment is on the world's clock, not the wall clock. `wait 0` still gives up one
        // frame, because the command returns WaitFrame whatever the number.
        waitUntil_ = world_.time().time + seconds;
        return Step::WaitFrame;
    }
    if (verb == "wait-frames") {
        int frames = 0;
        if (!parseInt(args[0], frames) || frames < 1) {
            fail(ScriptExit::Error, command, "wait-frames needs a number of frames from 1, not '" + args[0] + "'");
            return Step::Stop;
        }
        framesLeft_ = frames - 1;  // this command's own frame is the first
        return Step::WaitFrame;
    }
    if (verb == "click") return click(command, true, true);
    if (verb == "press") return click(command, true, false);
    if (verb == "release") return click(command, false, true);
    if (verb == "key") return key(command);
    if (verb == "type") return type(command);
    if (verb == "select") return select(command);
    if (verb == "expect-scene") {
        int scene = 0;
        if (!parseInt(args[0], scene)) {
            // An argument that cannot be read is an Error (exit code 2); a readable one that does
            // not match the world is Failed (exit code 1). The other expectations make the same
            // split.
            fail(ScriptExit::Error, command, "expect-scene needs a build number, not '" + args[0] + "'");
            return Step::Stop;
        }
        if (world_.activeScene() != scene) {
            fail(ScriptExit::Failed, command,
                 "expected scene " + args[0] + ", found scene " + std::to_string(world_.activeScene()) + " (" +
                     world_.activeSceneName() + ")");
            return Step::Stop;
        }
        return Step::Continue;
    }
    if (verb == "expect-active") {
        // The wider search runs only after a miss, to word the message.
        if (!world_.find(args[0])) {
            const bool exists = findAnywhere(world_, args[0]) != nullptr;
            fail(ScriptExit::Failed, command,
                 "expected '" + args[0] + "' active, found " + (exists ? "it inactive" : "no object of that name"));
            return Step::Stop;
        }
        return Step::Continue;
    }
    if (verb == "expect-inactive") {
        // Asks only that find() gives nothing, so an object that was destroyed passes like one
        // that was switched off.
        if (world_.find(args[0])) {
            fail(ScriptExit::Failed, command, "expected '" + args[0] + "' inactive or absent, found it active");
            return Step::Stop;
        }
        return Step::Continue;
    }
    if (verb == "expect-text") {
        engine::GameObject* object = activeObject(command, args[0]);
        if (object == nullptr) return Step::Stop;
        if (const std::string shown = shownText(*object); shown != args[1]) {
            fail(ScriptExit::Failed, command, "expected text \"" + args[1] + "\", found \"" + shown + "\"");
            return Step::Stop;
        }
        return Step::Continue;
    }
    // This command runs again from the top on each attempt, and textDeadline_ is what carries over
    // between attempts. It is cleared on success and on time-out, so the next wait-text starts
    // with its own limit.
    if (verb == "wait-text") {
        double seconds = 0.0;
        if (!parseNumber(args[1], seconds) || seconds < 0.0) {
            fail(ScriptExit::Error, command, "wait-text needs a number of seconds, not '" + args[1] + "'");
            return Step::Stop;
        }
        const auto now = std::chrono::steady_clock::now();
        // A missing or inactive object is no error here, unlike in expect-text, since it may still
        // appear while the script waits.
        engine::GameObject* object = world_.find(args[0]).get();
        const std::string shown = object != nullptr ? shownText(*object) : std::string();
        // The null test keeps an absent object from matching an expected "". The text is compared
        // before the deadline is looked at, so a match found on the last attempt still passes.
        if (object != nullptr && shown == args[2]) {
            textDeadline_.reset();
            return Step::Continue;
        }
        // Set on the first attempt only. With 0 seconds the deadline equals now, the test below is
        // not yet true, and the text gets a second look after one frame.
        if (!textDeadline_) textDeadline_ = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<double>(seconds));
        if (now > *textDeadline_) {
            textDeadline_.reset();
            fail(ScriptExit::Failed, command, "waited " + args[1] + " s for text \"" + args[2] + "\", found \"" + shown + "\"");
            return Step::Stop;
        }
        --next_;  // the same line again next frame
        // A headless frame takes no time; without a pause the wait would spin through the
        // script's frame budget, and a game that polls on game time would flood its server.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return Step::WaitFrame;
    }
    if (verb == "expect-pref") return expectPref(command);
    if (verb == "expect-quality") return expectQuality(command);
    if (verb == "expect-volume") return expectVolume(command);
    if (verb == "screenshot") return screenshot(command);
    if (verb == "dump-prefs" || verb == "dump-log" || verb == "dump-tree") return dump(command);
    // Stops without calling fail(), so the exit code stays Passed.
    if (verb == "quit") {
        engine::logInfo("script ", script_.name, ": quit at line ", command.line);
        return Step::Stop;
    }
    fail(ScriptExit::Error, command, "unknown command '" + verb + "'");  // parsing lets none through
    return Step::Stop;
}

// Serves three verbs: click sends down and up in the same gap between frames, while press and
// release send one each, so frames can run in between. A release aims at the object it names,
// which need not be the one that was pressed.
ScriptRunner::Step ScriptRunner::click(const ScriptCommand& command, bool down, bool up) {
    engine::Input* input = engine::findInput(world_);
    if (input == nullptr) {
        fail(ScriptExit::Error, command, "the world has no input system");
        return Step::Stop;
    }
    engine::GameObject* object = activeObject(command, command.args[0]);
    glm::vec2 point;
    // The null test must stay first, because pointAt() needs an object. Either failure has been
    // reported by then.
    if (object == nullptr || !pointAt(command, *object, point)) return Step::Stop;
    if (down) input->pointerDown(engine::kMousePointer, point);
    if (up) input->pointerUp(engine::kMousePointer, point);
    return Step::WaitFrame;
}

// All arguments are checked before any input is sent. The runner does not send the matching `up`
// by itself; a script that wants the key released has to say so.
ScriptRunner::Step ScriptRunner::key(const ScriptCommand& command) {
    engine::Input* input = engine::findInput(world_);
    const std::string& direction = command.args[0];
    const auto key = engine::keyFromName(command.args[1]);
    if (direction != "down" && direction != "up") {
        fail(ScriptExit::Error, command, "key needs 'down' or 'up', not '" + direction + "'");
        return Step::Stop;
    }
    if (!key) {
        fail(ScriptExit::Error, command, "unknown key '" + command.args[1] + "'");
        return Step::Stop;
    }
    if (input == nullptr) {
        fail(ScriptExit::Error, command, "the world has no input system");
        return Step::Stop;
    }
    if (direction == "down") {
        input->keyDown(*key);
    } else {
        input->keyUp(*key);
    }
    return Step::WaitFrame;
}

ScriptRunner::Step ScriptRunner::type(const ScriptCommand& command) {
    engine::Input* input = engine::findInput(world_);
    engine::GameObject* object = activeObject(command, command.args[0]);
    if (object == nullptr) return Step::Stop;
    auto* field = object->getComponent<engine::InputField>();
    if (field == nullptr) {
        fail(ScriptExit::Error, command, "'" + command.args[0] + "' is not an input field");
        return Step::Stop;
    }
    if (input == nullptr) {
        fail(ScriptExit::Error, command, "the world has no input system");
        return Step::Stop;
    }
    glm::vec2 point;
    if (!pointAt(command, *object, point)) return Step::Stop;
    // As a player would: tap the field (it takes the focus), then type.
    input->pointerDown(engine::kMousePointer, point);
    input->pointerUp(engine::kMousePointer, point);
    input->textInput(command.args[1]);
    // Whether the tap gave the field the focus is known only after a frame, so the field and the
    // command are kept for checkTyped() on the next advance().
    typedInto_ = field;
    typedCommand_ = &command;
    return Step::WaitFrame;
}

// Sets the option directly, without pointer input, so the list need not be opened and it does not
// matter whether another object covers the dropdown.
ScriptRunner::Step ScriptRunner::select(const ScriptCommand& command) {
    engine::GameObject* object = activeObject(command, command.args[0]);
    if (object == nullptr) return Step::Stop;
    auto* dropdown = object->getComponent<engine::Dropdown>();
    int index = 0;
    if (dropdown == nullptr) {
        fail(ScriptExit::Error, command, "'" + command.args[0] + "' is not a dropdown");
        return Step::Stop;
    }
    // Options count from 0: with three of them, 0 to 2 are accepted. The size is cast so that the
    // comparison is between signed numbers.
    if (!parseInt(command.args[1], index) || index < 0 || index >= static_cast<int>(dropdown->options().size())) {
        fail(ScriptExit::Error, command,
             "no option " + command.args[1] + " in '" + command.args[0] + "' (it has " +
                 std::to_string(dropdown->options().size()) + ")");
        return Step::Stop;
    }
    world_.guard(dropdown, "select", [&] { dropdown->setValue(index); });
    return Step::WaitFrame;
}

// Values are compared as text, so a stored integer 5 matches `5` but not `05`. A key that is not
// stored reads as (absent), which lets a script check for that with `expect-pref KEY (absent)`.
ScriptRunner::Step ScriptRunner::expectPref(const ScriptCommand& command) {
    if (!engine::hasProfileStore()) {
        fail(ScriptExit::Error, command, "no profile store is open");
        return Step::Stop;
    }
    const std::string& key = command.args[0];
    std::string found = "(absent)";
    for (const auto& entry : engine::profileStore().entries()) {
        if (entry.key == key) found = entry.isInt ? std::to_string(entry.intValue) : entry.textValue;
    }
    if (found != command.args[1]) {
        fail(ScriptExit::Failed, command, "expected " + key + " = \"" + command.args[1] + "\", found \"" + found + "\"");
        return Step::Stop;
    }
    return Step::Continue;
}

ScriptRunner::Step ScriptRunner::expectQuality(const ScriptCommand& command) {
    int level = 0;
    if (!parseInt(command.args[0], level)) {
        fail(ScriptExit::Error, command, "expect-quality needs a level, not '" + command.args[0] + "'");
        return Step::Stop;
    }
    const auto* renderer = world_.findSystem<engine::Renderer>();
    // Without a renderer there is no level to compare, so this is an Error and not a failed
    // expectation.
    if (renderer == nullptr) {
        fail(ScriptExit::Error, command, "the world has no renderer (a headless run draws nothing)");
        return Step::Stop;
    }
    if (renderer->quality().level != level) {
        fail(ScriptExit::Failed, command,
             "expected quality level " + command.args[0] + ", found " + std::to_string(renderer->quality().level));
        return Step::Stop;
    }
    return Step::Continue;
}

ScriptRunner::Step ScriptRunner::expectVolume(const ScriptCommand& command) {
    const std::string& bus = command.args[0];
    int percent = 0;
    if ((bus != "music" && bus != "sound") || !parseInt(command.args[1], percent)) {
        fail(ScriptExit::Error, command, "expect-volume needs music or sound and a percent, not '" + command.text + "'");
        return Step::Stop;
    }
    auto* audio = world_.findSystem<engine::AudioSystem>();
    if (audio == nullptr) {
        fail(ScriptExit::Error, command, "the world has no audio system");
        return Step::Stop;
    }
    const float volume = audio->mixer().busVolume(bus == "music" ? engine::AudioBus::music : engine::AudioBus::sound);
    // Rounds to the nearest whole percent, so a volume of 0.504 reads as 50 and 0.506 as 51.
    const int found = static_cast<int>(std::lround(volume * 100.0f));
    if (found != percent) {
        fail(ScriptExit::Failed, command, "expected the " + bus + " volume at " + command.args[1] + " %, found " +
                                              std::to_string(found) + " %");
        return Step::Stop;
    }
    return Step::Continue;
}

// The content is gathered in memory first and the file is opened only afterwards. When no profile
// store is open, dump-prefs therefore leaves an existing file as it was. run() sends only the
// three dump verbs here, so the last branch is dump-tree.
ScriptRunner::Step ScriptRunner::dump(const ScriptCommand& command) {
    std::ostringstream out;
    if (command.verb == "dump-prefs") {
        if (!engine::hasProfileStore()) {
            fail(ScriptExit::Error, command, "no profile store is open");
            return Step::Stop;
        }
        for (const auto& entry : engine::profileStore().entries()) {
            out << entry.key << '=' << (entry.isInt ? std::to_string(entry.intValue) : entry.textValue) << '\n';
        }
    } else if (command.verb == "dump-log") {
        for (const engine::LogLine& line : engine::Log::instance().captured()) {
            out << engine::logLevelName(line.level) << ' ' << line.text << '\n';
        }
    } else {
        out << describeTree(world_);
    }
    if (!writeFile(command.args[0], out.str())) {
        fail(ScriptExit::Error, command, "cannot write " + command.args[0]);
        return Step::Stop;
    }
    return Step::Continue;
}

ScriptRunner::Step ScriptRunner::screenshot(const ScriptCommand& command) {
    if (!hooks_.screenshot) {
        engine::logInfo("script line ", command.line, ": screenshot ", command.args[0], " not taken: no renderer");
        // Nothing is pending, so the script goes on in the same gap between frames and can still
        // pass.
        return Step::Continue;
    }
    // The record and the command are in place before the hook is called, so a hook that calls done
    // at once works as well as one that answers frames later.
    shot_ = std::make_shared<Shot>();
    shotCommand_ = &command;
    // Captures the shared record and not `this`, so the callback touches no member of the runner;
    // waitingForShot() picks up the result on a later advance(). Until done is called the runner
    // keeps answering Running, and only the caller's abort() ends such a wait.
    hooks_.screenshot(command.args[0], [shot = shot_](bool written, const std::string& message) {
        shot->done = true;
        shot->written = written;
        shot->message = message;
    });
    return Step::WaitFrame;
}

}  // namespace app
