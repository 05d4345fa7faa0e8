/*
 * Builds the spell projectile templates, each pairing a name with a function that fills in a new
 * root object. The missiles, fireball, spear and bolt prepare a settings row and a mesh, then pass
 * through one shared builder that adds the physics, effects, light and sounds and hands them to
 * the ProjectileScript. The ice spearhead has its own builder without collider or rigidbody,
 * because it traces the ground instead of striking it. Meshes are built once with the template and
 * shared by its instances, while components and child objects are made anew for each instance.
 */
#include "content/templates/ProjectileTemplates.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/ContentMaterials.h"
#include "content/audio/AudioSetup.h"
#include "content/meshes/MeshBuilder.h"
#include "content/meshes/Shapes.h"
#include "content/templates/EffectTemplates.h"
#include "content/templates/ProjectileSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "scenery/FoliageShake.h"
#include "spells/GroundTraceProjectile.h"
#include "spells/HomingProjectileScript.h"
#include "spells/ProjectileScript.h"

namespace velmora {

namespace {

using MeshPtr = std::shared_ptr<const engine::Mesh>;

// Sizes follow the collider radius, so a skin scales with its settings row. A shape added to the
// enum needs a case here, or its mesh stays empty.
MeshPtr MissileMesh(const MissileSkinLook& look, float radius) {
    MeshBuilder b;
    switch (look.Shape) {
        case MissileShapeEnum::Orb:
            b.Append(*Shapes::Icosphere(radius, 1, look.Core));
            break;
        case MissileShapeEnum::Star:
            b.Append(*Shapes::Icosphere(radius * 0.7f, 0, look.Core));
            // Six rotations of one cone give the star a spike each way along the three axes. At
            // radius 0.25 the core is 0.175 and each spike gets 0.35, so the spikes reach outside
            // the collider.
            for (glm::vec3 axis : {glm::vec3(90, 0, 0), glm::vec3(-90, 0, 0), glm::vec3(0, 0, 90),
                                   glm::vec3(0, 0, -90), glm::vec3(0, 0, 0), glm::vec3(180, 0, 0)})
                b.Append(*Shapes::Cone(radius * 0.35f, radius * 1.4f, 4, look.Trail), At({0, 0, 0}, axis));
            break;
        case MissileShapeEnum::Shard:
            // The shift is half the length, 0.325 of 0.65 at radius 0.25, and the quarter turn
            // about X lays the shard along Z.
            b.Append(*Shapes::Crystal(radius * 0.6f, radius * 2.6f, 5, look.Core),
                     At({0, 0, -radius * 1.3f}, {90, 0, 0}));
            break;
        case MissileShapeEnum::Ring:
            b.Append(*Shapes::Icosphere(radius * 0.6f, 1, look.Core));
            b.Append(*Shapes::Cylinder(radius * 1.1f, radius * 0.15f, 8, look.Trail),
                     At({0, -radius * 0.07f, 0}));
            break;
    }
    return b.Build(look.Name);
}

// What tells one physical projectile from another. It holds its own copy of the settings, so a
// skin can change colours without touching the shared row.
struct ProjectileParts {
    MeshPtr Look;
    ProjectileSettings Settings;
    std::string Name;  // of the template; the settings' name when empty
    bool Homing = false;
    bool BigExplosion = false;  // the fireball's blast instead of sparks
};

// The layer is set on each child as well as on the root, so the whole projectile is on Projectile.
engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* child = parent.GetWorld().CreateGameObject(name, &parent.GetTransform());
    child->SetLayer(engine::Layers::Projectile);
    return child;
}

// The shake its blow gives the plants around it, when its settings ask for one.
FoliageShake* AddFoliageShake(engine::GameObject& root, const ProjectileSettings& s) {
    // A radius of 0, as for the missiles and the spear, adds no component and leaves the script's
    // foliageShake null.
    if (s.FoliageShakeRadius <= 0.f) return nullptr;
    auto* shake = root.AddComponent<FoliageShake>();
    shake->Radius = s.FoliageShakeRadius;
    shake->Degrees = s.FoliageShakeDegrees;
    return shake;
}

void AddSound(engine::GameObject& object, std::string_view sound) {
    // An empty name means no audio source at all; the bolt, for one, has neither launch nor flight
    // sound.
    if (!sound.empty()) AudioSetup::AddWorldSource(object, sound);
}

// Every physical spell projectile: look, collider, body, trail, explosion,
// light, sounds, and the ProjectileScript that ties them together.
void BuildProjectile(engine::GameObject& root, const ProjectileParts& parts,
                     const ContentMaterials& materials) {
    const ProjectileSettings& s = parts.Settings;
    // Repeated for each instance, which is harmless because it writes the same values every time.
    ProjectileTemplates::ConfigureLayerCollisions(root.GetWorld().GetPhysics());
    root.SetLayer(engine::Layers::Projectile);

    auto* renderer = root.AddComponent<engine::MeshRenderer>();
    renderer->Mesh = parts.Look;
    renderer->SetSharedMaterial(materials.Glow);
    auto* collider = root.AddComponent<engine::SphereCollider>();
    collider->SetRadius(s.Radius);
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetMass(s.Mass);
    body->SetAutomaticContinuousCollision();  // missiles and bolts cross a metre or two per step
    AddSound(root, s.LaunchSound);

    auto* projectile = root.AddComponent<ProjectileScript>();
    projectile->MaxLifeTime = s.MaxLifeTime;
    projectile->CameraQuake = s.CameraQuake;
    projectile->RagdollForce = s.RagdollForce;
    projectile->LightFlightIntensity = s.LightIntensity;
    projectile->LightFlightRange = s.LightRange;
    projectile->LightExplosionIntensity = s.LightExplosionIntensity;
    projectile->LightExplosionRange = s.LightExplosionRange;
    projectile->foliageShake = AddFoliageShake(root, s);

    engine::GameObject* trail = Child(root, "Trail");
    projectile->TrailParticles =
        EffectTemplates::AddParticles(*trail, EffectTemplates::Trail(s.TrailColor), materials.Particle);
    auto* line = trail->AddComponent<engine::TrailRenderer>();
    line->Time = 0.35f;
    line->StartWidth = s.Radius * 1.5f;
    line->StartColor = s.TrailColor;
    // Same colour with zero alpha, so the line fades out along its length without changing hue.
    line->EndColor = {s.TrailColor.r, s.TrailColor.g, s.TrailColor.b, 0.f};
    line->Material = materials.Glow;
    AddSound(*trail, s.FlightSound);

    engine::GameObject* explosion = Child(root, "Explosion");
    EffectSettings burst =
        parts.BigExplosion ? EffectTemplates::BlastFire() : EffectTemplates::ImpactSparks(s.Color);
    // The burst belongs to the impact; left to play on awake it would go off as soon as the object
    // is created.
    burst.PlayOnAwake = false;
    // Larger projectiles throw more sparks: a radius of 0.25 gives 20 + 40 * 0.25 = 30. The
    // fireball's blast keeps its own count.
    if (!parts.BigExplosion) burst.Burst = static_cast<int>(20.f + 40.f * s.Radius);
    projectile->ExplosionParticles = EffectTemplates::AddParticles(*explosion, burst, materials.Particle);
    AddSound(*explosion, s.ExplosionSound);

    engine::GameObject* lightObject = Child(root, "Light");
    auto* light = lightObject->AddComponent<engine::Light>();
    light->Type = engine::LightTypeEnum::Point;
    light->Color = s.Color;
    // The light starts with the same flight values the script was given above, so both must keep
    // coming from the same row.
    light->Intensity = s.LightIntensity;
    light->Range = s.LightRange;
    projectile->Light = light;
    // Only the fireball and the bolt ask for dust; for the others TerrainHitParticles is not
    // assigned here.
    if (s.TerrainDust) {
        engine::GameObject* dust = Child(root, "TerrainHit");
        EffectSettings puff = EffectTemplates::ImpactSparks(palette::DIRT_PATH);
        puff.Name = "TerrainDust";
        puff.PlayOnAwake = false;
        puff.Gravity = 0.8f;
        puff.Speed = 3.f;
        puff.Size = 0.4f;
        projectile->TerrainHitParticles = EffectTemplates::AddParticles(*dust, puff, materials.Particle);
    }
    // SpeedLimit is read only here, so changing it in the row of a projectile that does not home
    // has no effect.
    if (parts.Homing) root.AddComponent<HomingProjectileScript>()->SpeedLimit = s.SpeedLimit;
}

// The function keeps copies of the parts and of the materials pointer, so the template stays
// usable after the ProjectileTemplates that made it is gone.
engine::Template PhysicalTemplate(ProjectileParts parts, std::shared_ptr<const ContentMaterials> materials) {
    std::string name = parts.Name.empty() ? std::string(parts.Settings.Name) : parts.Name;
    return engine::Template(
        name, [parts, materials](engine::GameObject& root) { BuildProjectile(root, parts, *materials); });
}

}  // namespace

