/*
 * Raw input waits in a queue and becomes readable state one frame at a time. The Inject methods
 * only append to that queue, so nothing a reader sees changes until BeginFrame runs. BeginFrame
 * first ends the previous frame's transitions, then applies events in arrival order up to a
 * FrameBreak or the end of the queue, updating the held, pressed and touch state and collecting
 * pointer events as it goes. What lies behind a break waits for the next call.
 */
#include "engine/input/InputState.h"

#include <algorithm>

namespace engine {

bool InputState::GetKey(Key key) const {
    return std::find(keysHeld.begin(), keysHeld.end(), static_cast<int>(key)) != keysHeld.end();
}

bool InputState::GetKeyDown(Key key) const {
    return std::find(keysDown.begin(), keysDown.end(), static_cast<int>(key)) != keysDown.end();
}

void InputState::InjectMouseMove(glm::vec2 position) {
    RawEvent e{RawEvent::Kind::MouseMove};
    e.position = position;
    queue.push_back(e);
}

void InputState::InjectMouseButton(MouseButton button, bool down, glm::vec2 position) {
    RawEvent e{RawEvent::Kind::MouseButton};
    e.code = Index(button);
    e.down = down;
    e.position = position;
    queue.push_back(e);
}

void InputState::InjectTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    RawEvent e{RawEvent::Kind::Touch};
    e.code = fingerId;
    e.phase = phase;
    e.position = position;
    queue.push_back(e);
}

void InputState::InjectKey(Key key, bool down) {
    RawEvent e{RawEvent::Kind::Key};
    e.code = static_cast<int>(key);
    e.down = down;
    queue.push_back(e);
}

// The event's down flag carries availability here, and focus in InjectFocus.
void InputState::InjectGyro(bool available, glm::vec3 rotationRate) {
    RawEvent e{RawEvent::Kind::Gyro};
    e.down = available;
    e.rate = rotationRate;
    queue.push_back(e);
}

void InputState::InjectFocus(bool focused) {
    RawEvent e{RawEvent::Kind::Focus};
    e.down = focused;
    queue.push_back(e);
}

// Without the break one BeginFrame would apply both halves, and GetMouseButton would never read
// true. Two clicks queued together take three frames: press, then release and second press, then
// release.
void InputState::InjectClick(glm::vec2 position) {
    InjectMouseButton(MouseButton::Left, true, position);
    queue.push_back(RawEvent{RawEvent::Kind::FrameBreak});
    InjectMouseButton(MouseButton::Left, false, position);
}

void InputState::InjectTouchTap(int fingerId, glm::vec2 position) {
    InjectTouch(fingerId, TouchPhase::Began, position);
    queue.push_back(RawEvent{RawEvent::Kind::FrameBreak});
    InjectTouch(fingerId, TouchPhase::Ended, position);
}

