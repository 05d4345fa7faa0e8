/*
 * Runs named clips as states and moves between them by testing parameters. Setters merely store
 * values; Step reads them, taking at most one ordinary transition, advancing time, firing events,
 * taking at most one exit transition and then posing. States are referred to by index, which stays
 * valid because states are appended or replaced in place. Event callbacks may re-enter the
 * animator, so each state entry raises a serial number that playback compares after every
 * callback.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace engine {

// ---- building -----------------------------------------------------------------

void Animator::AddClip(AnimationClip clip) {
    int existing = FindState(clip.Name);
    if (existing >= 0) {
        // Replacing the clip in place keeps the state's index and its events, so a running state
        // carries on with the new clip.
        states[existing].Clip = std::move(clip);
        return;
    }
    states.push_back({std::move(clip), {}});
    if (defaultState < 0) defaultState = 0;
}

void Animator::SetDefaultState(std::string_view state) {
    // An unknown name is ignored. The default is entered by the first Step, so changing it later
    // does not move a running animator.
    int index = FindState(state);
    if (index >= 0) defaultState = index;
}

void Animator::AddTransition(AnimatorTransition transition) {
    // State names are looked up when the transition is tried, so it may be added before its clips.
    transitions.push_back(std::move(transition));
}

void Animator::AddTransition(std::string_view from, std::string_view to,
                             std::vector<AnimatorCondition> conditions) {
    AddTransition({std::string(from), std::string(to), std::move(conditions), false, 1.f});
}

void Animator::AddExitTransition(std::string_view from, std::string_view to, float exitTime,
                                 std::vector<AnimatorCondition> conditions) {
    AddTransition({std::string(from), std::string(to), std::move(conditions), true, exitTime});
}

void Animator::AddEvent(std::string_view clip, float normalizedTime, std::function<void()> callback) {
    int index = FindState(clip);
    // The clip must already have been added, otherwise the event is dropped.
    if (index < 0 || !callback) return;
    states[index].Events.push_back({std::clamp(normalizedTime, 0.f, 1.f), std::move(callback)});
}

// ---- parameters ---------------------------------------------------------------

Animator::Parameter& Animator::Param(std::string_view name, ParameterType type) {
    // The type is fixed by whichever setter names the parameter first; later setters change just
    // the value. The returned reference is for immediate use, since adding another parameter may
    // move the vector's storage.
    for (Parameter& p : parameters)
        if (p.Name == name) return p;
    parameters.push_back({std::string(name), type, 0.f});
    return parameters.back();
}

const Animator::Parameter* Animator::FindParam(std::string_view name) const {
    for (const Parameter& p : parameters)
        if (p.Name == name) return &p;
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
    Param(name, ParameterType::Bool).Value = value ? 1.f : 0.f;
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = FindParam(name);
    return p && p->Value != 0.f;
}

void Animator::SetTrigger(std::string_view name) {
    Param(name, ParameterType::Trigger).Value = 1.f;
}

void Animator::ResetTrigger(std::string_view name) {
    Param(name, ParameterType::Trigger).Value = 0.f;
}

void Animator::SetFloat(std::string_view name, float value) {
    Param(name, ParameterType::Float).Value = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = FindParam(name);
    return p ? p->Value : 0.f;
}

void Animator::SetInteger(std::string_view name, int value) {
    Param(name, ParameterType::Int).Value = static_cast<float>(value);
}

int Animator::GetInteger(std::string_view name) const {
    // The cast drops any fraction, so a parameter set as the float 2.7 reads as 2.
    return static_cast<int>(GetFloat(name));
}

// ---- states ---------------------------------------------------------------------

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].Clip.Name == name) return static_cast<int>(i);
    return -1;
}

void Animator::Play(std::string_view state, float time) {
    int index = FindState(state);
    // Playing the current state restarts it. Events before the given time are skipped, because the
    // next Step begins from there.
    if (index >= 0) Enter(index, std::max(0.f, time));
}

bool Animator::IsInState(std::string_view state) const {
    const std::string& name = CurrentState();
    return !name.empty() && name == state;
}

const std::string& Animator::CurrentState() const {
    static const std::string none;
    // Before the first Step nothing has been entered yet, so the default state is reported.
    int index = current >= 0 ? current : defaultState;
    return index >= 0 ? states[index].Clip.Name : none;
}

void Animator::Enter(int state, float time) {
    // Restarting a state leaves previous alone. Run, Attack, Attack again still returns to Run
    // through PREVIOUS_STATE.
    if (state != current) previous = current;
    current = state;
    normalizedTime = time;
    // Counted on restarts too, so a callback that replays its own state is noticed although the
    // index is unchanged.
    ++stateSerial;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.Conditions) {
        const Parameter* p = FindParam(c.Parameter);
        // A parameter not set yet counts as 0, so IfNot holds for it. An empty condition list
        // holds as well.
        float v = p ? p->Value : 0.f;
        bool holds = false;
        switch (c.Mode) {
            case AnimatorConditionModeEnum::If:
                holds = v != 0.f;
                break;
            case AnimatorConditionModeEnum::IfNot:
                holds = v == 0.f;
                break;
            case AnimatorConditionModeEnum::Greater:
                holds = v > c.Threshold;
                break;
            case AnimatorConditionModeEnum::Less:
                holds = v < c.Threshold;
                break;
            case AnimatorConditionModeEnum::Equals:
                holds = v == c.Threshold;
                break;
            case AnimatorConditionModeEnum::NotEqual:
                holds = v != c.Threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.Conditions)
        for (Parameter& p : parameters)
            if (p.Name == c.Parameter && p.Type == ParameterType::Trigger) p.Value = 0.f;
}

bool Animator::TryTransitions(bool exitTransitions) {
    // Any-state transitions take precedence over the current state's own.
    for (int pass = 0; pass < 2; ++pass) {
        bool anyPass = pass == 0;
        for (const AnimatorTransition& t : transitions) {
            bool fromAny = t.From == ANY_STATE;
            if (fromAny != anyPass || t.HasExitTime != exitTransitions) continue;
            if (!fromAny && FindState(t.From) != current) continue;
            // Compared with the total passes played, so an ExitTime of 1.5 on a looping clip waits
            // for the middle of the second pass.
            if (t.HasExitTime && normalizedTime < t.ExitTime) continue;
            if (!ConditionsHold(t)) continue;
            // With no previous state recorded, PREVIOUS_STATE leads to the default.
            int target = t.To == PREVIOUS_STATE ? (previous >= 0 ? previous : defaultState) : FindState(t.To);
            // Skipping an unknown target here, before ConsumeTriggers, leaves its trigger set for
            // a later transition.
            if (target < 0) continue;
            if (fromAny && target == current) {
                // Restarting the state only on a trigger: a bool that stays true
                // would otherwise restart it every frame.
                bool usesTrigger = false;
                for (const AnimatorCondition& c : t.Conditions)
                    if (const Parameter* p = FindParam(c.Parameter); p && p->Type == ParameterType::Trigger)
                        usesTrigger = true;
                if (!usesTrigger) continue;
            }
            ConsumeTriggers(t);
            Enter(target, 0.f);
            return true;
        }
    }
    return false;
}

// ---- playback ---------------------------------------------------------------------

bool Animator::StillRunning(int serial) const {
    return serial == stateSerial && IsActiveAndEnabled();
}

bool Animator::FireEvents(float from, float to) {
    // Both are captured now because a callback may change the current state while its events are
    // being walked.
    int state = current;
    int serial = stateSerial;
    // By index: a callback may add clips or events.
    auto fire = [&](size_t i) {
        // The callback is copied before the call: if it adds an event or a clip, the vectors may
        // reallocate and destroy the stored function while it runs.
        std::function<void()> callback = states[state].Events[i].Callback;
        callback();
        return StillRunning(serial);
    };
    if (states[state].Clip.Looping) {
        // Pass k holds the events at k + time; [from, to) spans the passes played now.
        int first = static_cast<int>(std::floor(from));
        int last = static_cast<int>(std::floor(to));
        // Bounds the work after a huge step: from 0 to 5000.5, passes 4000 to 5000 are visited and
        // earlier ones are skipped.
        first = std::max(first, last - 1000);
        for (int k = first; k <= last; ++k)
            for (size_t i = 0; i < states[state].Events.size(); ++i) {
                float at = static_cast<float>(k) + states[state].Events[i].Time;
                // Stepping from 0.9 to 2.1 with an event at 0.5 fires it once, at 1.5. A step
                // ending exactly at 1.5 leaves it to the next step, which starts there.
                if (at >= from && at < to && !fire(i)) return false;
            }
        return true;
    }
    // A clip that does not loop plays one pass; an event at its very end fires on arrival.
    float a = std::min(from, 1.f), b = std::min(to, 1.f);
    for (size_t i = 0; i < states[state].Events.size(); ++i) {
        float at = states[state].Events[i].Time;
        // From 0.8 to 1.3 the range becomes [0.8, 1), which excludes an event at 1; the second
        // test catches it. Later steps have a = 1, so it does not fire again.
        bool passed = (at >= a && at < b) || (at >= 1.f && a < 1.f && b >= 1.f);
        if (passed && !fire(i)) return false;
    }
    return true;
}

void Animator::ApplyPose() {
    if (current < 0) return;
    const AnimationClip& clip = states[current].Clip;
    if (!clip.Pose) return;
    // A looping clip at 2.25 is posed at 0.25; one that does not loop stays at 1.
    float t = clip.Looping ? normalizedTime - std::floor(normalizedTime) : std::min(normalizedTime, 1.f);
    clip.Pose(GetGameObject(), t);
}

void Animator::Step(float dt) {
    if (states.empty()) return;
    if (current < 0) Enter(defaultState >= 0 ? defaultState : 0, 0.f);
    // Runs before time advances, so a newly entered state receives this frame's time.
    TryTransitions(false);

    // The lower bound avoids dividing by a zero or negative length.
    float length = std::max(states[current].Clip.Length, 1e-4f);
    float from = normalizedTime;
    // A negative Speed holds the time still instead of rewinding. At Speed 1, 0.3 seconds of a 0.6
    // second clip adds 0.5.
    float to = from + std::max(0.f, dt * Speed) / length;
    // Stored before the events fire, so the start time set by a Play inside a callback is not
    // overwritten.
    normalizedTime = to;
    int serial = stateSerial;
    if (!FireEvents(from, to)) {
        // A callback switched state (pose the new one) or stopped us (freeze).
        if (IsActiveAndEnabled() && serial != stateSerial) ApplyPose();
        return;
    }
    // Comes after the events, so one at the clip's end fires before the state is left. The state
    // entered starts at 0; time beyond the exit point is not carried over.
    TryTransitions(true);
    ApplyPose();
}

void Animator::Update() {
    const Time& clock = GetTime();
    Step(UpdateMode == AnimatorUpdateModeEnum::UnscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

}  // namespace engine
