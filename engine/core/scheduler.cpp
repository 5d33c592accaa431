// The scheduler of routines and delayed calls. See scheduler.h and routine.h.
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Repeating delayed calls catch up after a long frame, but never lock the frame up.
constexpr int kMaxRepeatsPerFrame = 64;

// Rethrowing is the only way to reach the stored exception's text; whatever does not derive from
// std::exception gets the fixed wording. The pointer must not be null, which step checks before
// calling.
std::string describeFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}
}  // namespace

RoutineTask::~RoutineTask() {
    // The innermost child goes first, since it may hold references into the frame of the routine
    // awaiting it.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) it->destroy();
}

Scheduler::~Scheduler() = default;

// ---- awaiters (declared in routine.h) ----------------------------------------------------------

void Routine::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<promise_type> parent) {
    RoutineTask* task = parent.promise().task;
    // Ownership moves from the awaiter, which lives in the parent's frame, to the task's stack;
    // otherwise the child's frame would be destroyed twice.
    auto child_handle = child.release();
    // Waits inside the child find the task through the child's own promise, so it has to be set
    // before the child first runs.
    child_handle.promise().task = task;
    task->stack.push_back(child_handle);
    task->wait = Wait{WaitKind::None};  // the scheduler runs the child at once
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> routine) {
    RoutineTask* task = routine.promise().task;
    World* world = World::current();
    if (task == nullptr || world == nullptr) return;
    world->scheduler().setWait(*task, std::move(wait));
}

// The wait holds a duration here; setWait turns it into a deadline once the routine has suspended.
WaitAwaiter waitSeconds(float gameSeconds) { return {Wait{WaitKind::GameSeconds, gameSeconds}}; }
WaitAwaiter waitRealSeconds(float realSeconds) { return {Wait{WaitKind::RealSeconds, realSeconds}}; }
WaitAwaiter nextFrame() { return {Wait{WaitKind::NextFrame}}; }
WaitAwaiter endOfFrame() { return {Wait{WaitKind::EndOfFrame}}; }
WaitAwaiter nextFixedStep() { return {Wait{WaitKind::FixedStep}}; }
WaitAwaiter waitUntil(std::function<bool()> condition) {
    Wait wait{WaitKind::Condition};
    wait.condition = std::move(condition);
    return {std::move(wait)};
}
WaitAwaiter waitFor(std::shared_ptr<const AsyncOperation> operation) {
    // The lambda shares ownership, so the operation lives at least as long as the wait. It is
    // polled once per frame, and a null operation counts as done.
    return waitUntil([operation = std::move(operation)] { return operation == nullptr || operation->isDone(); });
}

// ---- routines -------------------------------------------------------------------------------------

void Scheduler::setWait(RoutineTask& task, Wait wait) {
    const Time& time = world_.time();
    // Durations become absolute deadlines on their own clock: waitSeconds(1.5f) at game time 10
    // gives until = 11.5.
    switch (wait.kind) {
        case WaitKind::GameSeconds: wait.until += time.time; break;
        case WaitKind::RealSeconds: wait.until += time.realtimeSinceStartup; break;
        default: break;
    }
    // The stamp must come from the same counter that isDue compares for this kind, or the wait
    // could end within the pass that set it.
    switch (wait.kind) {
        case WaitKind::FixedStep: wait.stamp = time.fixedStepCount; break;
        case WaitKind::EndOfFrame: wait.stamp = endOfFramePasses_; break;
        default: wait.stamp = time.frameCount; break;
    }
    task.wait = std::move(wait);
}

RoutineId Scheduler::start(Component& owner, std::string name, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner.gameObject().activeInHierarchy() || owner.destroyed()) {
        logWarning("routine ", name, " of ", owner.typeName(), " not started: its object is inactive");
        return {};
    }
    auto task = std::make_unique<RoutineTask>();
    task->serial = nextSerial_++;
    task->name = std::move(name);
    task->owner = Handle<Component>(&owner);
    auto handle = routine.release();
    handle.promise().task = task.get();
    task->stack.push_back(handle);
    // The reference is to the heap object, not the vector slot, so it stays valid when the first
    // step starts more routines and tasks_ grows.
    RoutineTask& started = *task;
    tasks_.push_back(std::move(task));
    // Like a call: the routine runs at once up to its first wait.
    world_.enterCallback();
    step(started);
    world_.leaveCallback();
    // The id is returned even if the routine already ended or failed in its first step; isRunning
    // then gives false.
    return {started.serial};
}