ProjectileTemplates::ProjectileTemplates(std::shared_ptr<const ContentMaterials> materials)
    : materials(std::move(materials)) {}

// The result follows the order of MISSILE_SKINS, which is the enum's order, so a skin's value is
// also its template's index.
std::vector<engine::Template> ProjectileTemplates::MagicMissiles() const {
    std::vector<engine::Template> missiles;
    for (const MissileSkinLook& look : projectile_settings::MISSILE_SKINS) {
        ProjectileParts parts;
        parts.Settings = projectile_settings::MAGIC_MISSILE;
        // Replaces the row's white, so the light and the impact sparks take the skin's core colour
        // and the trail its trail colour.
        parts.Settings.Color = look.Core;
        parts.Settings.TrailColor = look.Trail;
        // Gives each skin a distinct template name, such as MagicMissile_Dazzle.
        parts.Name = std::string(parts.Settings.Name) + "_" + look.Name;
        parts.Look = MissileMesh(look, parts.Settings.Radius);
        parts.Homing = true;
        missiles.push_back(PhysicalTemplate(parts, materials));
    }
    return missiles;
}

engine::Template ProjectileTemplates::Fireball() const {
    ProjectileParts parts;
    parts.Settings = projectile_settings::FIREBALL;
    MeshBuilder b;
    // The outer ball has the collider's radius of 0.6; the inner one, in the trail colour, is
    // 0.42.
    b.Append(*Shapes::Icosphere(parts.Settings.Radius, 1, parts.Settings.Color, 0.15f, 7));
    b.Append(*Shapes::Icosphere(parts.Settings.Radius * 0.7f, 1, parts.Settings.TrailColor, 0.2f, 11));
    parts.Look = b.Build("Fireball");
    parts.BigExplosion = true;
    return PhysicalTemplate(parts, materials);
}

