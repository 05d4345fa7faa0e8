/*
 * Assembles the hub crystal as a tree of objects under one root and hands the parts to its
 * CrystalController through pointers. Children are created in the order of their index, and each
 * copies its parent's layer at that moment, so the root's layer has to be set before the first
 * child is made. Everything is left in its state before the shatter: loose pieces frozen, broken
 * mesh and bursts switched off, blast scaled to nothing.
 */
#include "content/scenes/CrystalBuilder.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/ContentMaterials.h"
#include "content/audio/AudioSetup.h"
#include "content/audio/SoundLibrary.h"
#include "content/meshes/MeshBuilder.h"
#include "content/meshes/Palette.h"
#include "content/meshes/Shapes.h"
#include "content/scenes/WorldLayout.h"
#include "content/templates/EffectTemplates.h"
#include "crystal/Barrier.h"
#include "crystal/CrystalController.h"
#include "crystal/CrystalIdleRotation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"

namespace velmora {

namespace {

constexpr float TWO_PI = 6.28318530718f;

// The layer is copied once; changing the parent's layer later does not reach children that already
// exist.
engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* child = parent.GetWorld().CreateGameObject(name, &parent.GetTransform());
    child->SetLayer(parent.Layer());
    return child;
}

// The material is shared with every renderer given the same pointer, so a part that needs its own
// passes a clone, as the barrier does.
engine::MeshRenderer* AddRenderer(engine::GameObject& object, std::shared_ptr<const engine::Mesh> mesh,
                                  std::shared_ptr<engine::Material> material) {
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->Mesh = std::move(mesh);
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

// A body the shatter lets go of: until then it hangs frozen, without gravity.
engine::Rigidbody* AddHeldBody(engine::GameObject& object, float radius, float mass) {
    object.AddComponent<engine::SphereCollider>()->SetRadius(radius);
    auto* body = object.AddComponent<engine::Rigidbody>();
    body->SetMass(mass);
    body->SetUseGravity(false);
    body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    return body;
}

// The small crystals bob and circle slowly while the animator plays.
void FloatPose(engine::GameObject& group, float t) {
    // One full turn while t runs from 0 to 1. The bob below makes two whole waves in the same
    // span, so the pose at 1 equals the pose at 0 and a repeat shows no jump.
    group.GetTransform().SetLocalEulerAngles({0.f, 360.f * t, 0.f});
    for (int i = 0; i < group.GetTransform().ChildCount(); ++i) {
        engine::Transform* c = group.GetTransform().GetChild(i);
        glm::vec3 p = c->LocalPosition();
        // Neighbours are a quarter wave apart: at t = 0 child 0 is at 2.2 and child 1 at its top,
        // 2.45. Only y is replaced, so the ring laid out in Build keeps its x and z; the 2.2
        // matches the height given there.
        p.y = 2.2f + 0.25f * std::sin(TWO_PI * (t * 2.f + static_cast<float>(i) * 0.25f));
        c->SetLocalPosition(p);
    }
}

}  // namespace

engine::GameObject* CrystalBuilder::Build(engine::World& world, const CrystalSettings& s,
                                          const ContentMaterials& materials) {
    engine::GameObject* root = world.CreateGameObject("Hub_Crystal");
    // Spells pass through the crystal: it sits right in front of the camera, where
    // the missiles burst out, and a tap on it aims at the ground behind.
    root->SetLayer(engine::Layers::IgnoreRaycast);
    root->GetTransform().SetLocalPosition(WorldLayout::CRYSTAL_POSITION);
    auto* crystal = root->AddComponent<CrystalController>();

    // 0: the crystal itself.
    engine::GameObject* mesh = Child(*root, "CrystalMesh");
    MeshBuilder crystalLook;
    // Raised by 0.4, the height of the pedestal, so that the crystal stands on top of it.
    crystalLook.Append(*Shapes::Crystal(s.Radius, s.Height, 6, s.Color, 0.4f),
                       glm::translate(glm::mat4(1.f), {0.f, 0.4f, 0.f}));
    crystalLook.Append(*Shapes::Cylinder(1.4f, 0.4f, 8, palette::STONE));  // the pedestal
    AddRenderer(*mesh, crystalLook.Build("HubCrystal"), materials.Glow);
    auto* solid = mesh->AddComponent<engine::CapsuleCollider>();
    solid->SetRadius(s.Radius);
    solid->SetHeight(s.Height);
    // The capsule's centre is half the crystal's height above the pedestal: 0.4 + 1.6 = 2.0 with
    // the default height of 3.2. Change the 0.4 here together with the one in the mesh.
    solid->SetCenter({0.f, 0.4f + s.Height * 0.5f, 0.f});
    mesh->AddComponent<CrystalIdleRotation>()->DegreesPerSecond = s.IdleDegreesPerSecond;
    crystal->CrystalMesh = mesh;

    // 1: the shattered crystal, a ring of broken pieces.
    engine::GameObject* shattered = Child(*root, "ShatteredCrystalMesh");
    MeshBuilder pieces;
    for (int i = 0; i < 6; ++i) {
        float a = TWO_PI * static_cast<float>(i) / 6.f;
        // The last call acts first: a piece leans 35 degrees, turns by its ring angle, then moves
        // to its place 0.6 from the middle.
        glm::mat4 m = glm::translate(glm::mat4(1.f), {0.6f * std::cos(a), 0.4f, 0.6f * std::sin(a)});
        m = glm::rotate(m, a, {0.f, 1.f, 0.f});
        m = glm::rotate(m, glm::radians(35.f), {0.f, 0.f, 1.f});
        pieces.Append(*Shapes::Crystal(s.Radius * 0.4f, s.Height * 0.35f, 5, s.DeepColor), m);
    }
    AddRenderer(*shattered, pieces.Build("ShatteredCrystal"), materials.Glow);
    shattered->SetActive(false);
    crystal->ShatteredCrystalMesh = shattered;

    // 2: the small crystals and their animator.
    engine::GameObject* smalls = Child(*root, "SmallCrystals");
    // One mesh serves all the small crystals.
    auto smallLook = Shapes::Crystal(0.22f, 0.7f, 5, s.Color, 0.5f);
    for (int i = 0; i < s.SmallCrystalCount; ++i) {
        // Four crystals stand at 0, 90, 180 and 270 degrees; with a count of 0 the loop body, and
        // so the division, never runs.
        float a = TWO_PI * static_cast<float>(i) / static_cast<float>(s.SmallCrystalCount);
        engine::GameObject* small = Child(*smalls, "SmallCrystal" + std::to_string(i));
        small->GetTransform().SetLocalPosition({1.8f * std::cos(a), 2.2f, 1.8f * std::sin(a)});
        AddRenderer(*small, smallLook, materials.Glow);
        AddHeldBody(*small, 0.25f, 0.3f);
        crystal->SmallCrystals.emplace_back(small);
    }
    // The animator sits on the group because FloatPose turns the group and moves its direct
    // children; any other child added here would be bobbed as well.
    auto* animator = smalls->AddComponent<engine::Animator>();
    animator->AddClip({"Float", 12.f, true, FloatPose});
    crystal->SmallCrystalAnimator = animator;

    // 3: shards standing round the foot.
    engine::GameObject* shards = Child(*root, "Shards");
    for (int i = 0; i < s.ShardCount; ++i) {
        // The half step shifts the ring: eight shards start at 22.5 degrees and follow every 45.
        float a = TWO_PI * (static_cast<float>(i) + 0.5f) / static_cast<float>(s.ShardCount);
        // The distance cycles through 1.9, 2.2 and 2.5, and the height below through 0.6, 0.8 and
        // 1.0 in step with it, so the farther shards are the taller ones.
        float r = 1.9f + 0.3f * static_cast<float>(i % 3);
        engine::GameObject* shard = Child(*shards, "Shard" + std::to_string(i));
        shard->GetTransform().SetLocalPosition({r * std::cos(a), 0.f, r * std::sin(a)});
        // Even shards lean by -14 degrees and odd ones by 18, which keeps the ring from looking
        // regular.
        shard->GetTransform().SetLocalEulerAngles({(i % 2 ? 18.f : -14.f), glm::degrees(a), 10.f});
        AddRenderer(*shard,
                    Shapes::Crystal(0.18f, 0.6f + 0.2f * static_cast<float>(i % 3), 4, s.DeepColor, 0.3f),
                    materials.Glow);
        AddHeldBody(*shard, 0.2f, 0.4f);
        crystal->Shards.emplace_back(shard);
    }

    // 4: the blast, nothing until it grows.
    engine::GameObject* blast = Child(*root, "ExplosionCollider");
    blast->GetTransform().SetLocalPosition({0.f, 1.5f, 0.f});
    blast->GetTransform().SetLocalScale(glm::vec3(0.f));
    // The radius is the size at scale 1; the zero scale above is what keeps the blast from
    // reaching anything yet.
    blast->AddComponent<engine::SphereCollider>()->SetRadius(8.f);
    auto* blastBody = blast->AddComponent<engine::Rigidbody>();
    // Kinematic, so forces and collisions do not push the blast away while its scale changes.
    blastBody->SetIsKinematic(true);
    blastBody->SetUseGravity(false);
    crystal->ExplosionCollider = blast;

    // 5: effects.
    engine::GameObject* effects = Child(*root, "Effects");
    engine::GameObject* explosion = Child(*effects, "ParticleExplosion");
    explosion->GetTransform().SetLocalPosition({0.f, 1.5f, 0.f});
    crystal->ParticleExplosion =
        EffectTemplates::AddParticles(*explosion, EffectTemplates::CrystalExplosion(), materials.Particle);
    // The object is switched off, while the controller holds the particle component on it. The
    // same goes for the shatter effect below.
    explosion->SetActive(false);
    engine::GameObject* shatter = Child(*effects, "ParticleShatter");
    shatter->GetTransform().SetLocalPosition({0.f, 2.f, 0.f});
    crystal->ParticleShatter =
        EffectTemplates::AddParticles(*shatter, EffectTemplates::CrystalShatter(), materials.Particle);
    shatter->SetActive(false);
    engine::GameObject* glow = Child(*effects, "CrystalGlow");
    glow->GetTransform().SetLocalPosition({0.f, 2.f, 0.f});
    auto* light = glow->AddComponent<engine::Light>();
    light->Color = s.Color;
    light->Intensity = s.GlowIntensity;
    light->Range = s.GlowRange;

    // 6: the barrier.
    engine::GameObject* barrier = Child(*root, "Barrier");
    barrier->SetLayer(engine::Layers::IgnoreRaycast);
    // The shield gets its own copy of the material, so a change to its look does not touch the
    // shared one.
    AddRenderer(*barrier, Shapes::Dome(s.BarrierRadius, 2, palette::SHIELD), materials.Shield->Clone());
    AudioSetup::AddWorldSource(*barrier, SoundLibrary::BARRIER_HIT);
    auto* shield = barrier->AddComponent<Barrier>();
    shield->barrierHitClip = SoundLibrary::Shared().WorldSound(SoundLibrary::BARRIER_HIT);
    for (int i = 0; i < Barrier::SLOT_COUNT; ++i) {
        engine::GameObject* point = Child(*barrier, "hitpoint" + std::to_string(i));
        // All hit points start on the same spot, one unit up and a barrier radius towards -z.
        point->GetTransform().SetLocalPosition({0.f, 1.f, -s.BarrierRadius});
    }

    // 7: the menu camera's orbit.
    engine::GameObject* orbit = Child(*root, "OrbitalCameraHolder");
    orbit->GetTransform().SetLocalPosition({0.f, s.OrbitalHolderHeight, 0.f});
    // The scale stretches the offsets of whatever hangs on the holder: the menu pose (0, 0.1,
    // -0.4) becomes (0, 1.4, -5.6) at scale 14, which is 3.0 above the root with the holder at
    // 1.6.
    orbit->GetTransform().SetLocalScale(glm::vec3(s.OrbitalHolderScale));
    // Turning the holder swings anything hung off its centre round the crystal.
    orbit->AddComponent<CrystalIdleRotation>()->DegreesPerSecond = s.OrbitDegreesPerSecond;
    crystal->OrbitalCameraHolder = orbit;

    return root;
}

}  // namespace velmora