bool Scheduler::ownerCanRun(const RoutineTask& task) const {
    const Component* owner = task.owner.get();
    return owner != nullptr && !owner->destroyed() && owner->gameObject().activeInHierarchy();
}

// Runs the top of the stack until it suspends on a real wait, fails, or the whole stack has ended.
// Children are pushed and finished ones popped inside the loop, so a parent continues in the same
// step as its child's end. A routine that stops itself still runs on to its next suspension.
void Scheduler::step(RoutineTask& task) {
    while (!task.finished && !task.stack.empty()) {
        auto top = task.stack.back();
        const std::size_t depth = task.stack.size();
        // Cleared before resuming, so that None afterwards means no wait was recorded.
        task.wait = Wait{WaitKind::None};
        top.resume();
        if (auto& failure = top.promise().failure) {
            // The owner is looked up again because the step itself may have destroyed it.
            const Component* owner = task.owner.get();
            const std::string what = describeFailure(failure);
            if (owner != nullptr) {
                logError(owner->typeName(), ".routine ", task.name, " failed on '", owner->gameObject().name(),
                         "': ", what);
            } else {
                logError("routine ", task.name, " failed: ", what);
            }
            // A child's failure ends the whole task: the parent is not resumed and cannot catch
            // it.
            task.finished = true;
            return;
        }
        if (top.done()) {
            // This level ended: drop it and go on with the routine that awaited it.
            task.stack.pop_back();
            // The final suspend keeps an ended frame alive so done() can be read; it therefore has
            // to be destroyed by hand.
            top.destroy();
            if (task.stack.empty()) task.finished = true;
            continue;
        }
        if (task.stack.size() > depth) continue;  // a child was pushed: run it at once
        // A task left at None would never be due in isDue, so it falls back to the next frame.
        if (task.wait.kind == WaitKind::None) setWait(task, Wait{WaitKind::NextFrame});
        return;
    }
    task.finished = true;
}

bool Scheduler::isDue(const RoutineTask& task, WaitKind phase) const {
    const Wait& wait = task.wait;
    const Time& time = world_.time();
    switch (phase) {
        case WaitKind::FixedStep:
            return wait.kind == WaitKind::FixedStep && time.fixedStepCount > wait.stamp;
        case WaitKind::EndOfFrame:
            return wait.kind == WaitKind::EndOfFrame && endOfFramePasses_ > wait.stamp;
        default: break;
    }
    // Even waitSeconds(0) or a condition that is already true waits for a later frame: set at
    // frameCount 7, it is due at 8 or after.
    if (time.frameCount <= wait.stamp) return false;
    switch (wait.kind) {
        case WaitKind::NextFrame: return true;
        case WaitKind::GameSeconds: return time.time + Time::kDueSlack >= wait.until;
        case WaitKind::RealSeconds: return time.realtimeSinceStartup + Time::kDueSlack >= wait.until;
        case WaitKind::Condition: return !wait.condition || wait.condition();
        default: return false;
    }
}

void Scheduler::resumePhase(WaitKind phase) {
    // Tasks started during the pass already ran to their first wait; do not visit them.
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& task = *tasks_[i];
        if (task.finished) continue;
        // Checked whatever the task is waiting for, so the first pass of any phase that finds the
        // owner inactive ends it for good; reactivating the object does not bring it back.
        if (!ownerCanRun(task)) {
            task.finished = true;
            continue;
        }
        bool due = false;
        // Guarded because isDue may run game code, the waitUntil condition; due stays false if
        // that throws.
        world_.guard(task.owner.get(), "routine wait", [&] { due = isDue(task, phase); });
        if (due) {
            world_.enterCallback();
            step(task);
            world_.leaveCallback();
        }
    }
}

void Scheduler::resumeFixedStep() { resumePhase(WaitKind::FixedStep); }

