/*
 * Checks particle systems from emission to expiry: bursts and rates, the playing and alive states,
 * seeds, shapes, simulation space and changes over a particle's lifetime. Most systems start from
 * a quiet setup, are given just the settings under test, and are then advanced by world ticks or
 * directly through Simulate. A playback clock drives bursts and wraps at the end of each cycle
 * when looping. Long lifetimes and fixed seeds keep the counts predictable, so a change to the
 * shared setup affects most of the tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr float FRAME = 1.f / 60.f;

// A quiet system: no emission until told, long-lived particles. Set up before it
// wakes, as templates are built.
ParticleSystem* MakeSystem(World& world, const char* name = "fx", Transform* parent = nullptr) {
    // Holds back waking until EndConstruction. Without it the system would wake inside
    // AddComponent with PlayOnAwake still on and start playing before its settings are in place.
    world.BeginConstruction();
    auto* ps = world.CreateGameObject(name, parent)->AddComponent<ParticleSystem>();
    ps->PlayOnAwake = false;
    ps->EmissionRate = 0.f;
    // Outlasts every run that keeps this value, so particles go only when a test clears them.
    ps->StartLifetime = 100.f;
    // Any fixed value other than 0 will do; 0 asks for an automatic seed.
    ps->RandomSeed = 7;
    world.EndConstruction();
    return ps;
}

void RunFor(World& world, float seconds) {
    // Rounded because the float quotient can fall just below a whole number, and a cast would then
    // run one frame too few.
    int frames = static_cast<int>(std::lround(seconds / FRAME));
    for (int i = 0; i < frames; ++i)
        world.Tick(FRAME);
}

}  // namespace

TEST(ParticleSystem, BurstsFireOncePerCycle) {
    World world;
    ParticleSystem* ps = MakeSystem(world);
    ps->Duration = 1.f;
    ps->Bursts = {{0.f, 5}, {0.5f, 3}, {1.f, 2}};  // the last one at the very end of the cycle
    ps->Play();
    // Each cycle emits 5 + 3 + 2 = 10. At 1.05 the end burst of the first cycle and the start
    // burst of the second have both fired, giving 8 + 2 + 5 = 15; at 3.05 three full cycles and a
    // start burst make 35. The times lie away from the bursts, so frame rounding cannot move a
    // burst across a checkpoint.
    struct Checkpoint {
        float at;
        int count;
    } checkpoints[] = {{0.1f, 5}, {0.45f, 5}, {0.6f, 8}, {1.05f, 15}, {1.55f, 18}, {3.05f, 35}};
    float elapsed = 0.f;
    for (const Checkpoint& c : checkpoints) {
        // Runs only the difference, because time in the world adds up from one checkpoint to the
        // next.
        RunFor(world, c.at - elapsed);
        elapsed = c.at;
        EXPECT_EQ(ps->ParticleCount(), c.count) << "at " << c.at;
    }
    // The next second would bring 10 more on top of 35, so the cap leaves room for just one.
    ps->MaxParticles = 36;
    RunFor(world, 1.f);
    EXPECT_EQ(ps->ParticleCount(), 36);  // capped
}

TEST(ParticleSystem, RateEmitsEvenlyAcrossFrames) {
    World world;
    ParticleSystem* ps = MakeSystem(world);
    ps->EmissionRate = 12.f;
    ps->Play();
    // Each step of 0.25 s is worth exactly 3 particles at a rate of 12, so ten steps give 30.
    for (int i = 0; i < 10; ++i)
        ps->Simulate(0.25f);
    EXPECT_EQ(ps->ParticleCount(), 30);
}

TEST(ParticleSystem, NonLoopingStopsEmittingThenStopsPlayingWhenTheLastParticleDies) {
    World world;
    ParticleSystem* ps = MakeSystem(world);
    ps->Looping = false;
    ps->Duration = 1.f;
    ps->EmissionRate = 10.f;
    ps->StartLifetime = 0.5f;
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    RunFor(world, 0.5f);
    EXPECT_TRUE(ps->IsEmitting());
    EXPECT_GT(ps->ParticleCount(), 0);
    // At 1.05 s emission has ended, but particles born in the last half second are still out. Such
    // a system is no longer emitting, yet still counts as playing.
    RunFor(world, 0.55f);  // the cycle is over
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_GT(ps->ParticleCount(), 0);
    // The last particles were born at about 1 s and live for 0.5 s, so by 1.55 s all are gone and
    // playing ends with them.
    RunFor(world, 0.5f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsAlive());

    ps->Looping = true;
    ps->Play();
    RunFor(world, 3.f);  // a looping one keeps going
    EXPECT_TRUE(ps->IsEmitting());
    // The clock wraps at the duration of 1 s instead of counting the three seconds played.
    EXPECT_LT(ps->PlaybackTime(), 1.f);
}

TEST(ParticleSystem, StopClearAndChildren) {
    World world;
    ParticleSystem* parent = MakeSystem(world, "trail");
    ParticleSystem* child = MakeSystem(world, "sparks", &parent->GetTransform());
    ParticleSystem* grandchild = MakeSystem(world, "glow", &child->GetTransform());
    grandchild->GetGameObject().SetActive(false);
    for (ParticleSystem* ps : {parent, child, grandchild})
        ps->EmissionRate = 30.f;

    parent->Play(false);
    EXPECT_TRUE(parent->IsPlaying());
    EXPECT_FALSE(child->IsPlaying());
    parent->Play();  // with children, inactive ones included
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_TRUE(grandchild->IsPlaying());
    RunFor(world, 0.5f);
    EXPECT_GT(child->ParticleCount(), 0);
    EXPECT_EQ(grandchild->ParticleCount(), 0);  // inactive objects do not simulate

    int before = child->ParticleCount();
    parent->Stop();  // stop emitting: what is out lives on
    // An explicit Stop ends playing at once, even with particles out, unlike a cycle that runs to
    // its end. IsAlive is the one that still reports the particles.
    EXPECT_FALSE(parent->IsPlaying());
    EXPECT_FALSE(child->IsEmitting());
    EXPECT_TRUE(parent->IsAlive());
    // With lifetimes of 100 s nothing expires here, so an unchanged count means that nothing new
    // was emitted.
    RunFor(world, 0.2f);
    EXPECT_EQ(child->ParticleCount(), before);

    // False limits the call to this system, so the parent keeps its particles.
    child->Stop(false, StopBehaviorEnum::StopEmittingAndClear);
    EXPECT_EQ(child->ParticleCount(), 0);
    EXPECT_GT(parent->ParticleCount(), 0);
    EXPECT_TRUE(parent->IsAlive(true));
    parent->Clear();
    EXPECT_EQ(parent->ParticleCount(), 0);
    EXPECT_FALSE(parent->IsAlive(true));

    parent->Play();  // clear then play again: a fresh cycle
    RunFor(world, 0.1f);
    EXPECT_TRUE(parent->IsEmitting());
    EXPECT_GT(parent->ParticleCount(), 0);
}

TEST(ParticleSystem, UnscaledTimeRunsWhileTheGameIsFrozen) {
    World world;
    ParticleSystem* scaled = MakeSystem(world, "scaled");
    ParticleSystem* unscaled = MakeSystem(world, "unscaled");
    unscaled->UseUnscaledTime = true;
    for (ParticleSystem* ps : {scaled, unscaled}) {
        ps->EmissionRate = 20.f;
        ps->StartSpeed = 3.f;
        ps->Play();
    }
    // Ticks now pass no game time, so the scaled system stays at the very start of its cycle while
    // the other runs on real time.
    world.GetTime().SetTimeScale(0.f);
    RunFor(world, 1.f);
    EXPECT_EQ(scaled->ParticleCount(), 0);
    EXPECT_EQ(scaled->PlaybackTime(), 0.f);
    // One real second at a rate of 20, with one particle of slack for rounding at the frame edges.
    EXPECT_NEAR(unscaled->ParticleCount(), 20, 1);
    EXPECT_GT(glm::length(unscaled->Particles()[0].Position), 1.f);  // and they move
}

TEST(ParticleSystem, SameSeedSameParticles) {
    auto run = [](uint64_t worldSeed, uint32_t effectSeed) {
        World world({.seed = worldSeed});
        ParticleSystem* ps = MakeSystem(world);
        // Set after the system woke, so the seed must not be fixed before Play.
        ps->RandomSeed = effectSeed;
        ps->Shape.Type = ParticleShapeEnum::Sphere;
        ps->StartSpeed = {1.f, 4.f};
        ps->StartSize = {0.5f, 1.5f};
        ps->Bursts = {{0.f, 20}};
        ps->Play();
        RunFor(world, 0.5f);
        // Holds values that come from random draws, and is compared exactly: one draw more or less
        // would shift the numbers after it.
        std::vector<float> state;
        for (const Particle& p : ps->Particles())
            state.insert(state.end(), {p.Position.x, p.Position.y, p.Size});
        return state;
    };
    EXPECT_EQ(run(1, 7), run(99, 7));  // the game's seed does not touch the effect's stream
    // The same world with another effect seed must differ, or the seed would have no effect at
    // all.
    EXPECT_NE(run(1, 7), run(1, 8));

    // Auto seeds come from the world's own sequence: the same world replays the same.
    auto autoRun = [] {
        World world;
        MakeSystem(world, "first");
        ParticleSystem* ps = MakeSystem(world, "second");
        ps->RandomSeed = 0;
        ps->Bursts = {{0.f, 5}};
        ps->Play();
        ps->Simulate(0.1f);
        return ps->Particles()[4].Position;
    };
    EXPECT_EQ(autoRun(), autoRun());
}

TEST(ParticleSystem, ShapesPlaceAndAimParticles) {
    World world;
    ParticleSystem* ps = MakeSystem(world);
    ps->StartSpeed = 1.f;
    // The emitter stands away from the origin, yet the checks below measure from (0, 0, 0),
    // because positions are relative to the emitter by default.
    ps->GetTransform().SetPosition({10, 0, 0});

    ps->Shape.Type = ParticleShapeEnum::Sphere;
    ps->Shape.Radius = 2.f;
    ps->Emit(100);
    for (const Particle& p : ps->Particles()) {
        EXPECT_LE(glm::length(p.Position), 2.f + 1e-4f);
        EXPECT_NEAR(glm::length(p.Velocity), 1.f, 1e-4f);
    }

    ps->Clear();
    ps->Shape.Type = ParticleShapeEnum::Cone;
    ps->Shape.Angle = 20.f;
    ps->Shape.Rotation = {-90.f, 0.f, 0.f};  // the cone's axis turned from +z to +y
    ps->Emit(100);
    // At speed 1 the dot product with the axis is the cosine of the angle to it, so within 20
    // degrees it is at least about 0.94.
    for (const Particle& p : ps->Particles())
        EXPECT_GE(glm::dot(p.Velocity, glm::vec3(0, 1, 0)), std::cos(glm::radians(20.f)) - 1e-4f);

    // From the surface of a renderer's mesh where the renderer stands: a 2x2
    // quad in its own y = 0 plane, the renderer lifted to y = 5.
    auto quad = std::make_shared<Mesh>();
    quad->Positions = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
    // Two triangles that meet on the line x = z. Their winding makes both normals point to +y,
    // which the velocity check relies on.
    quad->Indices = {0, 1, 2, 0, 2, 3};
    GameObject* body = world.CreateGameObject("body");
    body->GetTransform().SetPosition({0, 5, 0});
    auto* renderer = body->AddComponent<MeshRenderer>();
    renderer->Mesh = quad;
    ps->Clear();
    // Positions are now in world terms and can be compared with the quad around (0, 5, 0),
    // although the emitter stands at x = 10. The rotation left over from the cone must not turn
    // the directions taken from the mesh.
    ps->SimulationSpace = SimulationSpaceEnum::World;
    ps->Shape.Type = ParticleShapeEnum::Mesh;
    ps->Shape.MeshRenderer = renderer;
    ps->Emit(200);
    int first = 0;
    for (const Particle& p : ps->Particles()) {
        EXPECT_NEAR(p.Position.y, 5.f, 1e-4f);
        EXPECT_LE(std::abs(p.Position.x), 1.f + 1e-4f);
        EXPECT_LE(std::abs(p.Position.z), 1.f + 1e-4f);
        EXPECT_NEAR(glm::dot(glm::normalize(p.Velocity), glm::vec3(0, 1, 0)), 1.f,
                    1e-4f);                    // along the face normal
        first += p.Position.z > p.Position.x;  // the first triangle's half
    }
    // About 100 of the 200 are expected, with a spread of about 7, so the bounds are wide for
    // chance but still catch a triangle that is rarely picked.
    EXPECT_GT(first, 60);  // both triangles are used (same area, about half each)
    EXPECT_LT(first, 140);
}

TEST(ParticleSystem, SimulationSpaceDecidesWhetherParticlesFollowTheEmitter) {
    World world;
    ParticleSystem* local = MakeSystem(world, "local");
    ParticleSystem* global = MakeSystem(world, "global");
    global->SimulationSpace = SimulationSpaceEnum::World;
    for (ParticleSystem* ps : {local, global}) {
        ps->StartSpeed = 0.f;
        ps->Shape.Type = ParticleShapeEnum::Sphere;
        ps->Shape.Radius = 0.f;
        ps->Emit(1);
        // Moved after the particle was born at the origin: the local one has to come along, the
        // world one has to stay.
        ps->GetTransform().SetPosition({0, 0, 8});
    }
    EXPECT_EQ(local->ParticleWorldPosition(0), glm::vec3(0, 0, 8));
    EXPECT_EQ(global->ParticleWorldPosition(0), glm::vec3(0, 0, 0));
}

TEST(ParticleSystem, OverLifetimeModules) {
    World world;
    ParticleSystem* ps = MakeSystem(world);
    ps->StartSpeed = 0.f;
    ps->Shape.Type = ParticleShapeEnum::Sphere;
    ps->Shape.Radius = 0.f;  // born at the emitter
    ps->StartLifetime = 2.f;
    ps->StartColor = {1, 0.5f, 0, 1};
    ps->GravityModifier = 1.f;
    ps->VelocityOverLifetime = {2, 0, 0};
    // Halfway the gradient gives (0.5, 0.5, 1) with alpha 0.5. Multiplied by the start colour (1,
    // 0.5, 0, 1) that makes red 0.5, green 0.25 and alpha 0.5.
    ps->ColorOverLifetime.SetKeys({{{1, 1, 1}, 0.f}, {{0, 0, 1}, 1.f}}, {{1.f, 0.f}, {0.f, 1.f}});
    ps->SizeOverLifetime = Curve::Linear(1.f, 3.f);
    ps->GetTransform().SetEulerAngles({0, 90, 0});  // gravity and drift stay in world terms
    ps->Emit(1);
    for (int i = 0; i < 100; ++i)
        ps->Simulate(0.01f);  // 1 s: half the lifetime
    const Particle& p = ps->Particles()[0];
    // The particle's velocity is kept in the turned frame of the emitter, so it is brought back to
    // world terms before the check.
    glm::vec3 velocity = ps->GetTransform().TransformDirection(p.Velocity);
    EXPECT_NEAR(velocity.y, -ParticleSystem::GRAVITY, 1e-3f);
    glm::vec3 position = ps->ParticleWorldPosition(0);
    // Drift of 2 along world x for one second. Had it turned with the emitter, it would show up on
    // z instead.
    EXPECT_NEAR(position.x, 2.f, 1e-3f);
    // The wider tolerance covers the error of adding up a curved fall in steps of 0.01 s.
    EXPECT_NEAR(position.y, -ParticleSystem::GRAVITY * 0.5f, 0.06f);
    EXPECT_NEAR(p.Color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(p.Color.g, 0.25f, 1e-3f);
    EXPECT_NEAR(p.Color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(p.Size, 2.f, 1e-3f);
    // One step more than the second half needs, so that rounding in the summed steps cannot leave
    // the particle just short of 2 s.
    for (int i = 0; i < 101; ++i)
        ps->Simulate(0.01f);
    EXPECT_EQ(ps->ParticleCount(), 0);  // expired at its lifetime
}

TEST(ParticleSystem, PlayOnAwakeRestartsAtEachActivation) {
    World world;
    GameObject* go = world.CreateGameObject("coin");
    // Added without the construction guard, so it wakes and plays at once. The burst set
    // afterwards still counts, because nothing is emitted before the first tick.
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->RandomSeed = 3;
    ps->Bursts = {{0.f, 4}};
    ps->EmissionRate = 0.f;
    EXPECT_TRUE(ps->IsPlaying());
    RunFor(world, 2.f);
    EXPECT_EQ(ps->ParticleCount(), 4);
    go->SetActive(false);
    go->SetActive(true);
    // Activation clears the old particles and sets the clock back to 0. The burst at time 0 then
    // waits for the next tick.
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_EQ(ps->PlaybackTime(), 0.f);
    world.Tick(FRAME);
    EXPECT_EQ(ps->ParticleCount(), 4);
}
