// GameController: the four spells from the player's side.
//
//   SelectMagicMissile ... SelectRockFall   the spell buttons; SelectSkill, the one selection
//   CooldownSkill, ResetCooldowns           a spell's rest under its radial overlay
//   OnPointerDown / OnPointerUp / OnGrabbed touches on the play field and on grabbable objects
//   FixedUpdate, FireBallUpdate,            the aim of a held fireball or spear, every physics
//   MagicSpearUpdate                        step (the step shrinks with the slow motion, so the
//                                           aim follows the finger at its real-time rate)
//   CalculateTargetVector                   the ballistic throw of the fireball
//   Launch...                               the casts
//
// The missile costs nothing and can always be selected; the fireball and the
// spear need one mana point to be selected and spend it when thrown; the bolt
// fall is cast the moment its button is pressed. Every cast falls back to the
// missile. Cooldowns run on game time: ten times slower while aiming.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "core/AudioRouter.h"
#include "core/ObjectPool.h"
#include "core/PointerHelper.h"
#include "crystal/CrystalController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "flow/GameController.h"
#include "flow/UIHolder.h"
#include "profile/PlayerService.h"
#include "spells/GroundTraceProjectile.h"
#include "spells/HomingProjectileScript.h"
#include "spells/ProjectileScript.h"

namespace velmora {

namespace {

constexpr float SELECT_VOLUME = 0.25f;
constexpr float LIGHTNING_VOLUME = 0.5f;

// Depths in front of the main camera at which screen points become world points.
constexpr float MISSILE_DEPTH = 5.f;
constexpr float FIREBALL_AIM_DEPTH = 10.f;
constexpr float FIREBALL_HOLD_DEPTH = 2.f;
constexpr float SPEAR_DEPTH = 100.f;
constexpr float BOLT_AIM_DEPTH = 5.f;

// The missiles' burst: random start velocities across the screen plane,
// growing with the distance of what was tapped.
constexpr int BURST_RANGE = 1000;
constexpr float MAX_SPREAD = 0.9f;
constexpr float SPREAD_DISTANCE = 150.f;
constexpr int TRAIL_TURN_DEGREES = 360;

// The fireball's throw: 25 units per second along the straight line, never longer than 3 s.
constexpr float THROW_SPEED = 25.f;
constexpr float MAX_FLIGHT_SECONDS = 3.f;
constexpr float PICKUP_SLOW_SECONDS = 0.25f;

// The spear races from 10 units above the camera holder; its preview hangs 4 below it.
constexpr float SPEAR_HEIGHT = 10.f;
constexpr float SPEAR_PREVIEW_DROP = 4.f;
constexpr float SPEARHEAD_SPEED = 25.f;
constexpr float SPEAR_LAUNCH_DROP = 2.f;

// The bolt fall: 20 bolts plus 10 per bonus unlock, one every quarter second,
// dropping at 100 units per second from 100 above a 20 x 20 square.
constexpr int BASE_BOLTS = 20;
constexpr int BOLTS_PER_UNLOCK = 10;
constexpr float BOLT_INTERVAL = 0.25f;
constexpr float BOLT_HEIGHT = 100.f;
constexpr float BOLT_SCATTER = 10.f;
constexpr float BOLT_SPEED = 100.f;
constexpr float BOLT_SCREEN_X = 0.5f;
constexpr float BOLT_SCREEN_Y = 0.4f;

constexpr const char* MISSILE_HINT = "Tap to launch a magic missile.";
constexpr const char* FIREBALL_HINT = "Tap and hold to target the fireball.";
constexpr const char* SPEAR_HINT = "Tap and hold to target the spear.";
constexpr const char* FIREBALL_AIM_HINT = "Now release to lob the fireball.";
constexpr const char* SPEAR_AIM_HINT = "Now release to launch the spear.";
constexpr const char* GRAB_HINT = "Now wave and release to throw.";
// A locked spell's button says where it is bought, for this long (real time).
constexpr const char* LOCKED_SPELL_HINT = "Unlock it in Upgrades";
constexpr float LOCKED_HINT_SECONDS = 2.f;

constexpr glm::vec3 UP{0.f, 1.f, 0.f};

uint32_t MissileRayMask() {
    return engine::Layers::GetMask({"Terrain", "Creature", "Building"});
}

uint32_t FireballRayMask() {
    return engine::Layers::GetMask({"Terrain", "Building"});
}

size_t Index(SkillEnum skill) {
    return static_cast<size_t>(skill);
}

// A zero vector stays zero instead of turning into NaNs.
glm::vec3 UnitOrZero(glm::vec3 v) {
    float length = glm::length(v);
    return length > 1e-6f ? v / length : glm::vec3(0.f);
}

// The rotation that looks along `direction` with the world up as up (none for a zero direction).
glm::quat LookRotation(glm::vec3 direction) {
    glm::vec3 forward = UnitOrZero(direction);
    if (forward == glm::vec3(0.f)) return glm::quat(1.f, 0.f, 0.f, 0.f);
    glm::vec3 up = std::abs(glm::dot(forward, UP)) > 0.9999f ? glm::vec3(0.f, 0.f, 1.f) : UP;
    return glm::quatLookAtLH(forward, up);
}

std::string FormatEuler(glm::vec3 degrees) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", degrees.x, degrees.y, degrees.z);
    return text;
}

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

void SetText(const engine::Handle<engine::Text>& text, const char* value) {
    if (engine::Text* t = text.Get()) t->Value = value;
}

void ShowHighlight(const engine::Handle<engine::Image>& image, bool shown) {
    if (engine::Image* i = image.Get()) i->GetGameObject().SetActive(shown);
}

void SetObjectActive(engine::Component* component, bool active) {
    if (component) component->GetGameObject().SetActive(active);
}

void SetVelocity(engine::Component& projectile, glm::vec3 velocity) {
    if (auto* body = projectile.GetGameObject().GetComponent<engine::Rigidbody>())
        body->SetVelocity(velocity);
}

}  // namespace

