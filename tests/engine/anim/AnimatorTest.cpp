#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr float FRAME = 1.f / 60.f;

// A creature whose first child is a leg; every clip writes its name's length and
// the normalized time it was posed at into the leg's position, so tests can
// read back which clip posed it and when.
struct Creature {
    GameObject* body;
    GameObject* leg;
    Animator* animator;
};

AnimationClip Clip(std::string name, float length, bool looping) {
    float tag = static_cast<float>(name.size());
    return {name, length, looping, [tag](GameObject& root, float t) {
                root.Child(0)->GetTransform().SetLocalPosition({tag, t, 0});
            }};
}

Creature MakeCreature(World& world) {
    Creature c;
    c.body = world.CreateGameObject("creature");
    c.leg = world.CreateGameObject("leg", &c.body->GetTransform());
    c.animator = c.body->AddComponent<Animator>();
    Animator& a = *c.animator;
    a.AddClip(Clip("Idle", 1.f, true));
    a.AddClip(Clip("Run", 0.5f, true));
    a.AddClip(Clip("Attack", 0.8f, false));
    a.AddTransition("Idle", "Run", {AnimatorCondition::If("Run")});
    a.AddTransition("Run", "Idle", {AnimatorCondition::IfNot("Run")});
    a.AddTransition(Animator::ANY_STATE, "Attack", {AnimatorCondition::If("Attack")});
    a.AddExitTransition("Attack", Animator::PREVIOUS_STATE);
    return c;
}

void RunFor(World& world, float seconds) {
    int frames = static_cast<int>(seconds / FRAME + 0.5f);
    for (int i = 0; i < frames; ++i)
        world.Tick(FRAME);
}

}  // namespace

TEST(Animator, BoolAndTriggerTransitions) {
    World world;
    Creature c = MakeCreature(world);
    Animator& a = *c.animator;
    EXPECT_TRUE(a.IsInState("Idle"));  // the first clip is the default state

    a.SetBool("Run", true);
    world.Tick(FRAME);
    EXPECT_TRUE(a.IsInState("Run"));
    EXPECT_EQ(c.leg->GetTransform().LocalPosition().x, 3.f);  // posed by "Run"

    a.SetTrigger("Attack");
    world.Tick(FRAME);
    EXPECT_TRUE(a.IsInState("Attack"));
    EXPECT_FALSE(a.GetBool("Attack"));  // the trigger is used up
    RunFor(world, 0.5f);
    EXPECT_TRUE(a.IsInState("Attack"));  // stays until the clip ends (0.8 s)
    RunFor(world, 0.35f);
    EXPECT_TRUE(a.IsInState("Run"));  // back to the state it came from

    a.SetBool("Run", false);
    a.SetTrigger("Attack");
    world.Tick(FRAME);
    EXPECT_TRUE(a.IsInState("Attack"));  // any-state transitions win over the state's own
    RunFor(world, 0.85f);
    EXPECT_TRUE(a.IsInState("Idle"));  // back to Run, which then leaves for Idle (Run is off)

    a.SetTrigger("Attack");
    a.ResetTrigger("Attack");
    world.Tick(FRAME);
    EXPECT_TRUE(a.IsInState("Idle"));
}

TEST(Animator, ParameterComparisons) {
    World world;
    GameObject* go = world.CreateGameObject("tower");
    auto* a = go->AddComponent<Animator>();
    a->AddClip({"Calm", 1.f, true, nullptr});
    a->AddClip({"Angry", 1.f, true, nullptr});
    a->AddTransition("Calm", "Angry",
                     {AnimatorCondition::Greater("Rage", 0.5f), AnimatorCondition::Equals("Mode", 2)});
    a->AddTransition("Angry", "Calm", {AnimatorCondition::Less("Rage", 0.1f)});
    struct Case {
        float rage;
        int mode;
        const char* state;
    } cases[] = {
        {0.7f, 1, "Calm"}, {0.4f, 2, "Calm"}, {0.7f, 2, "Angry"}, {0.3f, 0, "Angry"}, {0.05f, 0, "Calm"}};
    for (const Case& c : cases) {
        a->SetFloat("Rage", c.rage);
        a->SetInteger("Mode", c.mode);
        world.Tick(FRAME);
        EXPECT_TRUE(a->IsInState(c.state)) << c.rage << " " << c.mode;
    }
    EXPECT_EQ(a->GetInteger("Mode"), 0);
    EXPECT_FLOAT_EQ(a->GetFloat("Rage"), 0.05f);
}

