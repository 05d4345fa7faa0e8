/*
 * Builds the enemy tower from TowerSettings: a neutral and a captured look, smoke and beam
 * effects, a muzzle point, two colliders and a sound source, all wired into an EnemyTower
 * component at the end. Parts are placed in the root's local space, whose origin stands on the
 * ground, so heights count up from zero. Most dimensions derive from Radius and Height, which
 * keeps looks, muzzle and solid collider in step when the settings change.
 */
#include "content/scenes/TowerBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/ContentMaterials.h"
#include "content/audio/AudioSetup.h"
#include "content/audio/SoundLibrary.h"
#include "content/meshes/MeshBuilder.h"
#include "content/meshes/Palette.h"
#include "content/meshes/Shapes.h"
#include "content/scenes/WorldLayout.h"
#include "content/templates/EffectTemplates.h"
#include "content/templates/EnemyTemplates.h"
#include "enemies/EnemyTower.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"

namespace velmora {

namespace {

glm::mat4 Up(float y) {
    return glm::translate(glm::mat4(1.f), {0.f, y, 0.f});
}

// Copies the parent's layer at the moment of creation, so the root's layer has to be set before
// any child is made; a later change would not reach them.
engine::GameObject* Child(engine::GameObject& parent, const char* name) {
    engine::GameObject* child = parent.GetWorld().CreateGameObject(name, &parent.GetTransform());
    child->SetLayer(parent.Layer());
    return child;
}

void AddLook(engine::GameObject& object, std::shared_ptr<const engine::Mesh> mesh,
             std::shared_ptr<engine::Material> material) {
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->Mesh = std::move(mesh);
    renderer->SetSharedMaterial(std::move(material));
}

}  // namespace

engine::GameObject* TowerBuilder::Build(engine::World& world, const HeightField& ground,
                                        const TowerSettings& s, const ContentMaterials& materials,
                                        const EnemyTemplates& effects) {
    engine::GameObject* root = world.CreateGameObject("EnemyTower");
    root->SetLayer(engine::Layers::Building);
    root->GetTransform().SetLocalPosition(WorldLayout::OnGround(ground, WorldLayout::TOWER_POSITION));

    // The look, built first: the tower finds its parts through its settings.
    engine::GameObject* neutral = Child(*root, "NeutralTower");
    // Three pieces are stacked into one mesh. With a height of 10, the body runs from 0 to 10, the
    // rim from 10 to 10.8 and the roof from 10.8 to 13.8; the roof's 0.8 offset must match the
    // rim's thickness.
    MeshBuilder plain;
    plain.Append(*Shapes::Cylinder(s.Radius, s.Height, 8, s.StoneColor, s.Radius * 0.85f));
    plain.Append(*Shapes::Cylinder(s.Radius * 1.15f, 0.8f, 8, palette::Shade(s.StoneColor, 0.85f)),
                 Up(s.Height));
    plain.Append(*Shapes::Cone(s.Radius * 1.2f, 3.f, 8, s.RoofColor), Up(s.Height + 0.8f));
    AddLook(*neutral, plain.Build("Tower"), materials.TowerNeutral);

    engine::GameObject* captured = Child(*root, "CapturedTower");
    MeshBuilder dark;
    dark.Append(*Shapes::Cylinder(s.Radius, s.Height, 8, palette::ROCK_DARK, s.Radius * 0.8f));
    for (int i = 0; i < 6; ++i) {
        // Rotating before translating puts six spikes 60 degrees apart on a ring; in the reverse
        // order they would all turn on one spot. The ring's radius equals the body's top radius,
        // so they stand on its edge.
        glm::mat4 m = glm::rotate(Up(s.Height), glm::radians(60.f * static_cast<float>(i)), {0.f, 1.f, 0.f});
        m = glm::translate(m, {s.Radius * 0.8f, 0.f, 0.f});
        dark.Append(*Shapes::Cone(0.3f, 2.2f, 4, palette::CLOTH_PURPLE), m);
    }
    dark.Append(*Shapes::Icosphere(0.9f, 1, palette::ARCANE), Up(s.Height + 1.2f));
    AddLook(*captured, dark.Build("CapturedTower"), materials.TowerCaptured);

    engine::GameObject* smoke = Child(*root, "Smoke");
    smoke->GetTransform().SetLocalPosition({0.f, 1.f, 0.f});
    EffectTemplates::AddParticles(*smoke, EffectTemplates::TowerSmoke(), materials.Particle);
    smoke->SetActive(false);

    engine::GameObject* beam = Child(*root, "LightBeam");
    EffectTemplates::AddParticles(*beam, EffectTemplates::TowerLightBeam(), materials.Particle);

    engine::GameObject* muzzle = Child(*root, "ProjectileStartPos");
    // Level with the centre of the captured look's orb and one radius out along -z, so shots start
    // clear of the axis.
    muzzle->GetTransform().SetLocalPosition({0.f, s.Height + 1.2f, -s.Radius});

    // The colliders: spells strike the solid one; conquerors walk into the trigger.
    auto* solid = root->AddComponent<engine::CapsuleCollider>();
    solid->SetRadius(s.Radius);
    solid->SetHeight(s.Height + 2.f);
    // Half the collider's height, so its foot rests on the ground: a height of 10 gives a capsule
    // of 12 centred at 6.
    solid->SetCenter({0.f, (s.Height + 2.f) * 0.5f, 0.f});
    auto* trigger = root->AddComponent<engine::SphereCollider>();
    // TriggerRadius needs to be larger than Radius, or the sphere would lie mostly inside the
    // solid capsule.
    trigger->SetRadius(s.TriggerRadius);
    trigger->SetCenter({0.f, 1.f, 0.f});
    trigger->SetIsTrigger(true);
    AudioSetup::AddWorldSource(*root, SoundLibrary::TOWER_CAPTURE);

    // The fields are assigned after AddComponent returns, so anything EnemyTower does during that
    // call cannot rely on them yet.
    auto* tower = root->AddComponent<EnemyTower>();
    tower->neutralTower = neutral;
    tower->capturedTower = captured;
    tower->smokeParticle = smoke;
    tower->lightBeamParticle = beam;
    tower->projectileStartPos = muzzle;
    tower->projectileTemplate = effects.TowerShot();
    tower->impactTemplate = effects.TowerImpact();
    tower->towerChangeClip = SoundLibrary::Shared().WorldSound(SoundLibrary::TOWER_CAPTURE);
    tower->towerCrumblingClip = SoundLibrary::Shared().WorldSound(SoundLibrary::TOWER_COLLAPSE);
    return root;
}

}  // namespace velmora