// ---- selection -----------------------------------------------------------------

void GameController::SelectMagicMissile() {
    SelectSkill(SkillEnum::MagicMissile, true);
}

void GameController::SelectFireball() {
    SelectManaSpell(SkillEnum::FireBall);
}

void GameController::SelectMagicSpear() {
    SelectManaSpell(SkillEnum::MagicSpear);
}

bool GameController::SayWhenLocked(SkillEnum skill) {
    if (_playerService->GetSkillDamageLevel(skill) > 0) return false;
    UIHolder* ui = UI.Get();
    if (!ui) return true;
    SetText(ui->InstructionText, LOCKED_SPELL_HINT);
    if (lockedHintDelay.IsActive()) lockedHintDelay.Kill();
    engine::Handle<GameController> self(this);
    lockedHintDelay = GetTweens()
                          .DelayedCall(LOCKED_HINT_SECONDS,
                                       [self] {
                                           if (!self) return;
                                           UIHolder* holder = self->UI.Get();
                                           engine::Text* hint =
                                               holder ? holder->InstructionText.Get() : nullptr;
                                           // Unless another hint has taken its place meanwhile.
                                           if (hint && hint->Value == LOCKED_SPELL_HINT)
                                               self->ShowSelectionHint();
                                       })
                          .SetUpdate(true)
                          .SetLink(&GetGameObject());
    return true;
}

void GameController::SelectManaSpell(SkillEnum skill) {
    if (SayWhenLocked(skill)) return;
    UIHolder* ui = UI.Get();
    if (ui && ui->SelectedSkill == skill) {
        SelectSkill(SkillEnum::MagicMissile, true);  // the button toggles back
        return;
    }
    if (_playerService->Mana <= 0) {
        NoManaShake();
        return;
    }
    SelectSkill(skill, true);
}

void GameController::SelectRockFall() {
    if (SayWhenLocked(SkillEnum::BoltFall)) return;
    SelectSkill(SkillEnum::BoltFall, true);
}

