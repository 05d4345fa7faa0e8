#pragma once
// The materials our content draws with. One set per world: renderers of a scene
// share them, and tweens of shared properties (the tower's dissolve) stay inside
// that world. Every look is vertex-coloured; the shader names are the window
// renderer's.
#include <memory>

#include <glm/vec4.hpp>

namespace engine {
class Material;
}

namespace velmora {

class ContentMaterials {
public:
    // Length of a banner's cloth from its pole, in its mesh's units.
    static constexpr float BANNER_LENGTH = 1.6f;

    ContentMaterials();

    // Lit, flat-shaded, vertex colours times "_Color".
    std::shared_ptr<engine::Material> Lit;
    // Lit and see-through (leaves in the wind, the shattered crystal's glints).
    std::shared_ptr<engine::Material> Glass;
    // Glowing: vertex colours, no lighting (crystals, projectiles, coins, effects).
    std::shared_ptr<engine::Material> Glow;
    // The barrier's shield: ripples per slot, "_ShieldColor", "_ShieldHP", "_EffectTime".
    std::shared_ptr<engine::Material> Shield;
    // What an enemy flashes to when hit.
    std::shared_ptr<engine::Material> HitFlash;
    // The dissolving counterpart of a creature's material ("Materials/CreatureDissolveMat").
    std::shared_ptr<engine::Material> CreatureDissolve;
    // The tower's two looks, dissolving in and out by "_DissolveMaskOffset".
    std::shared_ptr<engine::Material> TowerNeutral;
    std::shared_ptr<engine::Material> TowerCaptured;
    // Soft particles.
    std::shared_ptr<engine::Material> Particle;
    // The living scene, moved on the GPU (engine/render/VertexMotion.h): trees and
    // bushes bending in the wind, banners waving from their poles, and glowing
    // rune stones that float, turn and pulse.
    std::shared_ptr<engine::Material> Foliage;
    std::shared_ptr<engine::Material> Banner;
    std::shared_ptr<engine::Material> Rune;

    // A glowing material of its own, tinted (projectile skins, effects).
    static std::shared_ptr<engine::Material> GlowTinted(glm::vec4 tint);
};

}  // namespace velmora
