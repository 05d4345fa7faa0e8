#pragma once
// The spells from the player's side: which one is selected, which are resting,
// the aim of a held fireball or spear, and the casts. The game controller owns
// one and forwards its spell members to it; the HUD's images, the cameras and
// the time scale stay the controller's, and the caster reaches them through it.
//
//   Press, SelectSkill                  the spell buttons and the one selection
//   CooldownSkill, ResetCooldowns       a spell's rest under its radial overlay
//   OnPointerDown / OnPointerUp,        touches on the play field and on grabbable
//   CancelAim, OnGrabbed                objects
//   FixedUpdate, FireBallUpdate,        the aim of a held fireball or spear, every physics
//   MagicSpearUpdate                    step (the step shrinks with the slow motion, so the
//                                       aim follows the finger at its real-time rate)
//   CalculateTargetVector               the ballistic throw of the fireball
//   Launch...                           the casts
//
// The missile costs nothing and can always be selected; the fireball and the
// spear need one mana point to be selected and spend it when thrown; the bolt
// fall is cast the moment its button is pressed. Every cast falls back to the
// missile. Cooldowns run on game time: ten times slower while aiming.
#include <array>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/SkillEnum.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Container;
class Template;
struct PointerEventData;
}  // namespace engine

namespace velmora {

class GameController;
class PlayerService;
class ObjectPool;
class ProjectileScript;
class UIHolder;

class SpellCaster {
public:
    // Aim rays reach this far.
    static constexpr float AIM_RAY_LENGTH = 1000.f;
    // The slow motion of an aim (GameController::AIM_TIME_SCALE, also the pause's reference).
    static constexpr float AIM_TIME_SCALE = 0.1f;

    explicit SpellCaster(GameController& owner) : owner(owner) { SkillsAvailable.fill(true); }
    SpellCaster(const SpellCaster&) = delete;
    SpellCaster& operator=(const SpellCaster&) = delete;
    void Inject(engine::Container& container);

    // A spell usable now, by SkillEnum: false while it rests or is locked.
    std::array<bool, SKILL_COUNT> SkillsAvailable{};
    // The spell the next touch casts.
    SkillEnum SelectedSkill = SkillEnum::MagicMissile;
    engine::Handle<engine::GameObject> CurrentFireball;  // only during a throw
    std::optional<int> GrabberId;                        // the pointer that aims
    glm::vec3 LastGrabberPosition{0.f};                  // the ground point last aimed at
    bool HoldingProjectile = false;
    engine::Sequence LightningSequence;  // the running bolt fall

    // A spell button: the missile is selected; the fireball and the spear need
    // their mana point and toggle back to the missile; the bolt fall is cast.
    // A locked spell's button says where it is bought instead.
    void Press(SkillEnum skill);
    // Selects a spell (refused while it is locked or cooling down, the missile
    // excepted): highlight, hint text, sound, time scale back to 1.
    void SelectSkill(SkillEnum skill, bool playAudio);
    void CooldownSkill(SkillEnum skill);
    void ResetCooldowns();
    // The hint text of the selected spell, without a sound or a change of time.
    void ShowSelectionHint();

    void OnPointerDown(const engine::PointerEventData& data);
    void OnPointerUp(const engine::PointerEventData& data);
    void CancelAim(int pointerId);
    void OnGrabbed(const engine::PointerEventData& data);
    void FixedUpdate();
    void FireBallUpdate();
    void MagicSpearUpdate();

    glm::vec3 CalculateTargetVector(glm::vec3 source, glm::vec3 target) const;
    void AssignProjectileParameters(ProjectileScript& projectile, SkillEnum skill);
    void LaunchMagicMissile(const engine::PointerEventData& data);
    void CreateNewFireBall();
    void LaunchFireball();
    void PickupFireBall(const engine::PointerEventData& data);
    void LaunchSpearhead(const engine::PointerEventData& data);
    void LaunchBoltFall();

    // The template the pool warms a spell's projectiles from (the missile's by the profile's skin).
    const engine::Template* PoolTemplate(SkillEnum skill) const;

private:
    // While an aim is held: the world point under the aiming pointer at `depth`
    // in front of the main camera, and the camera holder's position.
    struct HeldAimPoints {
        glm::vec3 Aimed;
        glm::vec3 Origin;
    };
    std::optional<HeldAimPoints> HeldAim(float depth);
    // The same through the screen point `screen` (a release's position).
    std::optional<HeldAimPoints> AimThrough(glm::vec2 screen, float depth);
    // The fireball's aim and marker onto the ground the aim ray meets (unchanged over the sky).
    void AimFireball(const HeldAimPoints& aim);
    // One bolt of a bolt fall over `ground`.
    void ReleaseBolt(glm::vec3 ground);
    // A locked spell's button: says where the spell is bought; true when locked.
    bool SayWhenLocked(SkillEnum skill);
    UIHolder* UI() const;

    GameController& owner;
    PlayerService* _playerService = nullptr;
    ObjectPool* _pool = nullptr;
    engine::Tween lockedHintDelay;  // puts the selection hint back after a locked spell's word
};

}  // namespace velmora