void GameController::SelectSkill(SkillEnum skill, bool playAudio) {
    size_t i = Index(skill);
    if (i >= SkillsAvailable.size()) return;
    // The missile can always be selected, even while it rests.
    if (skill != SkillEnum::MagicMissile && !SkillsAvailable[i]) return;
    UIHolder* ui = UI.Get();
    if (!ui) return;

    if (ui->SelectedSkill == SkillEnum::FireBall) SetActive(ui->CollisionPredictorTarget, false);
    if (ui->SelectedSkill == SkillEnum::MagicSpear)
        SetObjectActive(ui->MagicSpearShotPreviewParticles.Get(), false);

    // Ends an aim's slow motion; a won or lost stage keeps its own.
    if (!_playerService->Indestructible && _playerService->Hp > 0.f) ChangeTimeScale(1.f, 0.f, -1.f);

    for (size_t s = 0; s < ui->SkillSelects.size(); ++s) {
        ShowHighlight(ui->SkillSelects[s], false);
        ShowHighlight(ui->SkillSelects2[s], false);
    }
    ui->SelectedSkill = skill;
    // The bolt fall has no highlight: it is cast the moment it is chosen.
    if (skill != SkillEnum::BoltFall) {
        ShowHighlight(ui->SkillSelects[i], true);
        ShowHighlight(ui->SkillSelects2[i], true);
    }

    switch (skill) {
        case SkillEnum::MagicMissile:
            SetText(ui->InstructionText, MISSILE_HINT);
            if (playAudio) AudioRouter::PlayUISound(UIClipsEnum::MagicMissileSelected, 0.f, SELECT_VOLUME);
            break;
        case SkillEnum::FireBall:
            SetText(ui->InstructionText, FIREBALL_HINT);
            AudioRouter::PlayUISound(UIClipsEnum::FireballSelected, 0.f, SELECT_VOLUME);
            break;
        case SkillEnum::MagicSpear:
            SetText(ui->InstructionText, SPEAR_HINT);
            AudioRouter::PlayUISound(UIClipsEnum::MagicSpearSelected, 0.f, SELECT_VOLUME);
            break;
        case SkillEnum::BoltFall:
            // Cast at once; a cast that finds ground selects the missile again from inside.
            LaunchBoltFall();
            AudioRouter::PlayUISound(UIClipsEnum::LightningStormSelected, 0.f, LIGHTNING_VOLUME);
            break;
    }
}

// ---- cooldowns -----------------------------------------------------------------

void GameController::CooldownSkill(SkillEnum skill) {
    size_t i = Index(skill);
    if (i >= SkillsAvailable.size()) return;
    SkillsAvailable[i] = false;

    UIHolder* ui = UI.Get();
    engine::Image* overlay = ui ? ui->SkillCooldowns[i].Get() : nullptr;
    // ResetCooldowns finds a cooldown by its overlay (by its flag without one).
    const void* target = overlay ? static_cast<const void*>(overlay) : &SkillsAvailable[i];
    GetTweens().KillAll(target);  // one rest per spell

    if (overlay) overlay->FillAmount = 1.f;
    engine::Handle<engine::Image> image(overlay);
    engine::Handle<GameController> self(this);
    GetTweens()
        .Float(1.f, 0.f, _playerService->GetSkillCooldown(skill),
               [image](float fill) {
                   if (image) image->FillAmount = fill;
               })
        .SetEase(engine::Ease::Linear)
        .SetTarget(target)
        .SetLink(this)
        .OnComplete([self, skill, i] {
            GameController* flow = self.Get();
            if (!flow) return;
            flow->SkillsAvailable[i] = true;
            // Refreshes hint, highlight and time scale of a spell still selected, silently.
            UIHolder* holder = flow->UI.Get();
            if (holder && holder->SelectedSkill == skill) flow->SelectSkill(skill, false);
        });
}

void GameController::ShowSelectionHint() {
    UIHolder* ui = UI.Get();
    if (!ui) return;
    switch (ui->SelectedSkill) {
        case SkillEnum::MagicMissile:
            SetText(ui->InstructionText, MISSILE_HINT);
            break;
        case SkillEnum::FireBall:
            SetText(ui->InstructionText, FIREBALL_HINT);
            break;
        case SkillEnum::MagicSpear:
            SetText(ui->InstructionText, SPEAR_HINT);
            break;
        case SkillEnum::BoltFall:
            break;  // only selected for the instant of its cast
    }
}

