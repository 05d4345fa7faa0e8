// The spell projectile templates as the pool, the spells and the physics expect them.
#include "content/templates/ProjectileTemplates.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/ObjectPool.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Layers.h"
#include "spells/GroundTraceProjectile.h"
#include "spells/HomingProjectileScript.h"
#include "spells/ProjectileScript.h"
#include "tests/content/ContentWorld.h"

namespace velmora::testing {
namespace {

// Builds the spell projectile templates through the container, checks the parts their behaviours
// refer to, and sends the results through the object pool. Under accepts a part only if it is set
// and sits in the built object's own hierarchy, so a reference leading outside that copy fails.
// ExpectPoolAccepts then runs Add, Fetch and Deactivate in that order, and the checks placed after
// it read the state this cycle leaves behind. The last test looks instead at which layers
// projectiles may hit.
bool Under(const engine::Component* part, const engine::GameObject& root) {
    return part && part->GetTransform().IsChildOf(root.GetTransform());
}

// Into the pool and out again: the pool switches it off, recycles it and hands it back.
template <class T>
void ExpectPoolAccepts(ObjectPool& pool, PoolTypeEnum kind, T* behaviour, const std::string& name) {
    // Fetch has to return this very object, so no other available object of the same kind may be
    // in the pool when this runs.
    pool.Add(kind, behaviour);
    EXPECT_FALSE(behaviour->GetGameObject().ActiveSelf()) << name;
    EXPECT_TRUE(behaviour->IsAvailable()) << name;
    EXPECT_EQ(pool.Fetch(kind, {}), behaviour) << name;
    EXPECT_TRUE(behaviour->GetGameObject().ActiveSelf()) << name;
    behaviour->Deactivate();
}

TEST(ProjectileTemplates, EveryPhysicalProjectileCarriesItsBehaviourAndItsParts) {
    ContentWorld content(nullptr);
    const ProjectileTemplates& templates = content.assets->Projectiles;
    ObjectPool& pool = content.Services().Resolve<ObjectPool>();
    std::vector<engine::Template> all = templates.MagicMissiles();
    // Taken before the other spells are appended, so it marks the boundary: with 14 missiles,
    // indexes 0 to 13 are missiles and 14 to 16 are the fireball, the spear and the bolt.
    size_t missiles = all.size();
    for (const engine::Template& t : {templates.Fireball(), templates.MagicSpear(), templates.Bolt()})
        all.push_back(t);

    for (size_t i = 0; i < all.size(); ++i) {
        const std::string& name = all[i].Name();
        engine::GameObject* root = content.Services().Instantiate(all[i], nullptr);
        ASSERT_NE(root, nullptr) << name;
        auto* projectile = root->GetComponent<ProjectileScript>();
        ASSERT_NE(projectile, nullptr) << name;
        EXPECT_EQ(root->Layer(), engine::Layers::Projectile) << name;
        // An assertion, unlike the collider check, because the body is used again after the pool
        // cycle.
        ASSERT_NE(root->GetComponent<engine::Rigidbody>(), nullptr) << name;
        EXPECT_NE(root->GetComponent<engine::Collider>(), nullptr) << name;
        EXPECT_TRUE(Under(projectile->TrailParticles.Get(), *root)) << name;
        EXPECT_TRUE(Under(projectile->ExplosionParticles.Get(), *root)) << name;
        EXPECT_TRUE(Under(projectile->Light.Get(), *root)) << name;
        EXPECT_GT(projectile->MaxLifeTime, 0.f) << name;
        EXPECT_NE(projectile->ExplosionParticles->GetGameObject().GetComponent<engine::AudioSource>(),
                  nullptr)
            << name << " has no impact sound";

        auto* homing = root->GetComponent<HomingProjectileScript>();
        // Homing, launch sound and flight sound are demanded of the missiles; for the other three
        // spells a homing script is an error.
        if (i < missiles) {
            ASSERT_NE(homing, nullptr) << name;
            EXPECT_GT(homing->SpeedLimit, 0.f) << name;
            EXPECT_NE(root->GetComponent<engine::AudioSource>(), nullptr) << name << " has no launch sound";
            EXPECT_NE(projectile->TrailParticles->GetGameObject().GetComponent<engine::AudioSource>(),
                      nullptr)
                << name << " has no flight sound";
        } else {
            EXPECT_EQ(homing, nullptr) << name;
        }
        // The fireball, the spear and the bolt all go in under the fireball kind here, as the
        // check concerns the pool cycle and not the kind itself.
        ExpectPoolAccepts(
            pool, i < missiles ? PoolTypeEnum::Projectile_MagicMissile : PoolTypeEnum::Projectile_Fireball,
            projectile, name);
        // Read after the pool cycle, so gravity must be on in a projectile that has been recycled,
        // not just in a new one.
        EXPECT_TRUE(root->GetComponent<engine::Rigidbody>()->UseGravity()) << name;
        // Removed before the next template enters under the same kind, since Fetch could otherwise
        // find this one available.
        content.world.DestroyImmediate(root);
    }
}

TEST(ProjectileTemplates, TheIceSpearheadRacesWithoutABodyAndShowsItsGroundEffect) {
    ContentWorld content(nullptr);
    engine::GameObject* root =
        content.Services().Instantiate(content.assets->Projectiles.IceSpearhead(), nullptr);
    ASSERT_NE(root, nullptr);
    auto* spearhead = root->GetComponent<GroundTraceProjectile>();
    ASSERT_NE(spearhead, nullptr);
    EXPECT_EQ(root->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(root->GetComponent<engine::Collider>(), nullptr);
    // An assertion, because the lines below reach through Effect.
    ASSERT_TRUE(spearhead->Effect);
    EXPECT_EQ(spearhead->Effect->GetGameObject().Name(), "Effect");
    EXPECT_EQ(spearhead->Effect->GetTransform().Parent(), &root->GetTransform());
    EXPECT_GT(spearhead->UpdateDistance, 0.f);
    EXPECT_GT(spearhead->CameraQuake, 0.f);
    EXPECT_NE(root->GetComponent<engine::AudioSource>(), nullptr);
    ExpectPoolAccepts(content.Services().Resolve<ObjectPool>(), PoolTypeEnum::Projectile_IceSpearhead,
                      spearhead, "IceSpearhead");
    // Checked after the pool cycle, so the effect must be back down at -100 below its parent once
    // the spearhead has been deactivated.
    EXPECT_NEAR(spearhead->Effect->GetTransform().LocalPosition().y, -100.f,
                1e-4f);  // hidden until the ground check
}

TEST(ProjectileTemplates, ProjectilesStrikeTerrainBuildingsAndCreaturesOnly) {
    ContentWorld content(nullptr);
    // A bolt is built before the layer rules are read, so they are seen with a projectile present
    // in the world.
    content.Services().Instantiate(content.assets->Projectiles.Bolt(), nullptr);
    engine::PhysicsWorld& physics = content.world.GetPhysics();
    using engine::Layers::Projectile;
    // False means that the pair is not ignored, so projectiles do collide with these three layers.
    for (int layer : {engine::Layers::Terrain, engine::Layers::Building, engine::Layers::Creature})
        EXPECT_FALSE(physics.GetIgnoreLayerCollision(Projectile, layer))
            << engine::Layers::LayerToName(layer);
    // Projectile is in its own list: projectiles pass through one another.
    for (int layer : {engine::Layers::Projectile, engine::Layers::Default, engine::Layers::Coin,
                      engine::Layers::Foliage, engine::Layers::OverUI})
        EXPECT_TRUE(physics.GetIgnoreLayerCollision(Projectile, layer)) << engine::Layers::LayerToName(layer);
    // A pair without projectiles, to show that the ignoring has not spread to ordinary collisions.
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(engine::Layers::Default, engine::Layers::Terrain));
}

}  // namespace
}  // namespace velmora::testing
