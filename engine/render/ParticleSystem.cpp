/*
 * Ages, moves and emits the particles of one emitter. LateUpdate hands the frame's seconds to
 * Simulate, which first advances the particles already out, then has AdvanceEmission cut the step
 * into spans that stop at cycle ends. A span calls Emit for the rate and again for bursts that
 * fall due, and Emit asks SampleShape for a birth point and direction in the simulation space.
 * These steps share rng, so an added or removed draw changes what a fixed seed produces.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

// ---- playback -------------------------------------------------------------

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) {
        PlaySelf();
        return;
    }
    for (ParticleSystem* p : GetGameObject().GetComponentsInChildren<ParticleSystem>(true))
        p->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, StopBehaviorEnum behavior) {
    if (!withChildren) {
        StopSelf(behavior);
        return;
    }
    for (ParticleSystem* p : GetGameObject().GetComponentsInChildren<ParticleSystem>(true))
        p->StopSelf(behavior);
}

void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren) {
        particles.clear();
        return;
    }
    for (ParticleSystem* p : GetGameObject().GetComponentsInChildren<ParticleSystem>(true))
        p->particles.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (!withChildren) return emitting || !particles.empty();
    for (ParticleSystem* p : GetGameObject().GetComponentsInChildren<ParticleSystem>(true))
        if (p->emitting || !p->particles.empty()) return true;
    return false;
}

void ParticleSystem::PlaySelf() {
    // While emitting, a second Play keeps the clock and the random stream. A system that has
    // stopped but still has particles out starts a new cycle beside them, since nothing here
    // clears them.
    if (emitting) return;
    if (RandomSeed != 0) rng.Seed(RandomSeed);  // a fixed seed replays the same effect
    playing = true;
    emitting = true;
    time = 0.f;
    emissionDebt = 0.f;
}

void ParticleSystem::StopSelf(StopBehaviorEnum behavior) {
    playing = false;
    emitting = false;
    emissionDebt = 0.f;
    if (behavior == StopBehaviorEnum::StopEmittingAndClear) {
        particles.clear();
        time = 0.f;
    }
}

// ---- simulation -------------------------------------------------------------

void ParticleSystem::Simulate(float dt) {
    // The test looks at particles as well as emitting, so those left after a stop, or added by a
    // direct Emit, still age and die.
    if (dt <= 0.f || (!emitting && particles.empty())) return;

    glm::vec3 gravity{0.f, -GRAVITY * GravityModifier, 0.f};
    glm::vec3 drift = VelocityOverLifetime;
    // Gravity and drift are given in world space while Local particles are stored in the emitter's
    // space. Both are converted on each step, so they follow the emitter's current rotation.
    if (SimulationSpace == SimulationSpaceEnum::Local) {
        const Transform& t = GetTransform();
        gravity = t.InverseTransformDirection(gravity);
        drift = t.InverseTransformDirection(drift);
    }
    bool colorOverLifetime = !ColorOverLifetime.Empty();
    bool sizeOverLifetime = !SizeOverLifetime.Empty();
    for (size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.Age += dt;
        if (p.Age >= p.Lifetime) {
            // The index stays put after a removal, so the particle moved into this slot gets its
            // own update in the same step. If the dead one is last, it is assigned to itself and
            // popped.
            p = particles.back();  // order does not matter; removal stays O(1)
            particles.pop_back();
            continue;
        }
        // Velocity changes before position uses it: with GravityModifier 1 and dt 0.1, a resting
        // particle gains 0.981 units per second and falls 0.0981 units. Drift is added to the
        // movement only, so it never builds up in Velocity.
        p.Velocity += gravity * dt;
        p.Position += (p.Velocity + drift) * dt;
        float t = p.Age / p.Lifetime;
        p.Color = colorOverLifetime ? p.StartColor * ColorOverLifetime.Evaluate(t) : p.StartColor;
        p.Size = sizeOverLifetime ? p.StartSize * SizeOverLifetime.Evaluate(t) : p.StartSize;
        ++i;
    }

    // Emission comes after the update loop, so new particles end this step at age 0 on their birth
    // point.
    if (emitting) AdvanceEmission(dt);
    if (!emitting && particles.empty()) playing = false;
}

void ParticleSystem::AdvanceEmission(float dt) {
    // The floor keeps a zero or negative Duration from giving cycles that use up no time.
    float duration = std::max(Duration, 1e-4f);
    // A frame may span several short cycles; the guard keeps a huge step bounded.
    for (int cycles = 0; dt > 0.f && emitting && cycles < 1000; ++cycles) {
        // The span that reaches the end lands on it exactly (no float residue
        // left to spin on).
        bool cycleEnds = dt >= duration - time;
        // With Duration 1, time 0.75 and dt 0.5, the first span covers 0.25 up to the end; a
        // looping system then runs a second span from 0 to 0.25.
        float step = cycleEnds ? duration - time : dt;
        float end = cycleEnds ? duration : time + dt;
        emissionDebt += std::max(EmissionRate, 0.f) * step;
        // At 10 per second, a 0.25 s span owes 2.5: two are emitted and 0.5 waits, so the next
        // such span emits three. The debt is reduced before Emit applies its cap, so particles
        // refused for lack of room are not owed later.
        int due = static_cast<int>(emissionDebt);
        emissionDebt -= static_cast<float>(due);
        Emit(due);
        FireBursts(time, end, cycleEnds);
        time = end;
        dt -= step;
        if (cycleEnds) {
            if (Looping) {
                time = 0.f;
            } else {
                time = duration;
                emitting = false;
            }
        }
    }
}

void ParticleSystem::FireBursts(float from, float to, bool cycleEnds) {
    // Half-open spans [from, to) tile the cycle, so each burst fires once per
    // cycle; the span that ends the cycle also takes bursts set at its very end.
    for (const ParticleBurst& b : Bursts)
        if (b.Time >= from && (b.Time < to || cycleEnds)) Emit(b.Count);
}

float ParticleSystem::Draw(const MinMax& range) {
    // A constant range leaves rng untouched, so turning it into a real range shifts the later
    // draws of a seeded effect.
    return range.Min == range.Max ? range.Min : rng.Range(range.Min, range.Max);
}

void ParticleSystem::Emit(int count) {
    // Room is floored at 0 because MaxParticles can be lowered below the number already out. A
    // negative count simply runs no iterations.
    int room = std::max(0, MaxParticles - ParticleCount());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        Particle p;
        glm::vec3 direction;
        SampleShape(p.Position, direction);
        p.Velocity = direction * Draw(StartSpeed);
        // Simulate divides Age by Lifetime, so a lifetime must stay above zero.
        p.Lifetime = std::max(Draw(StartLifetime), 1e-4f);
        p.StartSize = Draw(StartSize);
        p.StartColor = StartColor;
        p.Color = ColorOverLifetime.Empty() ? StartColor : StartColor * ColorOverLifetime.Evaluate(0.f);
        p.Size = p.StartSize * SizeOverLifetime.Evaluate(0.f);
        particles.push_back(p);
    }
}

// ---- shapes -----------------------------------------------------------------

void ParticleSystem::SampleShape(glm::vec3& position, glm::vec3& direction) {
    const Transform& emitter = GetTransform();
    bool local = SimulationSpace == SimulationSpaceEnum::Local;

    if (Shape.Type == ParticleShapeEnum::Mesh) {
        // The renderer may stand on another object, so its surface point goes through world space
        // before entering the emitter's. Shape.Position and Shape.Rotation are not applied on this
        // path. Without a renderer or its mesh, the switch below handles Shape.Mesh.
        if (engine::MeshRenderer* r = Shape.MeshRenderer.Get(); r && r->Mesh) {
            SampleMesh(r->Mesh, position, direction);
            const Transform& surface = r->GetTransform();
            position = surface.TransformPoint(position);  // world
            direction = surface.TransformDirection(direction);
            if (local) {
                position = emitter.InverseTransformPoint(position);
                direction = emitter.InverseTransformDirection(direction);
            }
            return;
        }
    }

    glm::vec3 p{0.f}, d{0.f, 0.f, 1.f};
    switch (Shape.Type) {
        case ParticleShapeEnum::Sphere:
        case ParticleShapeEnum::Hemisphere: {
            rng.InsideUnitSphere(p.x, p.y, p.z);
            if (Shape.Type == ParticleShapeEnum::Hemisphere) p.z = std::abs(p.z);
            float length = glm::length(p);
            // The direction is taken before scaling by Radius, so a radius of 0 still sends
            // particles outward in different directions. A point too near the centre to normalize
            // leaves along +z.
            d = length > 1e-6f ? p / length : glm::vec3(0.f, 0.f, 1.f);
            p *= Shape.Radius;
            break;
        }
        case ParticleShapeEnum::Cone: {
            // Farther from the axis means a wider angle, as if every particle
            // came from the cone's apex.
            float r = std::sqrt(rng.Value());
            float phi = rng.Range(0.f, glm::two_pi<float>());
            // The square root spreads births evenly over the disc: a draw of 0.25 gives r = 0.5,
            // so a quarter of them fall within half the radius, which holds a quarter of the area.
            p = glm::vec3(std::cos(phi), std::sin(phi), 0.f) * (Shape.Radius * r);
            // With Angle 25, a particle born at r = 0.5 leaves 12.5 degrees off the axis, and one
            // on the rim 25.
            float tilt = glm::radians(Shape.Angle) * r;
            d = {std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi), std::cos(tilt)};
            break;
        }
        case ParticleShapeEnum::Box:
            p = glm::vec3(rng.Range(-0.5f, 0.5f), rng.Range(-0.5f, 0.5f), rng.Range(-0.5f, 0.5f)) *
                Shape.BoxSize;
            break;
        case ParticleShapeEnum::Mesh:
            if (Shape.Mesh) SampleMesh(Shape.Mesh, p, d);
            break;
    }
    glm::quat rotation = Transform::EulerToQuat(Shape.Rotation);
    p = Shape.Position + rotation * p;
    d = rotation * d;
    // Local particles stay in the emitter's space and follow it when it moves. World particles
    // take the emitter's pose once, at birth.
    if (local) {
        position = p;
        direction = d;
    } else {
        position = emitter.TransformPoint(p);
        direction = emitter.TransformDirection(d);
    }
}

void ParticleSystem::SampleMesh(const std::shared_ptr<const engine::Mesh>& source, glm::vec3& position,
                                glm::vec3& direction) {
    const engine::Mesh& mesh = *source;
    position = glm::vec3(0.f);
    direction = {0.f, 0.f, 1.f};
    int triangles = mesh.TriangleCount();
    // Returning here leaves the point at the origin facing +z, and keeps back() below from running
    // on an empty table.
    if (triangles == 0 || !mesh.IsValid()) return;
    if (areaMesh != source) {
        // Running areas, built once per mesh (held, so its address cannot be
        // reused): a uniform draw then picks a triangle in proportion to its area.
        areaMesh = source;
        cumulativeArea.resize(static_cast<size_t>(triangles));
        float total = 0.f;
        for (int i = 0; i < triangles; ++i) {
            const glm::vec3& a = mesh.Positions[mesh.Indices[3 * i]];
            const glm::vec3& b = mesh.Positions[mesh.Indices[3 * i + 1]];
            const glm::vec3& c = mesh.Positions[mesh.Indices[3 * i + 2]];
            total += 0.5f * glm::length(glm::cross(b - a, c - a));
            cumulativeArea[i] = total;
        }
    }
    float total = cumulativeArea.back();
    int tri = 0;
    if (total > 0.f) {
        float pick = rng.Range(0.f, total);
        // Areas 1 and 3 give running sums 1 and 4: a pick of 0.5 finds triangle 0 and a pick of
        // 2.5 finds triangle 1, which is therefore three times as likely.
        tri = static_cast<int>(std::lower_bound(cumulativeArea.begin(), cumulativeArea.end(), pick) -
                               cumulativeArea.begin());
        tri = std::min(tri, triangles - 1);
    } else {
        // When the areas sum to zero there is nothing to weight by, so the index is drawn
        // directly.
        tri = rng.Range(0, triangles);
    }
    uint32_t ia = mesh.Indices[3 * tri], ib = mesh.Indices[3 * tri + 1], ic = mesh.Indices[3 * tri + 2];
    const glm::vec3& a = mesh.Positions[ia];
    const glm::vec3& b = mesh.Positions[ib];
    const glm::vec3& c = mesh.Positions[ic];
    // Uniform over the triangle (square-root warp of two uniform numbers).
    float s = std::sqrt(rng.Value()), t = rng.Value();
    // The weights sum to 1, which keeps the point inside the triangle: s = 0.5 and t = 0.5 give
    // 0.5, 0.25 and 0.25.
    float wa = 1.f - s, wb = s * (1.f - t), wc = s * t;
    position = a * wa + b * wb + c * wc;
    // Without stored normals the winding order decides which side particles leave from. Blended
    // normals are generally shorter than unit length, hence the division below; a near-zero result
    // keeps +z.
    glm::vec3 n = mesh.Normals.empty()
                      ? glm::cross(b - a, c - a)
                      : mesh.Normals[ia] * wa + mesh.Normals[ib] * wb + mesh.Normals[ic] * wc;
    float length = glm::length(n);
    if (length > 1e-12f) direction = n / length;
}

// ---- space and hooks ----------------------------------------------------------

glm::mat4 ParticleSystem::SimulationToWorld() const {
    return SimulationSpace == SimulationSpaceEnum::Local ? GetTransform().LocalToWorld() : glm::mat4(1.f);
}

glm::vec3 ParticleSystem::ParticleWorldPosition(int index) const {
    if (index < 0 || index >= ParticleCount()) return glm::vec3(0.f);
    const glm::vec3& p = particles[index].Position;
    return SimulationSpace == SimulationSpaceEnum::Local ? GetTransform().TransformPoint(p) : p;
}

ParticleSystem::~ParticleSystem() {
    // The flag skips the registry when OnDisable has already removed this pointer.
    if (registered) GetRenderRegistry(GetWorld()).Remove(this);
}

void ParticleSystem::Awake() {
    // A set RandomSeed does not advance the world's seed counter.
    rng.Seed(RandomSeed != 0 ? RandomSeed : GetRenderRegistry(GetWorld()).NextEffectSeed());
}

void ParticleSystem::OnEnable() {
    GetRenderRegistry(GetWorld()).Add(this);
    registered = true;
    if (PlayOnAwake) {
        // OnDisable leaves playback state alone, so without this stop PlaySelf would return early
        // on a system disabled while emitting.
        StopSelf(StopBehaviorEnum::StopEmittingAndClear);
        PlaySelf();
    }
}

void ParticleSystem::OnDisable() {
    GetRenderRegistry(GetWorld()).Remove(this);
    registered = false;
}

void ParticleSystem::LateUpdate() {
    const Time& clock = GetTime();
    Simulate(UseUnscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

}  // namespace engine