void GameController::ResetCooldowns() {
    UIHolder* ui = UI.Get();
    for (size_t i = 0; i < SkillsAvailable.size(); ++i) {
        if (engine::Image* overlay = ui ? ui->SkillCooldowns[i].Get() : nullptr)
            GetTweens().CompleteAll(overlay, true);
        GetTweens().CompleteAll(&SkillsAvailable[i], true);
    }
}

// ---- pointer input -----------------------------------------------------------------

void GameController::OnPointerDown(const engine::PointerEventData& data) {
    if (_playerService->Hp <= 0.f) return;
    UIHolder* ui = UI.Get();
    if (!ui) return;
    bool slowDown = !_playerService->Indestructible;
    switch (ui->SelectedSkill) {
        case SkillEnum::FireBall:
            SetText(ui->InstructionText, FIREBALL_AIM_HINT);
            GrabberId = data.pointerId;
            if (slowDown) ChangeTimeScale(AIM_TIME_SCALE, 0.f, -1.f);
            FireBallUpdate();
            break;
        case SkillEnum::MagicSpear:
            SetText(ui->InstructionText, SPEAR_AIM_HINT);
            GrabberId = data.pointerId;
            if (slowDown) ChangeTimeScale(AIM_TIME_SCALE, 0.f, -1.f);
            SetObjectActive(ui->MagicSpearShotPreviewParticles.Get(), true);
            MagicSpearUpdate();
            break;
        case SkillEnum::MagicMissile:
        case SkillEnum::BoltFall:
            break;  // they cast on release
    }
}

void GameController::OnPointerUp(const engine::PointerEventData& data) {
    if (_playerService->Hp <= 0.f) return;
    UIHolder* ui = UI.Get();
    if (!ui) return;
    if (data.canceled) {
        CancelAim(data.pointerId);
        return;
    }
    // Any release on the play field casts, whichever finger aimed.
    switch (ui->SelectedSkill) {
        case SkillEnum::MagicMissile:
            LaunchMagicMissile(data);
            break;
        case SkillEnum::FireBall:
            // The aim follows the finger once a physics step; where it is lifted
            // counts, even when no step came after its last move.
            if (GrabberId && data.pointerId == *GrabberId)
                if (std::optional<HeldAimPoints> aim = AimThrough(data.position, FIREBALL_AIM_DEPTH))
                    AimFireball(*aim);
            if (!_playerService->Indestructible) ChangeTimeScale(1.f, 0.f, -1.f);
            GrabberId.reset();
            LaunchFireball();
            break;
        case SkillEnum::MagicSpear:
            if (!_playerService->Indestructible) ChangeTimeScale(1.f, 0.f, -1.f);
            GrabberId.reset();
            SetObjectActive(ui->MagicSpearShotPreviewParticles.Get(), false);
            LaunchSpearhead(data);
            break;
        case SkillEnum::BoltFall:
            LaunchBoltFall();  // the cast at selection found no ground: try again
            break;
    }
}

void GameController::CancelAim(int pointerId) {
    // A touch the system took back casts nothing and spends nothing. The aim it
    // held ends as a change of mind would: normal time, marker and preview
    // hidden, the spell still selected for the next try. Another finger's
    // cancel leaves the aim alone.
    UIHolder* ui = UI.Get();
    if (!ui || !GrabberId || *GrabberId != pointerId) return;
    GrabberId.reset();
    switch (ui->SelectedSkill) {
        case SkillEnum::FireBall:
            SetActive(ui->CollisionPredictorTarget, false);
            SetText(ui->InstructionText, FIREBALL_HINT);
            break;
        case SkillEnum::MagicSpear:
            SetObjectActive(ui->MagicSpearShotPreviewParticles.Get(), false);
            SetText(ui->InstructionText, SPEAR_HINT);
            break;
        case SkillEnum::MagicMissile:
        case SkillEnum::BoltFall:
            return;  // no aim of theirs to end
    }
    if (!_playerService->Indestructible) ChangeTimeScale(1.f, 0.f, -1.f);
}

void GameController::OnGrabbed(const engine::PointerEventData& data) {
    UIHolder* ui = UI.Get();
    if (!ui || ui->SelectedSkill != SkillEnum::FireBall) return;
    PickupFireBall(data);
    SetText(ui->InstructionText, GRAB_HINT);
}

