/*
 * Handle unpacks an SDL event and passes plain values to the On* methods, which convert them and
 * inject the result into the caller's InputState; focus changes are injected by Handle itself.
 * Mouse and finger positions both depend on the sizes given to SetSizes, which start at 1 by 1, so
 * it has to be called before positions mean anything and again after a resize. The list of fingers
 * lives from press to release and ties SDL's ids to the small numbers the world sees. Sensor
 * events have no effect until OpenGyro has succeeded.
 */
#include "engine/backends/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include <glm/common.hpp>

namespace engine {

// The sensor is closed while its subsystem still runs, and the subsystem is quit only if OpenGyro
// started it, which keeps SDL's count of starts and quits balanced.
SdlInput::~SdlInput() {
    if (gyro) SDL_SensorClose(static_cast<SDL_Sensor*>(gyro));
    if (sensorsStarted) SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

void SdlInput::SetSizes(glm::vec2 window, glm::vec2 drawable) {
    // Sizes below 1, such as a minimised window's 0 by 0, are raised to 1 because WindowToPixels
    // divides by the window size.
    windowSize = glm::max(window, glm::vec2(1.f));
    drawableSize = glm::max(drawable, glm::vec2(1.f));
}

// May be called again: an open gyroscope is kept, and after a failed search the subsystem stays
// started, so a later call only looks through the sensors once more.
bool SdlInput::OpenGyro() {
    if (gyro) return true;
    if (!sensorsStarted) {
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return false;
        sensorsStarted = true;
    }
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_GYRO) continue;
        // A gyroscope that will not open is passed over and the search goes on to the next.
        if (SDL_Sensor* sensor = SDL_SensorOpen(i)) {
            gyro = sensor;
            gyroInstance = SDL_SensorGetInstanceID(sensor);
            return true;
        }
    }
    return false;
}

// With a 1280x720 window and a 2560x1440 drawable the scale is 2, so (100, 50) becomes (200, 1440
// - 100) = (200, 1340).
glm::vec2 SdlInput::WindowToPixels(float x, float y) const {
    glm::vec2 scale = drawableSize / windowSize;
    return {x * scale.x, drawableSize.y - y * scale.y};
}

// A known finger keeps its number even if it is reported down twice. An unknown one gets a number
// only when `allocate` is set, otherwise -1.
int SdlInput::FingerIndex(int64_t fingerId, bool allocate) {
    for (const Finger& f : fingers)
        if (f.Sdl == fingerId) return f.Id;
    if (!allocate) return -1;
    int id = 0;
    // Tries 0, 1, 2 and so on until no finger holds the number: with 0 and 2 down, the next finger
    // becomes 1.
    while (std::any_of(fingers.begin(), fingers.end(), [id](const Finger& f) { return f.Id == id; }))
        ++id;
    fingers.push_back({fingerId, id});
    return id;
}

void SdlInput::OnMouseMotion(InputState& input, float x, float y, bool fromTouch) {
    // The same touch also arrives as a finger event, so letting this through would report it
    // twice.
    if (fromTouch) return;
    input.InjectMouseMove(WindowToPixels(x, y));
}

void SdlInput::OnMouseButton(InputState& input, int button, bool down, float x, float y, bool fromTouch) {
    if (fromTouch) return;
    MouseButton b;
    switch (button) {
        case 1:
            b = MouseButton::Left;
            break;
        case 2:
            b = MouseButton::Middle;
            break;
        case 3:
            b = MouseButton::Right;
            break;
        default:
            // Further buttons, such as the side ones, inject nothing.
            return;
    }
    input.InjectMouseButton(b, down, WindowToPixels(x, y));
}