std::vector<PointerEvent> InputState::BeginFrame() {
    std::vector<PointerEvent> pointerEvents;

    // Last frame's transitions end: released touches leave the list, the rest
    // become stationary until they move.
    std::fill(std::begin(mouseDown), std::end(mouseDown), false);
    std::fill(std::begin(mouseUp), std::end(mouseUp), false);
    keysDown.clear();
    focusLost = false;
    // A finished touch stays listed for the frame it ended in, so readers can see its last phase.
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [](const Touch& t) {
                                     return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                 }),
                  touches.end());
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.f);
    }

    size_t consumed = 0;
    for (; consumed < queue.size(); ++consumed) {
        const RawEvent& e = queue[consumed];
        // The break itself is consumed too; otherwise the next call would stop on it again and the
        // queue would never advance.
        if (e.kind == RawEvent::Kind::FrameBreak) {
            ++consumed;
            break;
        }
        switch (e.kind) {
            case RawEvent::Kind::MouseMove:
                mousePosition = pointerPosition = e.position;
                // Only a drag with the left button makes Move events; hovering just updates the
                // positions.
                if (mouseHeld[0]) pointerEvents.push_back({PointerEvent::Kind::Move, -1, e.position});
                break;
            case RawEvent::Kind::MouseButton: {
                mousePosition = pointerPosition = e.position;
                int b = e.code;
                // Guards the three-element arrays; the position has already been taken.
                if (b < 0 || b > 2) break;
                // Acting only on a change of state drops repeated presses and stray releases. A
                // press and release in one frame set both mouseDown and mouseUp and leave
                // mouseHeld false.
                if (e.down && !mouseHeld[b]) {
                    mouseHeld[b] = true;
                    mouseDown[b] = true;
                    // Left, right and middle (0, 1, 2) become -1, -2 and -3.
                    pointerEvents.push_back({PointerEvent::Kind::Down, -1 - b, e.position});
                } else if (!e.down && mouseHeld[b]) {
                    mouseHeld[b] = false;
                    mouseUp[b] = true;
                    pointerEvents.push_back({PointerEvent::Kind::Up, -1 - b, e.position});
                }
                break;
            }
            case RawEvent::Kind::Touch: {
                // Finished touches are skipped, so a finger that lifts and lands again within a
                // frame gets a second entry beside the ended one.
                auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) {
                    return t.fingerId == e.code && t.phase != TouchPhase::Ended &&
                           t.phase != TouchPhase::Canceled;
                });
                if (e.phase == TouchPhase::Began) {
                    if (it != touches.end()) break;  // already down
                    touches.push_back({e.code, e.position, glm::vec2(0.f), TouchPhase::Began});
                    // Claimed only at touch down: a finger already resting when the primary lifts
                    // does not take over.
                    if (!primaryFinger) primaryFinger = e.code;
                    if (primaryFinger == e.code) pointerPosition = e.position;
                    pointerEvents.push_back({PointerEvent::Kind::Down, e.code, e.position});
                } else if (it != touches.end()) {
                    // Sums the frame's moves: x going 10, 14, 13 gives 4 - 1 = 3.
                    it->deltaPosition += e.position - it->position;
                    it->position = e.position;
                    const bool primary = primaryFinger == e.code;
                    if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary) {
                        // Began outlasts moves in the same frame, so readers don't miss the start
                        // of a touch.
                        if (it->phase != TouchPhase::Began) it->phase = e.phase;
                        if (primary) pointerPosition = e.position;
                        pointerEvents.push_back({PointerEvent::Kind::Move, e.code, e.position});
                    } else {
                        it->phase = e.phase;
                        const bool canceled = e.phase == TouchPhase::Canceled;
                        // Lifted, the pointer stays where the finger left the glass; a
                        // touch taken back leaves it where it was last pressed.
                        if (primary && !canceled) pointerPosition = e.position;
                        if (primary) primaryFinger.reset();
                        pointerEvents.push_back(
                            {canceled ? PointerEvent::Kind::Cancel : PointerEvent::Kind::Up, e.code,
                             e.position});
                    }
                }
                break;
            }
            case RawEvent::Kind::Key: {
                auto it = std::find(keysHeld.begin(), keysHeld.end(), e.code);
                // Key repeats add nothing. A key tapped within one frame still shows in keysDown,
                // though it has left keysHeld.
                if (e.down && it == keysHeld.end()) {
                    keysHeld.push_back(e.code);
                    keysDown.push_back(e.code);
                } else if (!e.down && it != keysHeld.end()) {
                    keysHeld.erase(it);
                }
                break;
            }
            case RawEvent::Kind::Gyro:
                gyroAvailable = e.down;
                gyroRate = e.rate;
                break;
            case RawEvent::Kind::Focus:
                // Stays true for this frame even if a later event in it restores focus.
                if (hasFocus && !e.down) focusLost = true;
                hasFocus = e.down;
                break;
            case RawEvent::Kind::FrameBreak:
                break;
        }
    }
    // Erased only after the loop, because e refers into the queue.
    queue.erase(queue.begin(), queue.begin() + static_cast<long>(consumed));
    return pointerEvents;
}

}  // namespace engine