// ---- aiming ----------------------------------------------------------------------------

void GameController::FixedUpdate() {
    if (_playerService->Hp <= 0.f) return;
    UIHolder* ui = UI.Get();
    if (!ui) return;
    if (ui->SelectedSkill == SkillEnum::MagicSpear)
        MagicSpearUpdate();
    else if (ui->SelectedSkill == SkillEnum::FireBall)
        FireBallUpdate();
}

std::optional<GameController::HeldAimPoints> GameController::HeldAim(float depth) {
    const engine::InputState& input = GetInput();
    if (!PointerHelper::IsPressed(input, GrabberId)) return std::nullopt;
    glm::vec3 screen = PointerHelper::GetCurrentPosition(input, *GrabberId);
    return AimThrough({screen.x, screen.y}, depth);
}

std::optional<GameController::HeldAimPoints> GameController::AimThrough(glm::vec2 screen, float depth) {
    engine::Camera* camera = MainCamera.Get();
    engine::GameObject* holder = MainCameraHolder.Get();
    if (!camera || !holder) return std::nullopt;
    return HeldAimPoints{camera->ScreenToWorldPoint({screen.x, screen.y, depth}),
                         holder->GetTransform().Position()};
}

void GameController::FireBallUpdate() {
    if (std::optional<HeldAimPoints> aim = HeldAim(FIREBALL_AIM_DEPTH)) AimFireball(*aim);
}

void GameController::AimFireball(const HeldAimPoints& aim) {
    const glm::vec3 aimed = aim.Aimed, origin = aim.Origin;

    // Enemies do not stop this ray: the fireball lands on the ground behind them.
    engine::RaycastHit hit;
    if (!GetWorld().GetPhysics().Raycast(origin, aimed - origin, AIM_RAY_LENGTH, FireballRayMask(), hit))
        return;  // the sky: marker and aim stay where they last were
    LastGrabberPosition = hit.Point;
    UIHolder* ui = UI.Get();
    if (engine::GameObject* marker = ui ? ui->CollisionPredictorTarget.Get() : nullptr) {
        marker->SetActive(true);
        marker->GetTransform().SetPositionAndRotation(hit.Point, glm::rotation(UP, UnitOrZero(hit.Normal)));
    }
}

void GameController::MagicSpearUpdate() {
    std::optional<HeldAimPoints> aim = HeldAim(SPEAR_DEPTH);
    if (!aim) return;
    const glm::vec3 aimed = aim->Aimed, origin = aim->Origin;
    glm::vec3 start = origin + SPEAR_HEIGHT * UP;
    glm::quat direction = LookRotation({aimed.x - start.x, 0.f, aimed.z - start.z});

    UIHolder* ui = UI.Get();
    if (engine::ParticleSystem* preview = ui ? ui->MagicSpearShotPreviewParticles.Get() : nullptr)
        preview->GetTransform().SetPositionAndRotation(origin - SPEAR_PREVIEW_DROP * UP, direction);
}

glm::vec3 GameController::CalculateTargetVector(glm::vec3 source, glm::vec3 target) const {
    glm::vec3 d = target - source;
    float t = std::min(MAX_FLIGHT_SECONDS, glm::length(d) / THROW_SPEED);
    // Already there: no throw, rather than a velocity of NaNs into the physics.
    if (t <= 0.f) return glm::vec3(0.f);
    glm::vec3 h{d.x, 0.f, d.z};
    float g = GetWorld().GetPhysics().Gravity().y;
    glm::vec3 velocity = UnitOrZero(h) * (glm::length(h) / t);
    velocity.y = (d.y - 0.5f * g * t * t) / t;
    return velocity;
}

// ---- magic missile -------------------------------------------------------------------------

void GameController::AssignProjectileParameters(ProjectileScript& projectile, SkillEnum skill) {
    projectile.DirectDamage = static_cast<float>(_playerService->GetSkillDamage(skill));
    projectile.IndirectDamage = static_cast<float>(_playerService->GetIndirectSkillDamage(skill));
    projectile.ExplosionRadius = _playerService->GetSkillExplosionRadius(skill);
}

