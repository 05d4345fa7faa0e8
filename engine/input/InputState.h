#pragma once
// What the player is doing this frame: the mouse, touches with finger ids and
// phases, keys and the gyroscope. Backends and tests inject raw events; the
// world applies them at the start of each frame and routes the resulting
// pointer events to the interface. Screen positions are pixels, origin at the
// bottom left.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.f};
    glm::vec2 deltaPosition{0.f};
    TouchPhase phase = TouchPhase::Began;
};

// Key codes: lower-case letters and digits are their ASCII codes.
enum class Key : int {
    Space = ' ',
    Escape = 27,
    Return = 13,
    Backspace = 8,
    Tab = 9,
    F1 = 256,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Left,
    Right,
    Up,
    Down,
};
constexpr Key KeyFromChar(char c) {
    return static_cast<Key>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

// A pointer event for the interface: negative ids are mouse buttons (left = -1),
// others are finger ids. A touch the system takes back (a gesture of its own, a
// call coming in) ends with Cancel instead of Up: it lets go and presses nothing.
struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind;
    int pointerId;
    glm::vec2 position;
};

class InputState {
public:
    // Reading (game code).
    // The pointer: where the mouse is, or where the primary touch (the first
    // finger down; once it lifts, the next finger to go down) last went down,
    // moved or lifted, whichever came last, as a phone engine simulates the mouse
    // from the first touch. Code that reads "the mouse position" works by touch.
    glm::vec2 MousePosition() const { return pointerPosition; }
    // The mouse itself, which touches never move (what a press of a mouse button follows).
    glm::vec2 MouseDevicePosition() const { return mousePosition; }
    bool GetMouseButton(MouseButton button) const { return mouseHeld[Index(button)]; }
    bool GetMouseButtonDown(MouseButton button) const { return mouseDown[Index(button)]; }
    bool GetMouseButtonUp(MouseButton button) const { return mouseUp[Index(button)]; }
    int TouchCount() const { return static_cast<int>(touches.size()); }
    const Touch& GetTouch(int index) const { return touches[static_cast<size_t>(index)]; }
    const std::vector<Touch>& Touches() const { return touches; }
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GyroAvailable() const { return gyroAvailable; }
    bool GyroEnabled() const { return gyroEnabled; }
    void SetGyroEnabled(bool enabled) { gyroEnabled = enabled; }
    // Rotation rate in radians per second about the device's axes.
    glm::vec3 GyroRotationRate() const { return gyroRate; }
    // Whether the game is in front of the player: false while the window has lost
    // focus or is minimised, or the app or browser tab is in the background.
    bool HasFocus() const { return hasFocus; }
    // True on the frame the game went to the background (focus lost this frame).
    bool FocusLost() const { return focusLost; }

    // Injection (backends, tests, the autoplay bot). Applied at the next frame.
    void InjectMouseMove(glm::vec2 position);
    void InjectMouseButton(MouseButton button, bool down, glm::vec2 position);
    void InjectTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    void InjectKey(Key key, bool down);
    void InjectGyro(bool available, glm::vec3 rotationRate);
    // The window or tab gained (true) or lost (false) the player's attention.
    void InjectFocus(bool focused);
    // A tap: press and release of the left mouse button on two frames is what a
    // person does; this queues the press now and the release for the next frame.
    void InjectClick(glm::vec2 position);
    // The same by touch: finger `fingerId` goes down now and lifts on the next frame.
    void InjectTouchTap(int fingerId, glm::vec2 position);

    // The world calls this once per frame; it returns the pointer events for
    // the interface in the order they happened.
    std::vector<PointerEvent> BeginFrame();

private:
    static int Index(MouseButton b) { return static_cast<int>(b); }
    struct RawEvent {
        enum class Kind { MouseMove, MouseButton, Touch, Key, Gyro, Focus, FrameBreak } kind;
        int code = 0;
        bool down = false;
        TouchPhase phase = TouchPhase::Began;
        glm::vec2 position{0.f};
        glm::vec3 rate{0.f};
    };

    std::vector<RawEvent> queue;
    glm::vec2 mousePosition{0.f};
    glm::vec2 pointerPosition{0.f};
    std::optional<int> primaryFinger;
    bool mouseHeld[3] = {false, false, false};
    bool mouseDown[3] = {false, false, false};
    bool mouseUp[3] = {false, false, false};
    std::vector<Touch> touches;
    std::vector<int> keysHeld;
    std::vector<int> keysDown;
    bool gyroAvailable = false;
    bool gyroEnabled = false;
    glm::vec3 gyroRate{0.f};
    bool hasFocus = true;
    bool focusLost = false;
};

}  // namespace engine
