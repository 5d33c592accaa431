// Resumable routines: C++20 coroutines owned by a component and stepped by the world.
//
//   Routine Countdown() {
//       for (int light = 1; light <= 3; ++light) {
//           co_await waitSeconds(1.0f);
//           turnOn(light);
//       }
//   }
//   startRoutine("Countdown", Countdown());
//
// A routine runs at once up to its first wait (as if called), then the world resumes it when
// the wait is over. Waits: game seconds (stop while the time scale is 0), real seconds, the
// next frame, the end of the frame, the next fixed step, a condition, an asynchronous
// operation, or another routine (`co_await Child()` runs the child to its end first).
// The owner is the component that started it: the routine ends, without resuming, when its
// owner is destroyed or the owner's object is deactivated, so it never touches a dead object.
// A failure inside a routine step is caught, logged with the routine's and the owner's names,
// and ends that routine only.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class RoutineTask;

enum class WaitKind : std::uint8_t {
    None,          // runnable now (only while starting)
    NextFrame,     // the routines pass of the next frame
    GameSeconds,   // until game time reaches `until`
    RealSeconds,   // until real time reaches `until`
    EndOfFrame,    // after this frame's rendering
    FixedStep,     // after the next fixed step's physics
    Condition,     // a frame on which `condition()` is true
};

struct Wait {
    Wait() = default;
    explicit Wait(WaitKind waitKind, double amount = 0.0) : kind(waitKind), until(amount) {}

    WaitKind kind = WaitKind::None;
    double until = 0.0;        // GameSeconds, RealSeconds
    // The counter of the wait's phase (frames, fixed steps or end-of-frame passes) when the
    // wait began; a wait is never over within the pass that set it.
    std::int64_t stamp = 0;
    std::function<bool()> condition;
};

// Something a routine can wait for that completes on its own (a web request, a worker's job).
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;  // set when started
        std::exception_ptr failure;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }

        // `co_await Child()`: the child runs inside this routine until it ends.
        struct ChildAwaiter;
        ChildAwaiter await_transform(Routine&& child);
        template <typename Awaiter>
        Awaiter&& await_transform(Awaiter&& awaiter) noexcept {
            return std::forward<Awaiter>(awaiter);
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }

private:
    friend struct promise_type;
    explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

struct Routine::promise_type::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.valid() || child.handle_.done(); }
    void await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return ChildAwaiter{std::move(child)};
}

// The awaitable that every wait below builds: it records the wait in the routine's task.
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> routine);
    void await_resume() const noexcept {}
};

WaitAwaiter waitSeconds(float gameSeconds);
WaitAwaiter waitRealSeconds(float realSeconds);
WaitAwaiter nextFrame();
WaitAwaiter endOfFrame();
WaitAwaiter nextFixedStep();
WaitAwaiter waitUntil(std::function<bool()> condition);
WaitAwaiter waitFor(std::shared_ptr<const AsyncOperation> operation);

// Names a started routine so it can be stopped.
struct RoutineId {
    std::uint64_t serial = 0;
    explicit operator bool() const { return serial != 0; }
};

}  // namespace engine