void GameController::LaunchMagicMissile(const engine::PointerEventData& data) {
    if (!SkillsAvailable[Index(SkillEnum::MagicMissile)]) return;  // resting or locked
    UIHolder* ui = UI.Get();
    engine::Camera* camera = MainCamera.Get();
    engine::GameObject* holder = MainCameraHolder.Get();
    if (!ui || !camera || !holder) return;

    glm::vec2 screen = data.position;
    glm::vec3 near = camera->ScreenToWorldPoint({screen.x, screen.y, MISSILE_DEPTH});
    glm::vec3 origin = holder->GetTransform().Position();
    engine::RaycastHit hit;
    if (!GetWorld().GetPhysics().Raycast(origin, near - origin, AIM_RAY_LENGTH, MissileRayMask(), hit))
        return;  // the sky: nothing cast, no rest

    // The screen's diagonal at the missiles' start depth: the plane they burst across.
    glm::vec3 diagonal =
        UnitOrZero(camera->ScreenToWorldPoint({screen.x + 1.f, screen.y + 1.f, MISSILE_DEPTH}) - near);
    float spread = std::min(MAX_SPREAD, hit.Distance / SPREAD_DISTANCE);
    auto skin = static_cast<size_t>(_playerService->GetMagicMissileTemplateSkin());
    if (skin >= ui->MagicMissileTemplates.size()) return;
    const engine::Template& source = ui->MagicMissileTemplates[skin];
    engine::Random& random = GetRandom();

    for (int fired = 0; fired < _playerService->GetSpellBonusUnlock(SkillEnum::MagicMissile) + 1; ++fired) {
        IPoolable* pooled = _pool->Fetch(PoolTypeEnum::Projectile_MagicMissile, source);
        auto* missile = dynamic_cast<ProjectileScript*>(pooled);
        if (!missile) {
            if (pooled) pooled->Deactivate();
            break;
        }
        float a = static_cast<float>(random.Range(-BURST_RANGE, BURST_RANGE));
        float b = static_cast<float>(random.Range(0, BURST_RANGE));
        float c = static_cast<float>(random.Range(-BURST_RANGE, BURST_RANGE));
        SetVelocity(*missile,
                    (near - origin) + spread * glm::vec3(diagonal.x * a, diagonal.y * b, diagonal.z * c));
        missile->Position(near);

        // The homing target hangs on what was hit, so it walks with an enemy.
        if (auto* homing = missile->GetGameObject().GetComponent<HomingProjectileScript>()) {
            engine::GameObject* target =
                GetWorld().CreateGameObject("MagicMissileTarget", hit.GetTransform());
            target->GetTransform().SetPosition(hit.Point);
            homing->Target = target;
        }
        if (engine::ParticleSystem* trail = missile->TrailParticles.Get())
            trail->Shape.Rotation.z = static_cast<float>(random.Range(0, TRAIL_TURN_DEGREES));

        AssignProjectileParameters(*missile, SkillEnum::MagicMissile);
        missile->Launch();
    }
    CooldownSkill(SkillEnum::MagicMissile);
}

// ---- fireball ------------------------------------------------------------------------------

