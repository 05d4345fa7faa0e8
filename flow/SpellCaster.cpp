// SpellCaster: the selection, the rests, the aim and the casts of the four spells.
// A spell without its case in a switch below is an error, not a warning.
#pragma GCC diagnostic error "-Wswitch"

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
#include "core/SpellTable.h"
#include "crystal/CrystalController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "flow/GameController.h"
#include "flow/SpellCaster.h"
#include "flow/UIHolder.h"
#include "profile/PlayerService.h"
#include "spells/GroundTraceProjectile.h"
#include "spells/HomingProjectileScript.h"
#include "spells/ProjectileScript.h"

namespace velmora {

namespace {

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

// The selection and aim hints are the spell table's.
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

// Where the scene keeps each spell's projectile template (the missile's: one per skin).
engine::Template UIHolder::*const SPELL_TEMPLATES[] = {nullptr, &UIHolder::FireballTemplate,
                                                       &UIHolder::GroundTraceProjectileTemplate,
                                                       &UIHolder::BoltFallTemplate};
static_assert(std::size(SPELL_TEMPLATES) == SKILL_COUNT, "a template per spell");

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

void SpellCaster::Inject(engine::Container& container) {
    _playerService = &container.Resolve<PlayerService>();
    _pool = &container.Resolve<ObjectPool>();
}

UIHolder* SpellCaster::UI() const {
    return owner.UI.Get();
}

// ---- selection -----------------------------------------------------------------

void SpellCaster::Press(SkillEnum skill) {
    if (Index(skill) >= SkillsAvailable.size()) return;
    // The missile starts bought and is the spell every cast falls back to.
    if (skill == SkillEnum::MagicMissile) {
        SelectSkill(skill, true);
        return;
    }
    if (SayWhenLocked(skill)) return;
    if (Spell(skill).CostsMana) {
        if (UI() && SelectedSkill == skill) {
            SelectSkill(SkillEnum::MagicMissile, true);  // the button toggles back
            return;
        }
        if (_playerService->Mana <= 0) {
            owner.NoManaShake();
            return;
        }
    }
    SelectSkill(skill, true);
}

bool SpellCaster::SayWhenLocked(SkillEnum skill) {
    if (_playerService->GetSkillDamageLevel(skill) > 0) return false;
    UIHolder* ui = UI();
    if (!ui) return true;
    SetText(ui->InstructionText, LOCKED_SPELL_HINT);
    if (lockedHintDelay.IsActive()) lockedHintDelay.Kill();
    engine::Handle<GameController> flow(&owner);
    lockedHintDelay = owner.GetTweens()
                          .DelayedCall(LOCKED_HINT_SECONDS,
                                       [flow] {
                                           if (!flow) return;
                                           UIHolder* holder = flow->UI.Get();
                                           engine::Text* hint =
                                               holder ? holder->InstructionText.Get() : nullptr;
                                           // Unless another hint has taken its place meanwhile.
                                           if (hint && hint->Value == LOCKED_SPELL_HINT)
                                               flow->Spells().ShowSelectionHint();
                                       })
                          .SetUpdate(true)
                          .SetLink(&owner.GetGameObject());
    return true;
}

void SpellCaster::SelectSkill(SkillEnum skill, bool playAudio) {
    size_t i = Index(skill);
    if (i >= SkillsAvailable.size()) return;
    // The missile can always be selected, even while it rests.
    if (skill != SkillEnum::MagicMissile && !SkillsAvailable[i]) return;
    UIHolder* ui = UI();
    if (!ui) return;

    if (SelectedSkill == SkillEnum::FireBall) SetActive(ui->CollisionPredictorTarget, false);
    if (SelectedSkill == SkillEnum::MagicSpear)
        SetObjectActive(ui->MagicSpearShotPreviewParticles.Get(), false);

    // Ends an aim's slow motion; a won or lost stage keeps its own.
    if (!_playerService->Indestructible && _playerService->Hp > 0.f) owner.ChangeTimeScale(1.f, 0.f, -1.f);

    for (size_t s = 0; s < ui->SkillSelects.size(); ++s) {
        ShowHighlight(ui->SkillSelects[s], false);
        ShowHighlight(ui->SkillSelects2[s], false);
    }
    SelectedSkill = skill;
    const SpellRow& spell = Spell(skill);
    // The bolt fall has no highlight and no hint: it is cast the moment it is chosen.
    if (skill != SkillEnum::BoltFall) {
        ShowHighlight(ui->SkillSelects[i], true);
        ShowHighlight(ui->SkillSelects2[i], true);
    }
    if (spell.Hint) SetText(ui->InstructionText, spell.Hint);
    // A cast that finds ground selects the missile again from inside, before the sound.
    if (skill == SkillEnum::BoltFall) LaunchBoltFall();
    // The missile comes back silently after every other spell's cast.
    if (playAudio || skill != SkillEnum::MagicMissile)
        AudioRouter::PlayUISound(spell.SelectClip, 0.f, spell.SelectVolume);
}

// ---- cooldowns -----------------------------------------------------------------

void SpellCaster::CooldownSkill(SkillEnum skill) {
    size_t i = Index(skill);
    if (i >= SkillsAvailable.size()) return;
    SkillsAvailable[i] = false;

    UIHolder* ui = UI();
    engine::Image* overlay = ui ? ui->SkillCooldowns[i].Get() : nullptr;
    // ResetCooldowns finds a cooldown by its overlay (by its flag without one).
    const void* target = overlay ? static_cast<const void*>(overlay) : &SkillsAvailable[i];
    owner.GetTweens().KillAll(target);  // one rest per spell

    if (overlay) overlay->FillAmount = 1.f;
    engine::Handle<engine::Image> image(overlay);
    engine::Handle<GameController> flow(&owner);
    owner.GetTweens()
        .Float(1.f, 0.f, _playerService->GetSkillCooldown(skill),
               [image](float fill) {
                   if (image) image->FillAmount = fill;
               })
        .SetEase(engine::Ease::Linear)
        .SetTarget(target)
        .SetLink(&owner)
        .OnComplete([flow, skill, i] {
            if (!flow) return;
            SpellCaster& spells = flow->Spells();
            spells.SkillsAvailable[i] = true;
            // Refreshes hint, highlight and time scale of a spell still selected, silently.
            if (spells.UI() && spells.SelectedSkill == skill) spells.SelectSkill(skill, false);
        });
}

void SpellCaster::ShowSelectionHint() {
    UIHolder* ui = UI();
    if (!ui) return;
    // The bolt fall has none: it is only selected for the instant of its cast.
    if (const char* hint = Spell(SelectedSkill).Hint) SetText(ui->InstructionText, hint);
}

void SpellCaster::ResetCooldowns() {
    UIHolder* ui = UI();
    for (size_t i = 0; i < SkillsAvailable.size(); ++i) {
        if (engine::Image* overlay = ui ? ui->SkillCooldowns[i].Get() : nullptr)
            owner.GetTweens().CompleteAll(overlay, true);
        owner.GetTweens().CompleteAll(&SkillsAvailable[i], true);
    }
}

// ---- pointer input -----------------------------------------------------------------

void SpellCaster::OnPointerDown(const engine::PointerEventData& data) {
    if (_playerService->Hp <= 0.f) return;
    UIHolder* ui = UI();
    if (!ui) return;
    bool slowDown = !_playerService->Indestructible;
    switch (SelectedSkill) {
        case SkillEnum::FireBall:
            SetText(ui->InstructionText, Spell(SkillEnum::FireBall).AimHint);
            GrabberId = data.pointerId;
            if (slowDown) owner.ChangeTimeScale(AIM_TIME_SCALE, 0.f, -1.f);
            FireBallUpdate();
            break;
        case SkillEnum::MagicSpear:
            SetText(ui->InstructionText, Spell(SkillEnum::MagicSpear).AimHint);
            GrabberId = data.pointerId;
            if (slowDown) owner.ChangeTimeScale(AIM_TIME_SCALE, 0.f, -1.f);
            SetObjectActive(ui->MagicSpearShotPreviewParticles.Get(), true);
            MagicSpearUpdate();
            break;
        case SkillEnum::MagicMissile:
        case SkillEnum::BoltFall:
            break;  // they cast on release
    }
}

void SpellCaster::OnPointerUp(const engine::PointerEventData& data) {
    if (_playerService->Hp <= 0.f) return;
    UIHolder* ui = UI();
    if (!ui) return;
    if (data.canceled) {
        CancelAim(data.pointerId);
        return;
    }
    // Any release on the play field casts, whichever finger aimed.
    switch (SelectedSkill) {
        case SkillEnum::MagicMissile:
            LaunchMagicMissile(data);
            break;
        case SkillEnum::FireBall:
            // The aim follows the finger once a physics step; where it is lifted
            // counts, even when no step came after its last move.
            if (GrabberId && data.pointerId == *GrabberId)
                if (std::optional<HeldAimPoints> aim = AimThrough(data.position, FIREBALL_AIM_DEPTH))
                    AimFireball(*aim);
            if (!_playerService->Indestructible) owner.ChangeTimeScale(1.f, 0.f, -1.f);
            GrabberId.reset();
            LaunchFireball();
            break;
        case SkillEnum::MagicSpear:
            if (!_playerService->Indestructible) owner.ChangeTimeScale(1.f, 0.f, -1.f);
            GrabberId.reset();
            SetObjectActive(ui->MagicSpearShotPreviewParticles.Get(), false);
            LaunchSpearhead(data);
            break;
        case SkillEnum::BoltFall:
            LaunchBoltFall();  // the cast at selection found no ground: try again
            break;
    }
}

void SpellCaster::CancelAim(int pointerId) {
    // A touch the system took back casts nothing and spends nothing. The aim it
    // held ends as a change of mind would: normal time, marker and preview
    // hidden, the spell still selected for the next try. Another finger's
    // cancel leaves the aim alone.
    UIHolder* ui = UI();
    if (!ui || !GrabberId || *GrabberId != pointerId) return;
    GrabberId.reset();
    switch (SelectedSkill) {
        case SkillEnum::FireBall:
            SetActive(ui->CollisionPredictorTarget, false);
            SetText(ui->InstructionText, Spell(SkillEnum::FireBall).Hint);
            break;
        case SkillEnum::MagicSpear:
            SetObjectActive(ui->MagicSpearShotPreviewParticles.Get(), false);
            SetText(ui->InstructionText, Spell(SkillEnum::MagicSpear).Hint);
            break;
        case SkillEnum::MagicMissile:
        case SkillEnum::BoltFall:
            return;  // no aim of theirs to end
    }
    if (!_playerService->Indestructible) owner.ChangeTimeScale(1.f, 0.f, -1.f);
}

void SpellCaster::OnGrabbed(const engine::PointerEventData& data) {
    UIHolder* ui = UI();
    if (!ui || SelectedSkill != SkillEnum::FireBall) return;
    PickupFireBall(data);
    SetText(ui->InstructionText, GRAB_HINT);
}

// ---- aiming ----------------------------------------------------------------------------

void SpellCaster::FixedUpdate() {
    if (_playerService->Hp <= 0.f) return;
    UIHolder* ui = UI();
    if (!ui) return;
    if (SelectedSkill == SkillEnum::MagicSpear)
        MagicSpearUpdate();
    else if (SelectedSkill == SkillEnum::FireBall)
        FireBallUpdate();
}

std::optional<SpellCaster::HeldAimPoints> SpellCaster::HeldAim(float depth) {
    const engine::InputState& input = owner.GetInput();
    if (!PointerHelper::IsPressed(input, GrabberId)) return std::nullopt;
    glm::vec3 screen = PointerHelper::GetCurrentPosition(input, *GrabberId);
    return AimThrough({screen.x, screen.y}, depth);
}

std::optional<SpellCaster::HeldAimPoints> SpellCaster::AimThrough(glm::vec2 screen, float depth) {
    engine::Camera* camera = owner.MainCamera.Get();
    engine::GameObject* holder = owner.MainCameraHolder.Get();
    if (!camera || !holder) return std::nullopt;
    return HeldAimPoints{camera->ScreenToWorldPoint({screen.x, screen.y, depth}),
                         holder->GetTransform().Position()};
}

void SpellCaster::FireBallUpdate() {
    if (std::optional<HeldAimPoints> aim = HeldAim(FIREBALL_AIM_DEPTH)) AimFireball(*aim);
}

void SpellCaster::AimFireball(const HeldAimPoints& aim) {
    const glm::vec3 aimed = aim.Aimed, origin = aim.Origin;

    // Enemies do not stop this ray: the fireball lands on the ground behind them.
    engine::RaycastHit hit;
    if (!owner.GetWorld().GetPhysics().Raycast(origin, aimed - origin, AIM_RAY_LENGTH, FireballRayMask(),
                                               hit))
        return;  // the sky: marker and aim stay where they last were
    LastGrabberPosition = hit.Point;
    UIHolder* ui = UI();
    if (engine::GameObject* marker = ui ? ui->CollisionPredictorTarget.Get() : nullptr) {
        marker->SetActive(true);
        marker->GetTransform().SetPositionAndRotation(hit.Point, glm::rotation(UP, UnitOrZero(hit.Normal)));
    }
}

void SpellCaster::MagicSpearUpdate() {
    std::optional<HeldAimPoints> aim = HeldAim(SPEAR_DEPTH);
    if (!aim) return;
    const glm::vec3 aimed = aim->Aimed, origin = aim->Origin;
    glm::vec3 start = origin + SPEAR_HEIGHT * UP;
    glm::quat direction = LookRotation({aimed.x - start.x, 0.f, aimed.z - start.z});

    UIHolder* ui = UI();
    if (engine::ParticleSystem* preview = ui ? ui->MagicSpearShotPreviewParticles.Get() : nullptr)
        preview->GetTransform().SetPositionAndRotation(origin - SPEAR_PREVIEW_DROP * UP, direction);
}

glm::vec3 SpellCaster::CalculateTargetVector(glm::vec3 source, glm::vec3 target) const {
    glm::vec3 d = target - source;
    float t = std::min(MAX_FLIGHT_SECONDS, glm::length(d) / THROW_SPEED);
    // Already there: no throw, rather than a velocity of NaNs into the physics.
    if (t <= 0.f) return glm::vec3(0.f);
    glm::vec3 h{d.x, 0.f, d.z};
    float g = owner.GetWorld().GetPhysics().Gravity().y;
    glm::vec3 velocity = UnitOrZero(h) * (glm::length(h) / t);
    velocity.y = (d.y - 0.5f * g * t * t) / t;
    return velocity;
}

const engine::Template* SpellCaster::PoolTemplate(SkillEnum skill) const {
    UIHolder* ui = UI();
    if (!ui || Index(skill) >= std::size(SPELL_TEMPLATES)) return nullptr;
    if (engine::Template UIHolder::*member = SPELL_TEMPLATES[Index(skill)]) return &(ui->*member);
    auto skin = static_cast<size_t>(_playerService->GetMagicMissileTemplateSkin());
    return skin < ui->MagicMissileTemplates.size() ? &ui->MagicMissileTemplates[skin] : nullptr;
}

// ---- magic missile -------------------------------------------------------------------------

void SpellCaster::AssignProjectileParameters(ProjectileScript& projectile, SkillEnum skill) {
    projectile.DirectDamage = static_cast<float>(_playerService->GetSkillDamage(skill));
    projectile.IndirectDamage = static_cast<float>(_playerService->GetIndirectSkillDamage(skill));
    projectile.ExplosionRadius = _playerService->GetSkillExplosionRadius(skill);
}

void SpellCaster::LaunchMagicMissile(const engine::PointerEventData& data) {
    if (!SkillsAvailable[Index(SkillEnum::MagicMissile)]) return;  // resting or locked
    UIHolder* ui = UI();
    engine::Camera* camera = owner.MainCamera.Get();
    engine::GameObject* holder = owner.MainCameraHolder.Get();
    if (!ui || !camera || !holder) return;

    glm::vec2 screen = data.position;
    glm::vec3 near = camera->ScreenToWorldPoint({screen.x, screen.y, MISSILE_DEPTH});
    glm::vec3 origin = holder->GetTransform().Position();
    engine::RaycastHit hit;
    if (!owner.GetWorld().GetPhysics().Raycast(origin, near - origin, AIM_RAY_LENGTH, MissileRayMask(), hit))
        return;  // the sky: nothing cast, no rest

    // The screen's diagonal at the missiles' start depth: the plane they burst across.
    glm::vec3 diagonal =
        UnitOrZero(camera->ScreenToWorldPoint({screen.x + 1.f, screen.y + 1.f, MISSILE_DEPTH}) - near);
    float spread = std::min(MAX_SPREAD, hit.Distance / SPREAD_DISTANCE);
    auto skin = static_cast<size_t>(_playerService->GetMagicMissileTemplateSkin());
    if (skin >= ui->MagicMissileTemplates.size()) return;
    const engine::Template& source = ui->MagicMissileTemplates[skin];
    engine::Random& random = owner.GetRandom();

    for (int fired = 0; fired < _playerService->GetSpellBonusUnlock(SkillEnum::MagicMissile) + 1; ++fired) {
        IPoolable* pooled = _pool->Fetch(Spell(SkillEnum::MagicMissile).Pool, source);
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
                owner.GetWorld().CreateGameObject("MagicMissileTarget", hit.GetTransform());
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

void SpellCaster::CreateNewFireBall() {
    UIHolder* ui = UI();
    if (!ui) return;
    IPoolable* pooled = _pool->Fetch(Spell(SkillEnum::FireBall).Pool, ui->FireballTemplate);
    auto* fireball = dynamic_cast<ProjectileScript*>(pooled);
    if (!fireball) {
        if (pooled) pooled->Deactivate();
        CurrentFireball = {};
        return;
    }
    CurrentFireball = &fireball->GetGameObject();

    // Just in front of the camera, a pixel below the centre of the screen.
    if (engine::Camera* camera = owner.MainCamera.Get()) {
        int halfWidth = owner.GetWorld().ScreenWidth() / 2;
        int halfHeight = owner.GetWorld().ScreenHeight() / 2 - 1;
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

void SpellCaster::LaunchFireball() {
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
    if (UIHolder* ui = UI()) SetActive(ui->CollisionPredictorTarget, true);
}

void SpellCaster::PickupFireBall(const engine::PointerEventData& data) {
    if (!SkillsAvailable[Index(SkillEnum::FireBall)] || GrabberId) return;
    if (owner.TimeTween.IsActive() && !owner.TimeTween.IsComplete()) owner.TimeTween.Complete();
    if (!_playerService->Indestructible && _playerService->Hp > 0.f)
        owner.ChangeTimeScale(AIM_TIME_SCALE, PICKUP_SLOW_SECONDS, -1.f);
    GrabberId = data.pointerId;
    LastGrabberPosition = {data.position.x, data.position.y, 0.f};
    engine::GameObject* fireball = CurrentFireball.Get();
    engine::Camera* camera = owner.MainCamera.Get();
    if (fireball && camera)
        fireball->GetTransform().SetPosition(
            camera->ScreenToWorldPoint({data.position.x, data.position.y, FIREBALL_HOLD_DEPTH}));
    engine::Log::Info("Grabbing fireball");
}

// ---- magic spear -----------------------------------------------------------------------------

void SpellCaster::LaunchSpearhead(const engine::PointerEventData& data) {
    if (!SkillsAvailable[Index(SkillEnum::MagicSpear)]) return;
    UIHolder* ui = UI();
    engine::Camera* camera = owner.MainCamera.Get();
    engine::GameObject* holder = owner.MainCameraHolder.Get();
    if (!ui || !camera || !holder) return;

    glm::vec3 aimed = camera->ScreenToWorldPoint({data.position.x, data.position.y, SPEAR_DEPTH});
    glm::vec3 start = holder->GetTransform().Position() + SPEAR_HEIGHT * UP;
    glm::vec3 direction{aimed.x - start.x, 0.f, aimed.z - start.z};

    IPoolable* pooled = _pool->Fetch(Spell(SkillEnum::MagicSpear).Pool, ui->GroundTraceProjectileTemplate);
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

// ---- bolt fall -------------------------------------------------------------------------------

void SpellCaster::LaunchBoltFall() {
    if (!SkillsAvailable[Index(SkillEnum::BoltFall)]) return;

    // Straight down through the crystal, or without one, under 40 % of the screen's height.
    glm::vec3 origin, direction;
    if (CrystalController* crystal = owner.Crystal.Get()) {
        origin = crystal->GetTransform().Position() + UP;
        direction = -UP;
    } else {
        engine::Camera* camera = owner.MainCamera.Get();
        engine::GameObject* holder = owner.MainCameraHolder.Get();
        if (!camera || !holder) return;
        origin = holder->GetTransform().Position();
        glm::vec3 point = camera->ScreenToWorldPoint(
            {BOLT_SCREEN_X * static_cast<float>(owner.GetWorld().ScreenWidth()),
             BOLT_SCREEN_Y * static_cast<float>(owner.GetWorld().ScreenHeight()), BOLT_AIM_DEPTH});
        direction = point - origin;
    }
    engine::RaycastHit hit;
    if (!owner.GetWorld().GetPhysics().Raycast(origin, direction, AIM_RAY_LENGTH, MissileRayMask(), hit))
        return;  // no ground: no rest, the bolt fall stays selected
    glm::vec3 ground = hit.Point;

    engine::Handle<GameController> flow(&owner);
    auto releaseBolt = [flow, ground] {
        if (flow) flow->Spells().ReleaseBolt(ground);
    };
    // A second storm would replace the reference while both keep raining; the rest prevents it.
    LightningSequence = owner.GetTweens().CreateSequence();
    for (int bolts = 0;
         bolts < _playerService->GetSpellBonusUnlock(SkillEnum::BoltFall) * BOLTS_PER_UNLOCK + BASE_BOLTS;
         ++bolts)
        LightningSequence.AppendCallback(releaseBolt).AppendInterval(BOLT_INTERVAL);
    LightningSequence.SetLink(&owner);

    CooldownSkill(SkillEnum::BoltFall);
    SelectSkill(SkillEnum::MagicMissile, false);
}

void SpellCaster::ReleaseBolt(glm::vec3 ground) {
    UIHolder* ui = UI();
    if (!ui) return;
    IPoolable* pooled = _pool->Fetch(Spell(SkillEnum::BoltFall).Pool, ui->BoltFallTemplate);
    auto* bolt = dynamic_cast<ProjectileScript*>(pooled);
    if (!bolt) {
        if (pooled) pooled->Deactivate();
        return;
    }
    engine::Random& random = owner.GetRandom();
    float a = random.Range(-BOLT_SCATTER, BOLT_SCATTER);
    float b = random.Range(-BOLT_SCATTER, BOLT_SCATTER);
    bolt->Position(ground + glm::vec3(a, BOLT_HEIGHT, b));
    SetVelocity(*bolt, {0.f, -BOLT_SPEED, 0.f});
    AssignProjectileParameters(*bolt, SkillEnum::BoltFall);
    bolt->Launch();
}

}  // namespace velmora
