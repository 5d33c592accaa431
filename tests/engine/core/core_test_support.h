// Shared pieces of the engine core tests: a world stepped with a fixed frame time, a component
// that records the hooks it receives, and one whose hooks are set by the test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace coretest {

// The headless frame time: 1/40 s.
constexpr double kFrame = 1.0 / 40.0;

using Events = std::vector<std::string>;

// Appends "<label>.<hook>" to a shared list for every hook it receives.
class Recorder : public engine::Component {
public:
    Recorder(Events& events, std::string label) : events_(events), label_(std::move(label)) {}

    void onCreate() override { add("onCreate"); }
    void onEnable() override { add("onEnable"); }
    void onStart() override { add("onStart"); }
    void onFixedUpdate() override { add("onFixedUpdate"); }
    void onUpdate() override { add("onUpdate"); }
    void onLateUpdate() override { add("onLateUpdate"); }
    void onDisable() override { add("onDisable"); }
    void onDestroy() override { add("onDestroy"); }

private:
    void add(const char* hook) { events_.push_back(label_ + "." + hook); }
    Events& events_;
    std::string label_;
};

// A component whose hooks are whatever the test sets.
class Scripted : public engine::Component {
public:
    using Hook = std::function<void(Scripted&)>;
    Hook create, start, fixed, update, late, destroyed;

    void onCreate() override { call(create); }
    void onStart() override { call(start); }
    void onFixedUpdate() override { call(fixed); }
    void onUpdate() override { call(update); }
    void onLateUpdate() override { call(late); }
    void onDestroy() override { call(destroyed); }

private:
    void call(const Hook& hook) {
        if (hook) hook(*this);
    }
};

// A component that does nothing by itself: an owner for routines and delayed calls.
class Host : public engine::Component {};

// A fresh world per test, stepped with the headless frame time. The event list is declared
// first so that it outlives the world, whose end still calls onDisable and onDestroy.
class WorldTest : public ::testing::Test {
protected:
    void runFrames(int count) {
        for (int i = 0; i < count; ++i) world.runFrame(kFrame);
    }
    std::int64_t frame() const { return world.time().frameCount; }

    Events events;
    engine::World world;
};

// Where `event` first appears in `events`, or events.size().
inline std::size_t indexOf(const Events& events, const std::string& event) {
    return static_cast<std::size_t>(std::find(events.begin(), events.end(), event) - events.begin());
}

// Captures the engine log for the life of the object.
class LogCapture {
public:
    LogCapture() { engine::Log::instance().startCapture(); }
    ~LogCapture() { engine::Log::instance().stopCapture(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool contains(std::string_view fragment) const { return engine::Log::instance().capturedContains(fragment); }
    // True when one captured line holds every fragment.
    bool lineWith(std::initializer_list<std::string_view> fragments) const {
        for (const auto& line : engine::Log::instance().captured()) {
            if (std::all_of(fragments.begin(), fragments.end(),
                            [&](std::string_view f) { return line.text.find(f) != std::string::npos; })) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace coretest
