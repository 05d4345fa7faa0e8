/*
 * Passes control between nested routines: awaiting one starts it, and its end resumes the routine
 * that awaited it.
 */
#include "engine/scene/Routine.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    // Sharing the state lets a wait deep inside the chain record itself as the point the world
    // resumes.
    handle.promise().state = parent.promise().state;
    handle.promise().continuation = parent;
    return handle;  // run the nested routine now
}

void Routine::await_resume() const {
    // An error caught in the nested routine surfaces in its parent at the co_await.
    if (handle && handle.promise().error) std::rethrow_exception(handle.promise().error);
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) return p.continuation;  // back to the routine that awaited us
    // Only the outermost routine has no continuation, so a nested one ending doesn't mark the
    // chain finished.
    if (p.state) p.state->finished = true;
    return std::noop_coroutine();
}

}  // namespace engine