void Scheduler::resumeFrame() {
    // This phase also covers the game-time, real-time and condition waits.
    resumePhase(WaitKind::NextFrame);
    // Delayed calls, after the routines.
    const Time& time = world_.time();
    // Calls added by a delayed call wait for the next pass, while those added by the routines
    // above are already counted.
    const std::size_t count = calls_.size();
    for (std::size_t i = 0; i < count; ++i) {
        DelayedCall* call = calls_[i].get();
        if (call->cancelled) continue;
        const Component* owner = call->owner.get();
        // Unlike a routine, a delayed call still runs while its owner's object is inactive; only
        // destruction ends it.
        if (owner == nullptr || owner->destroyed()) {
            call->cancelled = true;
            continue;
        }
        // With due 1.0, interval 0.1 and time 1.25 the call runs three times and leaves due at
        // 1.3. Past the cap, the backlog stays in due and carries over to the next frame.
        for (int repeat = 0;
             repeat < kMaxRepeatsPerFrame && !call->cancelled && call->due <= time.time + Time::kDueSlack; ++repeat) {
            if (call->interval > 0.0) {
                // Advancing from the old due time, not from now, keeps repeats from drifting. An
                // interval of exactly 0 counts as one-time.
                call->due += call->interval;
            } else {
                call->cancelled = true;  // a one-time call is spent before it runs
            }
            world_.guard(owner, call->name.c_str(), [call] { call->call(); });
            call = calls_[i].get();  // the call may have added calls; the vector may have moved
            if (call->owner.empty()) call->cancelled = true;
        }
    }
}

void Scheduler::resumeEndOfFrame() {
    // Counted before the pass: a wait set earlier in the frame has a smaller stamp and is due now,
    // while one set during the pass has an equal stamp and waits for the next.
    ++endOfFramePasses_;
    resumePhase(WaitKind::EndOfFrame);
}

void Scheduler::stop(RoutineId id) {
    for (auto& task : tasks_) {
        // Only marked, since the routine may be the one running now and its frame cannot be
        // destroyed under it; sweep frees it. Serials start at 1, so an empty id matches nothing.
        if (task->serial == id.serial) task->finished = true;
    }
}

void Scheduler::stop(const Component& owner, std::string_view name) {
    for (auto& task : tasks_) {
        // Names need not be unique: every routine of this owner with the name is stopped.
        if (task->owner.serial() == owner.serial() && task->name == name) task->finished = true;
    }
}

void Scheduler::stopAll(const Component& owner) {
    for (auto& task : tasks_) {
        if (task->owner.serial() == owner.serial()) task->finished = true;
    }
}

bool Scheduler::isRunning(RoutineId id) const {
    return std::any_of(tasks_.begin(), tasks_.end(),
                       [&](const auto& task) { return task->serial == id.serial && !task->finished; });
}

std::size_t Scheduler::liveRoutines() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& task) { return !task->finished; }));
}

// ---- delayed calls ---------------------------------------------------------------------------------

void Scheduler::invoke(Component& owner, std::string name, float delay, float interval, std::function<void()> call) {
    auto entry = std::make_unique<DelayedCall>();
    entry->serial = nextSerial_++;
    entry->name = std::move(name);
    entry->owner = Handle<Component>(&owner);
    // A negative delay counts as zero. The call is not made here but in a resumeFrame pass.
    entry->due = world_.time().time + std::max(0.0f, delay);
    entry->interval = interval;
    entry->call = std::move(call);
    calls_.push_back(std::move(entry));
}

void Scheduler::cancelInvoke(const Component& owner, std::string_view name) {
    for (auto& call : calls_) {
        // Marked rather than erased, because a call may cancel itself while its function is still
        // executing.
        if (call->owner.serial() == owner.serial() && (name.empty() || call->name == name)) call->cancelled = true;
    }
}

bool Scheduler::isInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const auto& call) {
        // A one-time call is marked before it runs, so from inside itself it no longer counts as
        // pending.
        return !call->cancelled && call->owner.serial() == owner.serial() && (name.empty() || call->name == name);
    });
}

void Scheduler::sweep() {
    // Erasing a task destroys its coroutine frames. This must not happen during a pass, which
    // indexes both vectors up to a count taken at its start.
    std::erase_if(tasks_, [](const auto& task) { return task->finished; });
    std::erase_if(calls_, [](const auto& call) { return call->cancelled; });
}

}  // namespace engine