void SdlInput::OnFinger(InputState& input, int64_t fingerId, FingerPhase phase, float x, float y,
                        bool fromMouse) {
    if (fromMouse) return;
    // Clamped first, so a position outside 0..1 lands on the drawable's edge. On a 1280x720
    // drawable (0.25, 0.25) becomes (320, 540).
    glm::vec2 position{std::clamp(x, 0.f, 1.f) * drawableSize.x,
                       (1.f - std::clamp(y, 0.f, 1.f)) * drawableSize.y};
    int id = FingerIndex(fingerId, phase == FingerPhase::Down);
    if (id < 0) return;  // a finger that went down before we looked (or was taken back)
    // Remembered because CancelFinger is given no position and reports this one.
    for (Finger& f : fingers)
        if (f.Sdl == fingerId) f.Position = position;
    switch (phase) {
        case FingerPhase::Down:
            input.InjectTouch(id, TouchPhase::Began, position);
            break;
        case FingerPhase::Motion:
            input.InjectTouch(id, TouchPhase::Moved, position);
            break;
        case FingerPhase::Up:
        case FingerPhase::Cancel:
            input.InjectTouch(id, phase == FingerPhase::Up ? TouchPhase::Ended : TouchPhase::Canceled,
                              position);
            // Erased only after the injection; from here the number is free for the next press.
            std::erase_if(fingers, [fingerId](const Finger& f) { return f.Sdl == fingerId; });
            break;
    }
}

bool SdlInput::CancelFinger(InputState& input, int64_t fingerId) {
    auto it = std::find_if(fingers.begin(), fingers.end(),
                           [fingerId](const Finger& f) { return f.Sdl == fingerId; });
    if (it == fingers.end()) return false;
    input.InjectTouch(it->Id, TouchPhase::Canceled, it->Position);
    fingers.erase(it);
    return true;
}

void SdlInput::OnKey(InputState& input, int32_t keycode, bool down, bool repeat) {
    // A held key counts as one press; the system's auto-repeat would otherwise look like new ones.
    if (repeat) return;
    if (std::optional<Key> key = MapKey(keycode)) input.InjectKey(*key, down);
}

void SdlInput::OnGyro(InputState& input, glm::vec3 rate) {
    input.InjectGyro(true, rate);
}

std::optional<Key> SdlInput::MapKey(int32_t keycode) {
    if (keycode >= SDLK_a && keycode <= SDLK_z) return KeyFromChar(static_cast<char>(keycode));
    // Relies on Key giving its digits the same values as SDL's keycodes, which are the ASCII
    // codes.
    if (keycode >= SDLK_0 && keycode <= SDLK_9) return static_cast<Key>(keycode);
    // Mapped by distance from F1, so Key has to keep F1 to F12 in unbroken order: SDLK_F5 gives
    // Key::F1 + 4.
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (keycode - SDLK_F1));
    switch (keycode) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        default:
            return std::nullopt;
    }
}

// True means the event is of a kind handled here, even when it injects nothing, as with a key
// repeat or a touch made up from the mouse.
bool SdlInput::Handle(const SDL_Event& e, InputState& input) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            OnMouseMotion(input, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                          e.motion.which == SDL_TOUCH_MOUSEID);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            OnMouseButton(input, e.button.button, e.type == SDL_MOUSEBUTTONDOWN,
                          static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                          e.button.which == SDL_TOUCH_MOUSEID);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            FingerPhase phase = e.type == SDL_FINGERDOWN ? FingerPhase::Down
                                : e.type == SDL_FINGERUP ? FingerPhase::Up
                                                         : FingerPhase::Motion;
            OnFinger(input, e.tfinger.fingerId, phase, e.tfinger.x, e.tfinger.y,
                     e.tfinger.touchId == SDL_MOUSE_TOUCHID);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            OnKey(input, e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0);
            return true;
        // The player's attention: the window's focus, minimising and hiding (a
        // browser tab put in the background hides its window), and on a phone the
        // app going to the background and coming back.
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    input.InjectFocus(false);
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    input.InjectFocus(true);
                    return true;
                default:
                    // Other window events, such as a size change, are left to the caller.
                    return false;
            }
        case SDL_APP_WILLENTERBACKGROUND:
            input.InjectFocus(false);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            input.InjectFocus(true);
            return true;
        case SDL_SENSORUPDATE:
            // Compared by instance id, since updates name the opened sensor and not its place in
            // the device list. Another sensor's update is consumed without effect.
            if (gyro && e.sensor.which == gyroInstance)
                OnGyro(input, {e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]});
            return true;
        default:
            return false;
    }
}

}  // namespace engine
