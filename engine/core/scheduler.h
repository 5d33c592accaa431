// The scheduler: live routines and delayed calls of one world.
//
// The world calls its passes at fixed points of the frame (see frame.cpp): `resumeFixedStep`
// after each physics step, `resumeFrame` after the frame callbacks (routines, then delayed
// calls), `resumeEndOfFrame` after rendering, and `sweep` with the deferred destroys. Every
// task belongs to a component; a task whose owner is gone, or whose owner's object is
// inactive, is ended without resuming. Steady-state passes allocate nothing.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {

class World;

class RoutineTask {
public:
    std::uint64_t serial = 0;
    std::string name;
    Handle<Component> owner;
    // The routine and the children it awaits; the innermost is resumed.
    std::vector<std::coroutine_handle<Routine::promise_type>> stack;
    Wait wait;
    bool finished = false;

    ~RoutineTask();
};

struct DelayedCall {
    std::uint64_t serial = 0;
    std::string name;
    Handle<Component> owner;
    double due = 0.0;        // game time
    double interval = -1.0;  // repeat every `interval` game seconds; below 0: once
    std::function<void()> call;
    bool cancelled = false;
};

class Scheduler {
public:
    explicit Scheduler(World& world) : world_(world) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineId start(Component& owner, std::string name, Routine routine);
    void stop(RoutineId id);
    void stop(const Component& owner, std::string_view name);
    void stopAll(const Component& owner);
    bool isRunning(RoutineId id) const;
    std::size_t liveRoutines() const;

    void invoke(Component& owner, std::string name, float delay, float interval, std::function<void()> call);
    void cancelInvoke(const Component& owner, std::string_view name);  // empty name: all of owner's
    bool isInvoking(const Component& owner, std::string_view name) const;

    void resumeFixedStep();
    void resumeFrame();
    void resumeEndOfFrame();
    void sweep();  // drops ended tasks and calls; end of frame

    // Called by the awaiters while a routine suspends.
    void setWait(RoutineTask& task, Wait wait);
    static RoutineTask* currentTask(std::coroutine_handle<Routine::promise_type> routine);

private:
    bool isDue(const RoutineTask& task, WaitKind phase) const;
    void step(RoutineTask& task);           // resumes the innermost routine until it waits again
    bool ownerCanRun(const RoutineTask& task) const;
    void resumePhase(WaitKind phase);

    World& world_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::vector<std::unique_ptr<DelayedCall>> calls_;
    std::uint64_t nextSerial_ = 1;
    std::int64_t endOfFramePasses_ = 0;
};

}  // namespace engine
