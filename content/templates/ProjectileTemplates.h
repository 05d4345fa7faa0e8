#pragma once
// The pooled spell templates: the 25 magic-missile skins, the fireball, the
// magic spear, the bolt and the ice spearhead. Values in ProjectileSettings.h.
//
// A spell projectile's hierarchy (layer "Projectile"):
//   <Name>       look (mesh renderer), sphere collider, rigid body, behaviour
//     Trail      flight particles and a trail
//     Explosion  impact particles (play on impact)
//     Light      its light
#include <memory>
#include <vector>

#include "engine/scene/Template.h"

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

private:
    std::shared_ptr<const ContentMaterials> materials;
};

}  // namespace velmora