TEST(Animator, EventsFireOncePerPass) {
    World world;
    Creature c = MakeCreature(world);
    Animator& a = *c.animator;
    std::vector<std::string> fired;
    a.AddEvent("Idle", 0.f, [&] { fired.push_back("idle start"); });
    a.AddEvent("Idle", 0.5f, [&] { fired.push_back("idle half"); });
    a.AddEvent("Attack", 0.5f, [&] { fired.push_back("hit"); });
    a.AddEvent("Attack", 1.f, [&] { fired.push_back("attack end"); });

    RunFor(world, 2.25f);  // Idle loops: passes 0, 1 and the start of 2
    EXPECT_EQ(fired,
              (std::vector<std::string>{"idle start", "idle half", "idle start", "idle half", "idle start"}));
    EXPECT_NEAR(a.NormalizedTime(), 2.25f, 1e-3f);

    fired.clear();
    a.SetTrigger("Attack");
    RunFor(world, 2.f);  // one attack, then back to idle
    EXPECT_EQ(fired[0], "hit");
    EXPECT_EQ(fired[1], "attack end");
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "hit"), 1);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "attack end"), 1);
    EXPECT_TRUE(a.IsInState("Idle"));
}

TEST(Animator, CallbacksThatSwitchStateOrStopTheAnimator) {
    World world;
    Creature c = MakeCreature(world);
    Animator& a = *c.animator;
    int later = 0;
    a.AddEvent("Idle", 0.2f, [&] { a.Play("Attack"); });
    a.AddEvent("Idle", 0.3f, [&] { ++later; });  // skipped: the state changed first
    a.Step(0.5f);
    EXPECT_TRUE(a.IsInState("Attack"));
    EXPECT_EQ(later, 0);
    EXPECT_EQ(c.leg->GetTransform().LocalPosition(), glm::vec3(6, 0, 0));  // the new state's first pose

    // A ragdoll turns the animator off from the hit: the pose freezes there.
    a.AddEvent("Attack", 0.5f, [&] { a.SetEnabled(false); });
    RunFor(world, 1.f);
    EXPECT_FALSE(a.Enabled());
    glm::vec3 frozen = c.leg->GetTransform().LocalPosition();
    EXPECT_GT(frozen.y, 0.4f);  // the last pose before the hit
    EXPECT_LT(frozen.y, 0.5f);
    RunFor(world, 1.f);
    EXPECT_EQ(c.leg->GetTransform().LocalPosition(), frozen);
    EXPECT_TRUE(a.IsInState("Attack"));
}

TEST(Animator, TimeBaseAndSpeed) {
    World world;
    Creature scaled = MakeCreature(world);
    Creature unscaled = MakeCreature(world);
    unscaled.animator->UpdateMode = AnimatorUpdateModeEnum::UnscaledTime;
    world.GetTime().SetTimeScale(0.f);
    RunFor(world, 0.5f);
    EXPECT_EQ(scaled.animator->NormalizedTime(), 0.f);
    EXPECT_NEAR(unscaled.animator->NormalizedTime(), 0.5f, 1e-3f);
    EXPECT_NEAR(unscaled.leg->GetTransform().LocalPosition().y, 0.5f, 1e-3f);

    world.GetTime().SetTimeScale(0.5f);
    scaled.animator->Speed = 3.f;
    RunFor(world, 0.5f);
    EXPECT_NEAR(scaled.animator->NormalizedTime(), 0.75f, 1e-3f);  // 0.25 game seconds at 3x
}
