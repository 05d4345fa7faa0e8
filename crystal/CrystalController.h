#pragma once
// The hub crystal the player defends; its health is the profile's Hp. Every
// damage event shakes it; the first one that finds Hp at 0 shatters it in a
// short slow-motion sequence whose blast kills the enemies next to it, and then
// raises PlayerDefeatedEvent.
//
// Structure (content builds it; the scene object is named "Hub_Crystal"):
//   - this component on the crystal's root; the Barrier is the root's child at
//     index 6 (EnemyManager looks for it there);
//   - CrystalMesh: the whole crystal, with a MeshRenderer, and optionally the
//     idle rotation (a CrystalIdleRotation component) that the shatter stops;
//   - ShatteredCrystalMesh: hidden until the shatter;
//   - SmallCrystals and Shards: objects with (non-kinematic) rigid bodies held in
//     place by their constraints (FreezeAll) and without gravity, until they drop;
//   - SmallCrystalAnimator: the small crystals' animator;
//   - ParticleExplosion, ParticleShatter: particle effects on hidden objects;
//   - ExplosionCollider: an object that grows during the blast;
//   - OrbitalCameraHolder: where the menu camera hangs (read by the flow).
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class Container;
class ParticleSystem;
}  // namespace engine

namespace velmora {

class GameEventBus;
class PlayerService;
struct PlayerDamagedEvent;

class CrystalController : public engine::Component {
public:
    static constexpr float SHAKE_INTENSITY = 0.02f;
    static constexpr float SHAKE_SECONDS = 0.5f;
    static constexpr float BLAST_RADIUS = 5.f;
    static constexpr float BLAST_RAGDOLL_FORCE = 100.f;

    // Set by the scene (GameController by the flow at boot: the game flow, see IGameFlow).
    engine::Handle<engine::Component> GameController;
    std::vector<engine::Handle<engine::GameObject>> SmallCrystals;
    std::vector<engine::Handle<engine::GameObject>> Shards;
    engine::Handle<engine::GameObject> CrystalMesh;
    engine::Handle<engine::GameObject> ShatteredCrystalMesh;
    engine::Handle<engine::GameObject> ExplosionCollider;
    engine::Handle<engine::Animator> SmallCrystalAnimator;
    engine::Handle<engine::ParticleSystem> ParticleExplosion;
    engine::Handle<engine::ParticleSystem> ParticleShatter;
    engine::Handle<engine::GameObject> OrbitalCameraHolder;

    void Inject(engine::Container& container) override;
    void Start() override;
    void OnDestroy() override;

    // Shakes the crystal, or shatters it once the health has reached 0.
    void OnDamageTaken(PlayerDamagedEvent& event);
    // A position shake of CrystalMesh, strength `intensity`.
    void TakeDamage(float intensity);
    // The defeat sequence; raises PlayerDefeatedEvent at its end.
    void Shatter();

    bool IsDestroyed() const { return Destroyed; }
    const engine::Sequence& ShatterSequence() const { return shatterSequence; }

private:
    // Through the flow's ChangeTimeScale when there is one, else directly.
    void SetTimeScale(float timeScale, float duration, float from);
    void Blast();
    static void Release(const std::vector<engine::Handle<engine::GameObject>>& bodies);

    PlayerService* _playerService = nullptr;
    GameEventBus* _eventBus = nullptr;
    bool Destroyed = false;
    engine::Tween DamageTween;
    engine::Sequence shatterSequence;
    engine::Tween timeTween;  // only when no flow controller changes the time scale
    bool subscribed = false;
};

}  // namespace velmora
