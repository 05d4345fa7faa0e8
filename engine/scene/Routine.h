#pragma once
// Timed routines as C++20 coroutines:
//
//   engine::Routine Blink() {
//       co_await engine::WaitForSeconds(0.5f);      // game time
//       co_await engine::WaitForSecondsRealtime(1); // real time
//       co_await engine::NextFrame();
//       co_await engine::WaitUntil([&] { return ready; });
//       co_await Other();                           // runs a nested routine to its end
//   }
//   StartCoroutine(Blink());
//
// A routine belongs to the component that started it and is destroyed (its
// locals with it) when that component is disabled or destroyed.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

struct RoutineState;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle); }

    // Awaiting a routine from another routine runs it to its end first.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() const;

    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

    struct promise_type {
        RoutineState* state = nullptr;  // shared by the whole chain of nested routines
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

private:
    Handle handle;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, GameSeconds, RealSeconds, Condition };
    Kind kind = Kind::None;
    double until = 0.0;       // game or real time
    uint64_t afterFrame = 0;  // NextFrame: resume on a later frame than this
    std::function<bool()> condition;
};

// Shared by a top-level routine and every routine nested inside it.
struct RoutineState {
    std::coroutine_handle<> resumePoint;  // the innermost suspended coroutine
    RoutineWait wait;
    bool finished = false;
    // Clocks read by the awaiters (set by the world that runs the routine).
    const double* gameTime = nullptr;
    const double* realTime = nullptr;
    const uint64_t* frame = nullptr;
};

namespace detail {
template <class Setup>
struct WaitAwaiter {
    Setup setup;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        RoutineState* s = h.promise().state;
        s->resumePoint = h;
        setup(*s);
    }
    void await_resume() const noexcept {}
};
template <class Setup>
WaitAwaiter<Setup> MakeWait(Setup setup) {
    return WaitAwaiter<Setup>{std::move(setup)};
}
}  // namespace detail

inline auto NextFrame() {
    return detail::MakeWait([](RoutineState& s) {
        s.wait = {};
        s.wait.kind = RoutineWait::Kind::NextFrame;
        s.wait.afterFrame = *s.frame;
    });
}
inline auto WaitForSeconds(float seconds) {
    return detail::MakeWait([seconds](RoutineState& s) {
        s.wait = {};
        s.wait.kind = RoutineWait::Kind::GameSeconds;
        s.wait.until = *s.gameTime + seconds;
    });
}
inline auto WaitForSecondsRealtime(float seconds) {
    return detail::MakeWait([seconds](RoutineState& s) {
        s.wait = {};
        s.wait.kind = RoutineWait::Kind::RealSeconds;
        s.wait.until = *s.realTime + seconds;
    });
}
// Checked once per frame, from the next frame on.
inline auto WaitUntil(std::function<bool()> condition) {
    return detail::MakeWait([c = std::move(condition)](RoutineState& s) mutable {
        s.wait = {};
        s.wait.kind = RoutineWait::Kind::Condition;
        s.wait.condition = std::move(c);
    });
}
inline auto WaitWhile(std::function<bool()> condition) {
    return WaitUntil([c = std::move(condition)] { return !c(); });
}

// A reference to a running routine; reads as finished once it has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state(std::move(s)) {}
    bool IsRunning() const {
        auto s = state.lock();
        return s && !s->finished;
    }
    bool operator==(const RoutineHandle& other) const {
        return !state.owner_before(other.state) && !other.state.owner_before(state);
    }

private:
    friend class World;
    std::weak_ptr<RoutineState> state;
};

}  // namespace engine
