#pragma once
// The loot templates: the pooled coin and mana ball, the treasure chests a
// kill may drop (each with its summary counterpart), and the reward pieces
// that rise out of an opened chest. Values in LootSettings.h.
//
// A world chest (layer Default):           A summary chest (layer "OverUI"):
//   <Kind>   DropChest, kinematic body,      UI<Kind>   UIChest, Animator ("Open"), box
//            box collider, look                         collider (for taps), audio source
//     IdleParticle   sparkle on landing        Chest      the model (scaled away on Disappear)
//     OpenParticle   (unused burst)              Lid      turns open
//                                              OpenEffect, WaveEffect, DisappearCloud
// A summary chest's origin is the rim of its box, where the reward pieces appear.
#include <memory>
#include <vector>

#include "engine/scene/Template.h"

namespace velmora {

class ContentMaterials;

class LootTemplates {
public:
    static engine::Template Coin(std::shared_ptr<const ContentMaterials> materials);
    static engine::Template ManaBall(std::shared_ptr<const ContentMaterials> materials);
    // One per chest kind, each carrying its summary chest as DropChest::UIChest.
    static std::vector<engine::Template> DropChests(std::shared_ptr<const ContentMaterials> materials);
    static engine::Template UIChest(std::shared_ptr<const ContentMaterials> materials, int kind);
    static engine::Template ChestCoin(std::shared_ptr<const ContentMaterials> materials);
    static engine::Template ChestManaBall(std::shared_ptr<const ContentMaterials> materials);
    static engine::Template SkinCard(std::shared_ptr<const ContentMaterials> materials);
    static engine::Template SkillCard(std::shared_ptr<const ContentMaterials> materials);
};

}  // namespace velmora
