#include "content/templates/ProjectileTemplates.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/ContentMaterials.h"
#include "content/meshes/MeshBuilder.h"
#include "content/meshes/Shapes.h"
#include "content/templates/EffectTemplates.h"
#include "content/templates/PooledWarmUpPlaceholder.h"
#include "content/templates/ProjectileSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"

namespace velmora {

namespace {

using MeshPtr = std::shared_ptr<const engine::Mesh>;

glm::mat4 At(glm::vec3 position, glm::vec3 degrees = glm::vec3(0.f)) {
    glm::mat4 m = glm::translate(glm::mat4(1.f), position);
    m = glm::rotate(m, glm::radians(degrees.y), {0, 1, 0});
    m = glm::rotate(m, glm::radians(degrees.x), {1, 0, 0});
    m = glm::rotate(m, glm::radians(degrees.z), {0, 0, 1});
    return m;
}

MeshPtr MissileMesh(const MissileSkinLook& look, float radius) {
    MeshBuilder b;
    switch (look.Shape) {
        case MissileShapeEnum::Orb:
            b.Append(*Shapes::Icosphere(radius, 1, look.Core));
            break;
        case MissileShapeEnum::Star:
            b.Append(*Shapes::Icosphere(radius * 0.7f, 0, look.Core));
            for (glm::vec3 axis : {glm::vec3(90, 0, 0), glm::vec3(-90, 0, 0), glm::vec3(0, 0, 90),
                                   glm::vec3(0, 0, -90), glm::vec3(0, 0, 0), glm::vec3(180, 0, 0)})
                b.Append(*Shapes::Cone(radius * 0.35f, radius * 1.4f, 4, look.Trail), At({0, 0, 0}, axis));
            break;
        case MissileShapeEnum::Shard:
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

struct ProjectileParts {
    MeshPtr Look;
    ProjectileSettings Settings;
    bool Trail = true;
    bool Explosion = true;
    bool Light = true;
    int Layer = engine::Layers::Projectile;
};

// The shared body of every pooled projectile; the behaviour component comes last.
void BuildProjectile(engine::GameObject& root, const ProjectileParts& parts,
                     const ContentMaterials& materials) {
    const ProjectileSettings& s = parts.Settings;
    engine::World& world = root.GetWorld();
    root.SetLayer(parts.Layer);

    auto* renderer = root.AddComponent<engine::MeshRenderer>();
    renderer->Mesh = parts.Look;
    renderer->SetSharedMaterial(materials.Glow);
    auto* collider = root.AddComponent<engine::SphereCollider>();
    collider->SetRadius(s.Radius);
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetMass(s.Mass);
    body->SetUseGravity(s.UseGravity);

    if (parts.Trail) {
        engine::GameObject* trail = world.CreateGameObject("Trail", &root.GetTransform());
        trail->SetLayer(parts.Layer);
        EffectTemplates::AddParticles(*trail, EffectTemplates::Trail(s.TrailColor), materials.Particle);
        auto* line = trail->AddComponent<engine::TrailRenderer>();
        line->Time = 0.35f;
        line->StartWidth = s.Radius * 1.5f;
        line->StartColor = s.TrailColor;
        line->EndColor = {s.TrailColor.r, s.TrailColor.g, s.TrailColor.b, 0.f};
        line->Material = materials.Glow;
    }
    if (parts.Explosion) {
        engine::GameObject* explosion = world.CreateGameObject("Explosion", &root.GetTransform());
        explosion->SetLayer(engine::Layers::Projectile);
        EffectSettings burst = EffectTemplates::ImpactSparks(s.Color);
        burst.PlayOnAwake = false;
        burst.Burst = static_cast<int>(20.f + 40.f * s.Radius);
        EffectTemplates::AddParticles(*explosion, burst, materials.Particle);
    }
    if (parts.Light) {
        engine::GameObject* lightObject = world.CreateGameObject("Light", &root.GetTransform());
        auto* light = lightObject->AddComponent<engine::Light>();
        light->Type = engine::LightTypeEnum::Point;
        light->Color = s.Color;
        light->Intensity = s.LightIntensity;
        light->Range = s.LightRange;
    }
}

engine::Template PooledTemplate(ProjectileParts parts, std::shared_ptr<const ContentMaterials> materials) {
    std::string name = parts.Settings.Name;
    return engine::Template(name, [parts, materials](engine::GameObject& root) {
        BuildProjectile(root, parts, *materials);
        root.AddComponent<PooledWarmUpPlaceholder>();
    });
}

}  // namespace

ProjectileTemplates::ProjectileTemplates(std::shared_ptr<const ContentMaterials> materials)
    : materials(std::move(materials)) {}

std::vector<engine::Template> ProjectileTemplates::MagicMissiles() const {
    std::vector<engine::Template> missiles;
    for (const MissileSkinLook& look : projectile_settings::MISSILE_SKINS) {
        ProjectileParts parts;
        parts.Settings = projectile_settings::MagicMissile(look);
        parts.Look = MissileMesh(look, parts.Settings.Radius);
        missiles.push_back(PooledTemplate(parts, materials));
    }
    return missiles;
}

engine::Template ProjectileTemplates::Fireball() const {
    ProjectileParts parts;
    parts.Settings = projectile_settings::Fireball();
    MeshBuilder b;
    b.Append(*Shapes::Icosphere(parts.Settings.Radius, 1, parts.Settings.Color, 0.15f, 7));
    b.Append(*Shapes::Icosphere(parts.Settings.Radius * 0.7f, 1, parts.Settings.TrailColor, 0.2f, 11));
    parts.Look = b.Build("Fireball");
    return PooledTemplate(parts, materials);
}

engine::Template ProjectileTemplates::MagicSpear() const {
    ProjectileParts parts;
    parts.Settings = projectile_settings::MagicSpear();
    MeshBuilder b;
    b.Append(*Shapes::Crystal(0.22f, 2.2f, 6, parts.Settings.Color, 0.7f), At({0, 0, -1.5f}, {90, 0, 0}));
    parts.Look = b.Build("MagicSpear");
    return PooledTemplate(parts, materials);
}

engine::Template ProjectileTemplates::Bolt() const {
    ProjectileParts parts;
    parts.Settings = projectile_settings::Bolt();
    MeshBuilder b;
    // A jagged bolt falling point first.
    b.Append(*Shapes::Crystal(0.18f, 1.2f, 4, parts.Settings.Color, 0.5f), At({0.1f, 0.6f, 0}, {180, 0, 12}));
    b.Append(*Shapes::Crystal(0.14f, 1.0f, 4, parts.Settings.Color, 0.5f),
             At({-0.1f, 1.5f, 0}, {180, 0, -15}));
    parts.Look = b.Build("Bolt");
    return PooledTemplate(parts, materials);
}

engine::Template ProjectileTemplates::IceSpearhead() const {
    ProjectileParts parts;
    parts.Settings = projectile_settings::IceSpearhead();
    MeshBuilder b;
    for (int i = 0; i < 5; ++i)
        b.Append(*Shapes::Crystal(0.25f, 1.2f + 0.25f * static_cast<float>(i % 3), 5, palette::ICE),
                 At({0.35f * static_cast<float>(i - 2), 0, -0.4f * static_cast<float>(i % 2)},
                    {-15.f * static_cast<float>(i - 2), 0, 0}));
    parts.Look = b.Build("IceSpearhead");
    parts.Light = false;
    return PooledTemplate(parts, materials);
}

}  // namespace velmora
