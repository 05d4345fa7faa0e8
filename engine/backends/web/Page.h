#pragma once
// What the web backend asks of the page it runs in: the page's clocks, whether
// it is hidden, its sound, its animation frames, its address, its listeners and
// its two stores. The backend's own rules (when a frame runs and how long it
// lasts, what a hidden page does, which saved copy wins) are written against
// this and run natively in the tests against a fake page; EmscriptenPage
// (engine/backends/web/emscripten/) is the browser's, a thin layer of calls.
#include <functional>
#include <optional>
#include <string>

namespace engine {

class World;
class WebBackend;

class Page {
public:
    // One copy of a saved text and when it was saved (the page's save stamps).
    struct SavedCopy {
        std::string Text;
        double SavedAt = 0.0;
    };

    virtual ~Page() = default;

    // Milliseconds of the page's steady clock (performance.now()).
    virtual double NowMs() = 0;
    // Milliseconds since 1970 (Date.now()).
    virtual double DateMs() = 0;
    // Whether the page is hidden right now (a tab in the background).
    virtual bool Hidden() = 0;
    // Silences the page's sound, or lets it play again (once a touch has unlocked it).
    virtual void SetSoundSuspended(bool suspended) = 0;

    // Calls `frame` at every animation frame until StopFrames.
    virtual void StartFrames(std::function<void()> frame) = 0;
    virtual void StopFrames() = 0;
    // Sends the page's events (visibility, orientation, touches, motion) to
    // `backend` for `world`, until StopListening.
    virtual void Listen(WebBackend& backend, World& world) = 0;
    virtual void StopListening() = 0;

    // The value of `name` in the page's address ("?bench&seed=4"): nullopt when
    // absent, "" when it has no value.
    virtual std::optional<std::string> Query(const std::string& name) = 0;
    // Tells the page's script of a moment of the game ("running", "stopped", "failed", "bench-done").
    virtual void Tell(const std::string& moment) = 0;

    // The save's first copy, in localStorage: nullopt when there is none or the
    // store cannot be read at all. A text saved without a stamp reads as stamped 0.
    virtual std::optional<SavedCopy> ReadLocal(const std::string& key) = 0;
    // False when localStorage refused (turned off, full, some private modes).
    virtual bool WriteLocal(const std::string& key, const SavedCopy& copy) = 0;
    // The save's second copy, in IndexedDB, as the page read it before the game started.
    virtual std::optional<SavedCopy> ReadDurable(const std::string& key) = 0;
    // False when the page has no IndexedDB copy or it refused.
    virtual bool WriteDurable(const std::string& key, const SavedCopy& copy) = 0;
    // A stamp for the next save, later than every stamp given before.
    virtual double NextSaveStamp() = 0;
};

}  // namespace engine
