#pragma once
// The window's input turned into the world's: SDL's mouse, finger, key and
// gyroscope events become InputState injections. Positions become pixels of
// the drawable with the origin at the bottom left (SDL's y runs down).
//
// Touches and the mouse stay apart: SDL's mouse events made up from touches and
// its touches made up from the mouse are ignored (and turned off by hint where
// SDL allows). Finger ids become small numbers, the lowest free one at each
// press, as a phone reports them. The window losing focus or being minimised,
// and the app going to the background, reach the world as a loss of focus.
//
// The On* calls take SDL's own values but no SDL types, so tests drive them
// directly; Handle (in the .cpp, for an SDL_Event) calls them.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/InputState.h"

union SDL_Event;

namespace engine {

class SdlInput {
public:
    // SDL reports no cancelled touch; a platform that learns of one (the page's
    // touchcancel) hands it in as Cancel, with SDL's finger id.
    enum class FingerPhase { Down, Motion, Up, Cancel };

    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Window size in SDL's coordinates and the drawable's in pixels (they differ on high-DPI screens).
    void SetSizes(glm::vec2 window, glm::vec2 drawable);
    // Opens the first gyroscope SDL finds; false when there is none.
    bool OpenGyro();
    bool HasGyro() const { return gyro != nullptr; }

    // Feeds one SDL event; false when it is not input.
    bool Handle(const SDL_Event& event, InputState& input);

    void OnMouseMotion(InputState& input, float x, float y, bool fromTouch);
    // `button`: SDL's numbering (1 left, 2 middle, 3 right).
    void OnMouseButton(InputState& input, int button, bool down, float x, float y, bool fromTouch);
    // Normalised 0..1 position, SDL's way up.
    void OnFinger(InputState& input, int64_t fingerId, FingerPhase phase, float x, float y, bool fromMouse);
    // The system took SDL's finger `fingerId` back: it ends as cancelled where it
    // last was, and the finger-up SDL reports for it afterwards is ignored.
    // False for a finger that is not down.
    bool CancelFinger(InputState& input, int64_t fingerId);
    void OnKey(InputState& input, int32_t keycode, bool down, bool repeat);
    void OnGyro(InputState& input, glm::vec3 rate);

    // Our key for an SDL keycode (letters, digits, Escape, Space, Return, Tab,
    // Backspace, F1-F12, arrows), or none.
    static std::optional<Key> MapKey(int32_t keycode);
    int ActiveFingers() const { return static_cast<int>(fingers.size()); }

private:
    glm::vec2 WindowToPixels(float x, float y) const;
    int FingerIndex(int64_t fingerId, bool allocate);

    glm::vec2 windowSize{1.f};
    glm::vec2 drawableSize{1.f};
    struct Finger {
        int64_t Sdl;
        int Id;
        glm::vec2 Position{0.f};  // pixels, where it last was
    };
    std::vector<Finger> fingers;
    void* gyro = nullptr;  // SDL_Sensor
    int32_t gyroInstance = -1;
    bool sensorsStarted = false;
};

}  // namespace engine