engine::Template ProjectileTemplates::MagicSpear() const {
    ProjectileParts parts;
    parts.Settings = projectile_settings::MAGIC_SPEAR;
    MeshBuilder b;
    // These sizes are fixed: changing the row's Radius alters the collider, trail width and spark
    // count but not the spear's look.
    b.Append(*Shapes::Crystal(0.22f, 2.2f, 6, parts.Settings.Color, 0.7f), At({0, 0, -1.5f}, {90, 0, 0}));
    parts.Look = b.Build("MagicSpear");
    return PhysicalTemplate(parts, materials);
}

engine::Template ProjectileTemplates::Bolt() const {
    ProjectileParts parts;
    parts.Settings = projectile_settings::BOLT;
    MeshBuilder b;
    // A jagged bolt falling point first.
    b.Append(*Shapes::Crystal(0.18f, 1.2f, 4, parts.Settings.Color, 0.5f), At({0.1f, 0.6f, 0}, {180, 0, 12}));
    b.Append(*Shapes::Crystal(0.14f, 1.0f, 4, parts.Settings.Color, 0.5f),
             At({-0.1f, 1.5f, 0}, {180, 0, -15}));
    parts.Look = b.Build("Bolt");
    return PhysicalTemplate(parts, materials);
}

engine::Template ProjectileTemplates::IceSpearhead() const {
    const ProjectileSettings& s = projectile_settings::ICE_SPEARHEAD;
    MeshBuilder b;
    // Five spikes in a row from x = -0.7 to 0.7, leaning from 30 to -30 degrees. The remainders
    // vary them: lengths run 1.2, 1.45, 1.7, 1.2, 1.45, and every second spike sits 0.4 off along
    // Z.
    for (int i = 0; i < 5; ++i)
        b.Append(*Shapes::Crystal(0.25f, 1.2f + 0.25f * static_cast<float>(i % 3), 5, palette::ICE),
                 At({0.35f * static_cast<float>(i - 2), 0, -0.4f * static_cast<float>(i % 2)},
                    {-15.f * static_cast<float>(i - 2), 0, 0}));
    MeshPtr spikes = b.Build("IceSpearhead");
    // A lambda cannot capture a member by itself; this local copy shares ownership of the
    // materials instead of tying the template to this object. The settings reference needs no
    // capture because it names a constant with static storage.
    auto materials = this->materials;
    // The spearhead itself races high above the field; what the player sees is
    // its ground effect, the ice spikes and frost gliding from strike to strike.
    return engine::Template(s.Name, [spikes, materials](engine::GameObject& root) {
        root.SetLayer(engine::Layers::Projectile);
        AddSound(root, s.LaunchSound);
        auto* spearhead = root.AddComponent<GroundTraceProjectile>();
        spearhead->UpdateDistance = s.UpdateDistance;
        spearhead->CameraQuake = s.CameraQuake;
        spearhead->foliageShake = AddFoliageShake(root, s);

        engine::GameObject* effect = Child(root, "Effect");
        EffectSettings frost = EffectTemplates::Trail(s.TrailColor);
        frost.Name = "IceSpearheadFrost";
        frost.Rate = 60.f;
        frost.Lifetime = 0.8f;
        frost.Speed = 1.5f;
        frost.Size = 0.5f;
        frost.Radius = s.Radius;
        frost.Gravity = -0.05f;
        spearhead->Effect = EffectTemplates::AddParticles(*effect, frost, materials->Particle);
        auto* look = effect->AddComponent<engine::MeshRenderer>();
        // The spikes hang on the effect child rather than the root, so they move with the frost
        // along the ground.
        look->Mesh = spikes;
        look->SetSharedMaterial(materials->Glow);
    });
}

void ProjectileTemplates::ConfigureLayerCollisions(engine::PhysicsWorld& physics) {
    for (int layer = 0; layer < engine::Layers::Count; ++layer) {
        // Projectiles collide with these three layers and nothing else, not even each other. A new
        // layer is ignored until it is added here.
        bool solid = layer == engine::Layers::Terrain || layer == engine::Layers::Building ||
                     layer == engine::Layers::Creature;
        // The last argument means ignore, hence the negation. The setting belongs to the physics
        // world, so it affects everything on the Projectile layer.
        physics.IgnoreLayerCollision(engine::Layers::Projectile, layer, !solid);
    }
}

}  // namespace velmora
