#pragma once
// Builds the hub crystal, "Hub_Crystal", with its parts in a fixed child order
// (the barrier must be child 6):
//   0 CrystalMesh            the crystal (idle rotation), solid on "Ignore Raycast": the
//                            missiles bursting out in front of the camera fly through it
//   1 ShatteredCrystalMesh   hidden until the shatter
//   2 SmallCrystals          four small crystals held in the air, and their animator
//   3 Shards                 crystal shards around the foot, held in place
//   4 ExplosionCollider      grows during the blast
//   5 Effects                ParticleExplosion, ParticleShatter (hidden), the glow light
//   6 Barrier                the shield dome, hitpoint0 to hitpoint9
//   7 OrbitalCameraHolder    where the menu camera hangs, slowly turning round the crystal
#include <glm/vec4.hpp>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace velmora {

class ContentMaterials;

struct CrystalSettings {
    glm::vec4 Color;
    glm::vec4 DeepColor;
    float Height = 3.2f;
    float Radius = 0.9f;
    float BarrierRadius = 2.6f;
    float IdleDegreesPerSecond = 12.f;
    float OrbitDegreesPerSecond = 3.f;
    // The menu pose (local (0, 0.1, -0.4) on the holder) is read at this scale.
    float OrbitalHolderScale = 14.f;
    float OrbitalHolderHeight = 1.6f;
    int SmallCrystalCount = 4;
    int ShardCount = 8;
    // The crystal's light: a pool on the ground around it, tinting rather than
    // whitening it (point lights fade out at their range).
    float GlowIntensity = 2.5f;
    float GlowRange = 10.f;
};

class CrystalBuilder {
public:
    static engine::GameObject* Build(engine::World& world, const CrystalSettings& settings,
                                     const ContentMaterials& materials);
};

}  // namespace velmora