void GameController::CreateNewFireBall() {
    UIHolder* ui = UI.Get();
    if (!ui) return;
    IPoolable* pooled = _pool->Fetch(PoolTypeEnum::Projectile_Fireball, ui->FireballTemplate);
    auto* fireball = dynamic_cast<ProjectileScript*>(pooled);
    if (!fireball) {
        if (pooled) pooled->Deactivate();
        CurrentFireball = {};
        return;
    }
    CurrentFireball = &fireball->GetGameObject();

    // Just in front of the camera, a pixel below the centre of the screen.
    if (engine::Camera* camera = MainCamera.Get()) {
        int halfWidth = GetWorld().ScreenWidth() / 2;
        int halfHeight = GetWorld().ScreenHeight() / 2 - 1;
        fireball->Position(camera->ScreenToWorldPoint(
            {static_cast<float>(halfWidth), static_cast<float>(halfHeight), FIREBALL_HOLD_DEPTH}));
    }
    fireball->PredictorTarget = ui->CollisionPredictorTarget;
    fireball->FireballDecal = ui->FireballDecal;
    // The flames keep their speed in the slow motion of the aim.
    for (engine::ParticleSystem* effect :
         fireball->GetGameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
        effect->UseUnscaledTime = true;
}

void GameController::LaunchFireball() {
    CreateNewFireBall();
    engine::GameObject* object = CurrentFireball.Get();
    auto* fireball = object ? object->GetComponent<ProjectileScript>() : nullptr;
    if (!fireball) return;  // nothing to throw: no mana spent, no rest

    SetVelocity(*fireball, CalculateTargetVector(fireball->GetTransform().Position(), LastGrabberPosition));
    AssignProjectileParameters(*fireball, SkillEnum::FireBall);
    fireball->Launch();

    CurrentFireball = {};
    GrabberId.reset();
    engine::Log::Info("Dropping fireball");
    _playerService->UseManaPoints(1);
    CooldownSkill(SkillEnum::FireBall);
    SelectSkill(SkillEnum::MagicMissile, false);  // hides the marker of the fireball's aim...
    // ...which stays on the aimed point while the fireball flies; the impact hides it.
    if (UIHolder* ui = UI.Get()) SetActive(ui->CollisionPredictorTarget, true);
}

void GameController::PickupFireBall(const engine::PointerEventData& data) {
    if (!SkillsAvailable[Index(SkillEnum::FireBall)] || GrabberId) return;
    if (TimeTween.IsActive() && !TimeTween.IsComplete()) TimeTween.Complete();
    if (!_playerService->Indestructible && _playerService->Hp > 0.f)
        ChangeTimeScale(AIM_TIME_SCALE, PICKUP_SLOW_SECONDS, -1.f);
    GrabberId = data.pointerId;
    LastGrabberPosition = {data.position.x, data.position.y, 0.f};
    engine::GameObject* fireball = CurrentFireball.Get();
    engine::Camera* camera = MainCamera.Get();
    if (fireball && camera)
        fireball->GetTransform().SetPosition(
            camera->ScreenToWorldPoint({data.position.x, data.position.y, FIREBALL_HOLD_DEPTH}));
    engine::Log::Info("Grabbing fireball");
}

// ---- magic spear -----------------------------------------------------------------------------

void GameController::LaunchSpearhead(const engine::PointerEventData& data) {
    if (!SkillsAvailable[Index(SkillEnum::MagicSpear)]) return;
    UIHolder* ui = UI.Get();
    engine::Camera* camera = MainCamera.Get();
    engine::GameObject* holder = MainCameraHolder.Get();
    if (!ui || !camera || !holder) return;

    glm::vec3 aimed = camera->ScreenToWorldPoint({data.position.x, data.position.y, SPEAR_DEPTH});
    glm::vec3 start = holder->GetTransform().Position() + SPEAR_HEIGHT * UP;
    glm::vec3 direction{aimed.x - start.x, 0.f, aimed.z - start.z};

    IPoolable* pooled =
        _pool->Fetch(PoolTypeEnum::Projectile_IceSpearhead, ui->GroundTraceProjectileTemplate);
    auto* spearhead = dynamic_cast<GroundTraceProjectile*>(pooled);
    if (!spearhead) {
        if (pooled) pooled->Deactivate();
        return;
    }
    spearhead->GetTransform().SetPosition(start);
    spearhead->MovementVector = UnitOrZero(direction) * SPEARHEAD_SPEED;
    spearhead->GetTransform().SetRotation(LookRotation(spearhead->MovementVector));
    // Once per cast, the direction it went: the aim itself follows the finger
    // every physics step and writes nothing.
    engine::Log::Info("Angle: " + FormatEuler(engine::Transform::QuatToEuler(LookRotation(direction))));
    spearhead->Damage = static_cast<float>(_playerService->GetSkillDamage(SkillEnum::MagicSpear));
    spearhead->ExplosionRadius = _playerService->GetSkillExplosionRadius(SkillEnum::MagicSpear);
    spearhead->Launch();

    _playerService->UseManaPoints(1);
    CooldownSkill(SkillEnum::MagicSpear);
    SelectSkill(SkillEnum::MagicMissile, false);
}

void GameController::LaunchMagicSpear(const engine::PointerEventData& data) {
    if (!SkillsAvailable[Index(SkillEnum::MagicSpear)]) return;
    UIHolder* ui = UI.Get();
    engine::Camera* camera = MainCamera.Get();
    engine::GameObject* holder = MainCameraHolder.Get();
    if (!ui || !camera || !holder) return;

    glm::vec3 aimed = camera->ScreenToWorldPoint({data.position.x, data.position.y, SPEAR_DEPTH});
    glm::vec3 start = holder->GetTransform().Position() - SPEAR_LAUNCH_DROP * UP;
    IPoolable* pooled = _pool->Fetch(PoolTypeEnum::Projectile_MagicSpear, ui->MagicSpearTemplate);
    auto* spear = dynamic_cast<ProjectileScript*>(pooled);
    if (!spear) {
        if (pooled) pooled->Deactivate();
        return;
    }
    spear->Position(start);
    SetVelocity(*spear, aimed - start);
    AssignProjectileParameters(*spear, SkillEnum::MagicSpear);
    spear->Launch();
    // The physical spear spends no mana.
    CooldownSkill(SkillEnum::MagicSpear);
    SelectSkill(SkillEnum::MagicMissile, false);
}

// ---- bolt fall -------------------------------------------------------------------------------

void GameController::LaunchBoltFall() {
    if (!SkillsAvailable[Index(SkillEnum::BoltFall)]) return;

    // Straight down through the crystal, or without one, under 40 % of the screen's height.
    glm::vec3 origin, direction;
    if (CrystalController* crystal = Crystal.Get()) {
        origin = crystal->GetTransform().Position() + UP;
        direction = -UP;
    } else {
        engine::Camera* camera = MainCamera.Get();
        engine::GameObject* holder = MainCameraHolder.Get();
        if (!camera || !holder) return;
        origin = holder->GetTransform().Position();
        glm::vec3 point = camera->ScreenToWorldPoint(
            {BOLT_SCREEN_X * static_cast<float>(GetWorld().ScreenWidth()),
             BOLT_SCREEN_Y * static_cast<float>(GetWorld().ScreenHeight()), BOLT_AIM_DEPTH});
        direction = point - origin;
    }
    engine::RaycastHit hit;
    if (!GetWorld().GetPhysics().Raycast(origin, direction, AIM_RAY_LENGTH, MissileRayMask(), hit))
        return;  // no ground: no rest, the bolt fall stays selected
    glm::vec3 ground = hit.Point;

    engine::Handle<GameController> self(this);
    auto releaseBolt = [self, ground] {
        if (GameController* flow = self.Get()) flow->ReleaseBolt(ground);
    };
    // A second storm would replace the reference while both keep raining; the rest prevents it.
    LightningSequence = GetTweens().CreateSequence();
    for (int bolts = 0;
         bolts < _playerService->GetSpellBonusUnlock(SkillEnum::BoltFall) * BOLTS_PER_UNLOCK + BASE_BOLTS;
         ++bolts)
        LightningSequence.AppendCallback(releaseBolt).AppendInterval(BOLT_INTERVAL);
    LightningSequence.SetLink(this);

    CooldownSkill(SkillEnum::BoltFall);
    SelectSkill(SkillEnum::MagicMissile, false);
}

void GameController::ReleaseBolt(glm::vec3 ground) {
    UIHolder* ui = UI.Get();
    if (!ui) return;
    IPoolable* pooled = _pool->Fetch(PoolTypeEnum::Projectile_BoltFall, ui->BoltFallTemplate);
    auto* bolt = dynamic_cast<ProjectileScript*>(pooled);
    if (!bolt) {
        if (pooled) pooled->Deactivate();
        return;
    }
    engine::Random& random = GetRandom();
    float a = random.Range(-BOLT_SCATTER, BOLT_SCATTER);
    float b = random.Range(-BOLT_SCATTER, BOLT_SCATTER);
    bolt->Position(ground + glm::vec3(a, BOLT_HEIGHT, b));
    SetVelocity(*bolt, {0.f, -BOLT_SPEED, 0.f});
    AssignProjectileParameters(*bolt, SkillEnum::BoltFall);
    bolt->Launch();
}

}  // namespace velmora
