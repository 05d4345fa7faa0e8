/*
 * Fills a world with one environment, described by an EnvironmentSettings that Day sets up and
 * Night derives from Day. Build makes the height field first, because the terrain, foliage,
 * decorations, tower and lanterns all take their ground from it. Placement is either computed from
 * the layout or drawn from a generator seeded by the settings, so the same settings give the same
 * scene. The sky colour goes to the main camera at the end, and is skipped if there is none.
 */
#include "content/scenes/EnvironmentSceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/ContentMaterials.h"
#include "content/meshes/HeightField.h"
#include "content/meshes/MeshBuilder.h"
#include "content/meshes/Palette.h"
#include "content/meshes/Shapes.h"
#include "content/scenes/WorldLayout.h"
#include "content/templates/EffectTemplates.h"
#include "core/GameScenes.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/util/Random.h"
#include "scenery/FoliageField.h"

namespace velmora {

namespace {

using MeshPtr = std::shared_ptr<const engine::Mesh>;

// Mesh and material are shared pointers, so one mesh built once can be given to any number of
// objects.
engine::MeshRenderer* AddRenderer(engine::GameObject& object, MeshPtr mesh,
                                  std::shared_ptr<engine::Material> material) {
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->Mesh = std::move(mesh);
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

engine::GameObject* BuildTerrain(engine::World& world, const HeightField& field, const EnvironmentSettings& s,
                                 const ContentMaterials& materials) {
    engine::GameObject* terrain = world.CreateGameObject("Terrain");
    terrain->SetLayer(engine::Layers::Terrain);
    // The mesh and the collider count from the first sample, so the object has to stand there.
    // Origin is a ground point: its y is the world's z.
    terrain->GetTransform().SetLocalPosition({field.Origin().x, 0.f, field.Origin().y});
    auto colorAt = [&s](glm::vec3 p) {
        // The road is tested first, so it keeps its colour even where it climbs above the rock
        // height.
        float road = WorldLayout::DistanceToRoad({p.x, p.z});
        if (road < WorldLayout::ROAD_HALF_WIDTH) return s.Path;
        // High ground is rock, its shade running from 0.8 to just under 1.0 with position: where x
        // + z is 13 the remainder is 3 and the shade 0.92.
        if (p.y > 5.f)
            return palette::Shade(palette::ROCK, 0.8f + 0.04f * std::fmod(std::abs(p.x + p.z), 5.f));
        // A checker of two greens, broken up by position, keeps the facets readable.
        float mix = 0.5f + 0.5f * std::sin(p.x * 0.37f + p.z * 0.23f);
        // Only the side of 0.5 counts, so the greens meet at hard edges and do not blend: at x =
        // 2, z = 0 the mix is about 0.84, which gives Grass.
        return mix > 0.5f ? s.Grass : s.GrassDark;
    };
    AddRenderer(*terrain, Shapes::Terrain(field, colorAt), materials.Lit);
    auto* collider = terrain->AddComponent<engine::TerrainCollider>();
    // Columns come before rows here, the reverse of HeightField's constructor; swapping them would
    // misread a grid that is not square.
    collider->SetHeights(field.Columns(), field.Rows(), field.CellSize(), field.Heights());
    return terrain;
}

// Where foliage may stand: off the roads, off the plateau, away from the tower, on the grid.
bool FreeGround(glm::vec2 p) {
    // Only the middle of a plant is tested, so the margins added to each distance leave room for
    // its width. Staying on the grid is up to the caller's ranges.
    if (WorldLayout::DistanceToRoad(p) < WorldLayout::ROAD_HALF_WIDTH + 2.5f) return false;
    if (glm::length(p) < WorldLayout::PLATEAU_RADIUS + 4.f) return false;
    if (glm::length(p - WorldLayout::TOWER_POSITION) < 9.f) return false;
    return true;
}

void BuildFoliage(engine::World& world, const HeightField& field, const EnvironmentSettings& s,
                  const ContentMaterials& materials) {
    engine::GameObject* foliage = world.CreateGameObject(FoliageField::OBJECT_NAME);
    foliage->SetLayer(engine::Layers::Foliage);
    auto* plants = foliage->AddComponent<FoliageField>();
    // All foliage draws from this one sequence, so changing a count or adding a draw moves
    // everything placed after it.
    engine::Random random(s.Seed);
    // Kept 4 units inside the terrain's edges.
    glm::vec2 min = field.Origin() + glm::vec2(4.f), max = field.Origin() + field.Size() - glm::vec2(4.f);
    // Trees and bushes bend in the wind and shake at a blow; rocks stand still.
    auto place = [&](const std::string& name, MeshPtr mesh, float minScale, float maxScale, bool sways) {
        // After 40 spots that are not free the item is left out without a word, so the counts in
        // the settings are upper limits.
        for (int attempt = 0; attempt < 40; ++attempt) {
            // Braces fix the order of the two draws, x before z; as function arguments their order
            // would be unspecified, and the same seed could give another layout on another
            // compiler.
            glm::vec2 p{random.Range(min.x, max.x), random.Range(min.y, max.y)};
            if (!FreeGround(p)) continue;
            engine::GameObject* item = world.CreateGameObject(name, &foliage->GetTransform());
            item->SetLayer(engine::Layers::Foliage);
            // Sunk by 0.1 so that no gap shows under the base on sloping ground.
            item->GetTransform().SetLocalPosition(WorldLayout::OnGround(field, p) -
                                                  glm::vec3(0.f, 0.1f, 0.f));
            item->GetTransform().SetLocalEulerAngles({0.f, random.Range(0.f, 360.f), 0.f});
            item->GetTransform().SetLocalScale(glm::vec3(random.Range(minScale, maxScale)));
            AddRenderer(*item, mesh, sways ? materials.Foliage : materials.Lit);
            // Only swaying plants are listed; rocks are children of the same object but stay out
            // of Plants.
            if (sways) plants->Plants.emplace_back(item);
            return;
        }
    };

    // The cones start at 1.0, 2.1 and 3.2 with radii 1.6, 1.2 and 0.8. Each is 1.8 high, so
    // neighbours overlap by 0.7, and the 1.2 trunk reaches into the lowest.
    MeshBuilder pine;
    pine.Append(*Shapes::Cylinder(0.25f, 1.2f, 5, palette::BARK));
    for (int i = 0; i < 3; ++i)
        pine.Append(*Shapes::Cone(1.6f - 0.4f * static_cast<float>(i), 1.8f, 6,
                                  palette::Shade(s.Leaves, 1.f - 0.1f * static_cast<float>(i))),
                    glm::translate(glm::mat4(1.f), {0.f, 1.f + 1.1f * static_cast<float>(i), 0.f}));
    MeshPtr pineMesh = pine.Build("Pine");
    MeshBuilder round;
    // The trunk ends at 1.6, inside the crown, whose underside lies near 2.6 - 1.4 = 1.2 before
    // roughness.
    round.Append(*Shapes::Cylinder(0.22f, 1.6f, 5, palette::BARK));
    round.Append(*Shapes::Icosphere(1.4f, 1, s.Leaves, 0.12f, 3),
                 glm::translate(glm::mat4(1.f), {0.f, 2.6f, 0.f}));
    MeshPtr roundMesh = round.Build("Tree");
    // Bush and rock are centred on their origin, so about half of each sits below the ground.
    MeshPtr bushMesh = Shapes::Icosphere(0.8f, 1, palette::Shade(s.Leaves, 1.15f), 0.2f, 5);
    MeshPtr rockMesh = Shapes::Icosphere(0.9f, 0, palette::ROCK, 0.3f, 9);

    // Even numbers are round trees and odd ones pines: 75 trees make 38 tries at the first and 37
    // at the second.
    for (int i = 0; i < s.Trees; ++i)
        place(i % 2 ? "Pine" : "Tree", i % 2 ? pineMesh : roundMesh, 0.8f, 1.5f, true);
    for (int i = 0; i < s.Bushes; ++i)
        place("Bush", bushMesh, 0.6f, 1.3f, true);
    for (int i = 0; i < s.Rocks; ++i)
        place("Rock", rockMesh, 0.5f, 1.8f, false);
}

// A cloth hanging from a pole along +x, its top edge at y = 0, cut into strips
// so that the wave bends it; both faces, for it turns in the wind.
MeshPtr BannerCloth(glm::vec4 cloth, glm::vec4 trim) {
    constexpr int STRIPS = 8;
    constexpr float HEIGHT = 1.1f, TRIM = 0.18f;
    // The length comes from ContentMaterials, beside the banner material, so cloth and material
    // work from the same figure.
    const float length = ContentMaterials::BANNER_LENGTH;
    MeshBuilder b;
    for (int i = 0; i < STRIPS; ++i) {
        // A strip ends at exactly the value the next one starts from, so no crack opens between
        // them.
        float x0 = length * static_cast<float>(i) / STRIPS, x1 = length * static_cast<float>(i + 1) / STRIPS;
        // Two bands per strip: the trim from 0 down to -0.18, then the cloth down to -1.1.
        for (auto [top, bottom, color] : {std::tuple{0.f, -TRIM, trim}, std::tuple{-TRIM, -HEIGHT, cloth}}) {
            glm::vec3 a{x0, top, 0.f}, c{x1, top, 0.f}, d{x1, bottom, 0.f}, e{x0, bottom, 0.f};
            // This order of corners faces -z and the reversed one below faces +z.
            b.AddQuad(a, c, d, e, color);
            b.AddQuad(a, e, d, c, color);
        }
    }
    return b.Build("BannerCloth");
}

// Whether a decoration may stand at `p`: clear of the roads and of the tower.
bool ClearOfTheRoads(glm::vec2 p, float margin) {
    // Unlike FreeGround this lets the plateau through, as the banners stand on it.
    return WorldLayout::DistanceToRoad(p) > WorldLayout::ROAD_HALF_WIDTH + margin &&
           glm::length(p - WorldLayout::TOWER_POSITION) > 9.f;
}

// Banners on the plateau's rim beside the crystal, and rune stones around it
// that float, turn and glow. Nothing here collides: it is only seen.
void BuildDecorations(engine::World& world, const HeightField& field, const EnvironmentSettings& s,
                      const ContentMaterials& materials) {
    engine::GameObject* decorations = world.CreateGameObject("Decorations");
    MeshPtr poleMesh = Shapes::Cylinder(0.08f, 4.f, 5, palette::WOOD);
    MeshPtr clothMesh = BannerCloth(s.Tower.RoofColor, palette::GOLD);
    int banners = 0;
    for (glm::vec2 p :
         {glm::vec2(-7.5f, -1.5f), glm::vec2(7.5f, -1.5f), glm::vec2(-6.f, 5.5f), glm::vec2(6.f, 5.5f)}) {
        // A spot too near a road or the tower is skipped, and the number in the name counts only
        // the poles that were placed.
        if (!ClearOfTheRoads(p, 0.8f)) continue;
        engine::GameObject* pole =
            world.CreateGameObject("BannerPole" + std::to_string(banners++), &decorations->GetTransform());
        pole->GetTransform().SetLocalPosition(WorldLayout::OnGround(field, p) - glm::vec3(0.f, 0.1f, 0.f));
        AddRenderer(*pole, poleMesh, materials.Lit);
        engine::GameObject* cloth = world.CreateGameObject("Banner", &pole->GetTransform());
        // Flying away from the crystal on either side.
        cloth->GetTransform().SetLocalPosition({0.f, 3.9f, 0.f});
        // The cloth is modelled along +x, so a pole at negative x needs half a turn to send it
        // towards -x.
        cloth->GetTransform().SetLocalEulerAngles({0.f, p.x < 0.f ? 180.f : 0.f, 0.f});
        AddRenderer(*cloth, clothMesh, materials.Banner);
    }

    MeshPtr baseMesh = Shapes::Cylinder(0.55f, 0.35f, 6, palette::STONE);
    MeshPtr runeMesh = Shapes::Crystal(0.3f, 1.f, 5, palette::ARCANE, 0.4f);
    int runes = 0;
    // Ten candidates stand 36 degrees apart and the first five free ones are taken; fewer stones
    // appear if the roads and the tower block more than five.
    for (int i = 0; i < 10 && runes < 5; ++i) {
        // Sine goes to x and cosine to z, so angles count from +z. The 0.3 offset puts the first
        // candidate at about (3.7, 11.9).
        const float angle = 6.28318530718f * static_cast<float>(i) / 10.f + 0.3f;
        glm::vec2 p = 12.5f * glm::vec2(std::sin(angle), std::cos(angle));
        if (!ClearOfTheRoads(p, 1.5f)) continue;
        engine::GameObject* stone =
            world.CreateGameObject("RuneStone" + std::to_string(runes++), &decorations->GetTransform());
        stone->GetTransform().SetLocalPosition(WorldLayout::OnGround(field, p) - glm::vec3(0.f, 0.1f, 0.f));
        AddRenderer(*stone, baseMesh, materials.Lit);
        engine::GameObject* rune = world.CreateGameObject("Rune", &stone->GetTransform());
        // Well above the base, which is 0.35 high, so the rune hangs free over it.
        rune->GetTransform().SetLocalPosition({0.f, 1.2f, 0.f});
        AddRenderer(*rune, runeMesh, materials.Rune);
    }
}

void BuildLights(engine::World& world, const HeightField& field, const EnvironmentSettings& s,
                 const ContentMaterials& materials) {
    engine::GameObject* sun = world.CreateGameObject("Sun");
    // The angle is the same in every environment; only colour and strength come from the settings.
    sun->GetTransform().SetLocalEulerAngles({50.f, -30.f, 0.f});
    auto* light = sun->AddComponent<engine::Light>();
    light->Type = engine::LightTypeEnum::Directional;
    light->Color = s.SunColor;
    light->Intensity = s.SunIntensity;
    light->CastShadows = true;

    if (s.Lanterns) {
        engine::GameObject* lanterns = world.CreateGameObject("Lanterns");
        MeshBuilder post;
        post.Append(*Shapes::Cylinder(0.1f, 2.4f, 5, palette::WOOD));
        post.Append(*Shapes::Box({0.4f, 0.45f, 0.4f}, palette::LIGHTNING),
                    glm::translate(glm::mat4(1.f), {0.f, 2.6f, 0.f}));
        MeshPtr postMesh = post.Build("Lantern");
        // Counted across all paths, so that no two lanterns share a name.
        int index = 0;
        for (const SpawnPathPlan& path : WorldLayout::OrdinaryPaths())
            for (size_t i = 1; i + 1 < path.Waypoints.size(); i += 2) {
                // The loop starts at the second waypoint, takes every other one and needs a
                // following point for the direction: a path of six gets lanterns at 1 and 3, but
                // not at 5.
                glm::vec2 a = path.Waypoints[i], b = path.Waypoints[i + 1];
                // The road's direction turned by a quarter: a stretch heading along +z gives a
                // side of +x. Two equal waypoints in a row would have no direction to normalise,
                // so neighbours must differ.
                glm::vec2 side =
                    glm::normalize(glm::vec2(b.y - a.y, a.x - b.x)) * (WorldLayout::ROAD_HALF_WIDTH + 0.8f);
                glm::vec2 p = a + side;
                engine::GameObject* lantern =
                    world.CreateGameObject("Lantern" + std::to_string(index++), &lanterns->GetTransform());
                lantern->GetTransform().SetLocalPosition(WorldLayout::OnGround(field, p));
                AddRenderer(*lantern, postMesh, materials.Lit);
                engine::GameObject* flame = world.CreateGameObject("Flame", &lantern->GetTransform());
                // In the middle of the lamp box, which is centred at 2.6 on the post.
                flame->GetTransform().SetLocalPosition({0.f, 2.6f, 0.f});
                auto* glow = flame->AddComponent<engine::Light>();
                glow->Color = {1.f, 0.75f, 0.4f, 1.f};
                glow->Intensity = 2.f;
                glow->Range = 9.f;
            }
    }
    if (s.Fireflies) {
        engine::GameObject* flies = world.CreateGameObject("Fireflies");
        flies->GetTransform().SetLocalPosition({0.f, 3.f, 30.f});
        EffectTemplates::AddParticles(*flies, EffectTemplates::Fireflies(), materials.Particle);
    }
}

}  // namespace

// Fields not set here keep the defaults of the struct.
EnvironmentSettings EnvironmentSettings::Day() {
    EnvironmentSettings s;
    s.Name = GameScenes::DAY_SCENE;
    s.Grass = palette::GRASS;
    s.GrassDark = palette::GRASS_DARK;
    s.Path = palette::DIRT_PATH;
    s.Leaves = palette::LEAVES;
    s.SunColor = {1.f, 0.95f, 0.85f, 1.f};
    s.SunIntensity = 1.1f;
    s.Seed = 11;
    s.Crystal.Color = palette::CRYSTAL;
    s.Crystal.DeepColor = palette::CRYSTAL_DEEP;
    s.Tower.StoneColor = palette::STONE;
    s.Tower.RoofColor = palette::CLOTH_RED;
    return s;
}

EnvironmentSettings EnvironmentSettings::Night() {
    // Starting from Day means that whatever is not replaced below, such as the crystal's two
    // colours, follows any change made there.
    EnvironmentSettings s = Day();
    s.Name = GameScenes::NIGHT_SCENE;
    s.Grass = palette::NIGHT_GRASS;
    s.GrassDark = palette::NIGHT_GRASS_DARK;
    s.Path = palette::NIGHT_PATH;
    s.Leaves = palette::Shade(palette::LEAVES, 0.6f);
    s.SunColor = {0.55f, 0.65f, 1.f, 1.f};
    s.SunIntensity = 0.35f;
    s.Sky = {0.03f, 0.05f, 0.13f, 1.f};
    s.Hilliness = 1.3f;
    s.Trees = 75;
    s.Lanterns = true;
    s.Fireflies = true;
    s.Seed = 23;
    // At night the crystal lights its clearing.
    s.Crystal.GlowIntensity = 5.f;
    // Stronger and wider than the crystal's defaults of 2.5 and 10, to stand against the dim sun.
    s.Crystal.GlowRange = 14.f;
    s.Tower.StoneColor = palette::STONE_DARK;
    s.Tower.RoofColor = palette::CLOTH_BLUE;
    return s;
}

void EnvironmentSceneBuilder::Build(engine::World& world, engine::Scene&, const EnvironmentSettings& settings,
                                    const ContentMaterials& materials, const EnemyTemplates& effects) {
    // The field is a local and ends with this function, so whatever needs heights later must keep
    // its own.
    HeightField field = WorldLayout::BuildTerrain(settings.Hilliness);
    BuildTerrain(world, field, settings, materials);
    BuildFoliage(world, field, settings, materials);
    BuildDecorations(world, field, settings, materials);
    CrystalBuilder::Build(world, settings.Crystal, materials);
    TowerBuilder::Build(world, field, settings.Tower, materials, effects);
    BuildLights(world, field, settings, materials);
    // The sky is the main camera's clear colour; the gameplay scene that holds
    // the camera is always in before its environment.
    if (engine::GameObject* camera = world.Find("Main Camera"))
        if (auto* view = camera->GetComponent<engine::Camera>()) view->BackgroundColor = settings.Sky;
}

}  // namespace velmora
