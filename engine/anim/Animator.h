#pragma once
// A small state machine of procedural clips driven by named parameters.
//
//   animator->AddClip({"Idle", 1.f, true, IdlePose});      // the first clip is the default state
//   animator->AddClip({"Run", 0.6f, true, RunPose});
//   animator->AddClip({"Attack", 0.8f, false, AttackPose});
//   animator->AddTransition("Idle", "Run", {AnimatorCondition::If("Run")});
//   animator->AddTransition("Run", "Idle", {AnimatorCondition::IfNot("Run")});
//   animator->AddTransition(Animator::ANY_STATE, "Attack", {AnimatorCondition::If("Attack")});
//   animator->AddExitTransition("Attack", Animator::PREVIOUS_STATE);  // back when the clip ends
//   animator->AddEvent("Attack", 0.5f, [this] { Hit(); });
//
// Each update (in Update, on game time or real time): the first transition whose
// conditions hold is taken (any-state ones first, then the current state's, in
// the order added; a trigger is used up by the transition it fires); the state's
// time advances by the frame time times Speed; the events passed fire, once per
// pass; the first exit transition whose time has come is taken; the state's clip
// poses the object. Switching is instant (no blending). An any-state transition
// restarts the state it leads to only when a trigger fires it.
// A disabled animator does nothing, so the pose freezes (ragdolls turn it off).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Component.h"

namespace engine {

enum class AnimatorUpdateModeEnum { Normal, UnscaledTime };
enum class AnimatorConditionModeEnum { If, IfNot, Greater, Less, Equals, NotEqual };

// A test on one parameter. If / IfNot read bools and triggers; the others compare
// floats and integers with Threshold.
struct AnimatorCondition {
    AnimatorConditionModeEnum Mode = AnimatorConditionModeEnum::If;
    std::string Parameter;
    float Threshold = 0.f;

    static AnimatorCondition If(std::string parameter) {
        return {AnimatorConditionModeEnum::If, std::move(parameter)};
    }
    static AnimatorCondition IfNot(std::string parameter) {
        return {AnimatorConditionModeEnum::IfNot, std::move(parameter)};
    }
    static AnimatorCondition Greater(std::string parameter, float threshold) {
        return {AnimatorConditionModeEnum::Greater, std::move(parameter), threshold};
    }
    static AnimatorCondition Less(std::string parameter, float threshold) {
        return {AnimatorConditionModeEnum::Less, std::move(parameter), threshold};
    }
    static AnimatorCondition Equals(std::string parameter, float value) {
        return {AnimatorConditionModeEnum::Equals, std::move(parameter), value};
    }
    static AnimatorCondition NotEqual(std::string parameter, float value) {
        return {AnimatorConditionModeEnum::NotEqual, std::move(parameter), value};
    }
};

struct AnimatorTransition {
    std::string From;                           // a state, or ANY_STATE
    std::string To;                             // a state, or PREVIOUS_STATE
    std::vector<AnimatorCondition> Conditions;  // all must hold
    bool HasExitTime = false;  // also wait until the state's normalized time reaches ExitTime
    float ExitTime = 1.f;
};

class Animator : public Component {
public:
    static constexpr std::string_view ANY_STATE = "Any State";
    static constexpr std::string_view PREVIOUS_STATE = "Previous State";

    float Speed = 1.f;
    AnimatorUpdateModeEnum UpdateMode = AnimatorUpdateModeEnum::Normal;

    // Adds a state playing `clip` (named after it); the first becomes the default.
    void AddClip(AnimationClip clip);
    void SetDefaultState(std::string_view state);
    void AddTransition(AnimatorTransition transition);
    void AddTransition(std::string_view from, std::string_view to, std::vector<AnimatorCondition> conditions);
    // Leaves `from` once its clip has played to `exitTime` (and the conditions hold).
    void AddExitTransition(std::string_view from, std::string_view to, float exitTime = 1.f,
                           std::vector<AnimatorCondition> conditions = {});
    // Calls `callback` each time the clip's state passes `normalizedTime` (0..1).
    void AddEvent(std::string_view clip, float normalizedTime, std::function<void()> callback);

    // Parameters are made on first use; unknown ones read as false / 0.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // Jumps to `state` at once, at a normalized time.
    void Play(std::string_view state, float normalizedTime = 0.f);
    bool IsInState(std::string_view state) const;
    // The current state's name (empty before any clip is added).
    const std::string& CurrentState() const;
    // Passes played in the current state: 1.5 is halfway through the second pass
    // of a looping clip; a clip that does not loop holds its last pose from 1 on.
    float NormalizedTime() const { return normalizedTime; }
    // Advances by `dt` seconds (before Speed), as a frame does.
    void Step(float dt);

    void Update() override;

private:
    enum class ParameterType { Bool, Trigger, Float, Int };
    struct Parameter {
        std::string Name;
        ParameterType Type = ParameterType::Bool;
        float Value = 0.f;  // bools and triggers as 0 / 1, integers exactly up to 2^24
    };
    struct Event {
        float Time;
        std::function<void()> Callback;
    };
    struct State {
        AnimationClip Clip;
        std::vector<Event> Events;
    };

    Parameter& Param(std::string_view name, ParameterType type);
    const Parameter* FindParam(std::string_view name) const;
    int FindState(std::string_view name) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    // Takes the first transition that may fire now; true when one fired.
    bool TryTransitions(bool exitTransitions);
    void Enter(int state, float time);
    // Fires the events of the current state in [from, to); false when a callback
    // switched state or stopped the animator.
    bool FireEvents(float from, float to);
    void ApplyPose();
    bool StillRunning(int serial) const;

    std::vector<State> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<Parameter> parameters;
    int defaultState = -1;
    int current = -1;
    int previous = -1;
    float normalizedTime = 0.f;
    int stateSerial = 0;  // counts state entries, so callbacks that switch state are noticed
};

}  // namespace engine
