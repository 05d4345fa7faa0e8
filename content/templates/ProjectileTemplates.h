#pragma once
// The pooled spell templates: the 25 magic-missile skins, the fireball, the
// magic spear, the bolt and the ice spearhead. Values in ProjectileSettings.h.
//
// A physical spell projectile's hierarchy (layer "Projectile"):
//   <Name>       look (mesh renderer), sphere collider, rigid body, launch sound,
//                ProjectileScript (and a HomingProjectileScript on the missiles)
//     Trail      flight particles, a trail and the flight sound
//     Explosion  impact particles (play on impact) and the impact sound
//     Light      its light
//     TerrainHit dust where it strikes the ground (fireball and bolt)
// The ice spearhead: <Name> with its GroundTraceProjectile and travel sound,
// child "Effect" with the ground particles and the ice spikes' look.
#include <memory>
#include <vector>

#include "engine/scene/Template.h"

namespace engine {
class PhysicsWorld;
}

namespace velmora {

class ContentMaterials;

class ProjectileTemplates {
public:
    explicit ProjectileTemplates(std::shared_ptr<const ContentMaterials> materials);

    // One per MagicMissileSkinsEnum value, in its order.
    std::vector<engine::Template> MagicMissiles() const;
    engine::Template Fireball() const;
    engine::Template MagicSpear() const;
    engine::Template Bolt() const;
    engine::Template IceSpearhead() const;

    // Spell projectiles strike the terrain, buildings and creatures and pass
    // through everything else (each other, loot, foliage). Building a physical
    // projectile applies this to its world; it changes nothing the second time.
    static void ConfigureLayerCollisions(engine::PhysicsWorld& physics);

private:
    std::shared_ptr<const ContentMaterials> materials;
};

}  // namespace velmora
