// GameController: the spell members as the rest of the game calls them, each a
// forward to the SpellCaster that keeps the selection, the rests, the aim and
// the casts (flow/SpellCaster.cpp).
#include "core/SpellTable.h"
#include "engine/scene/Container.h"
#include "flow/GameController.h"
#include "flow/SpellCaster.h"

namespace velmora {

// Gives callers one object for choosing, aiming and casting spells. A cast runs from a Select
// call, through OnPointerDown and FixedUpdate, which aim, to OnPointerUp, which launches whatever
// is selected. Every method dereferences spellCaster, so it must be set before the first call. The
// assertion stops the build if one of the two slow-motion scales is changed alone.
static_assert(GameController::AIM_TIME_SCALE == SpellCaster::AIM_TIME_SCALE);

SkillEnum GameController::SelectedSkill() const {
    return spellCaster->SelectedSkill;
}

void GameController::SelectMagicMissile() {
    spellCaster->Press(SkillEnum::MagicMissile);
}

void GameController::SelectFireball() {
    spellCaster->Press(SkillEnum::FireBall);
}

void GameController::SelectMagicSpear() {
    spellCaster->Press(SkillEnum::MagicSpear);
}

// Selects BoltFall despite the name; once past the lock and mana checks, the press itself tries
// the cast.
void GameController::SelectRockFall() {
    spellCaster->Press(SkillEnum::BoltFall);
}

void GameController::SelectSkill(SkillEnum skill, bool playAudio) {
    spellCaster->SelectSkill(skill, playAudio);
}

void GameController::CooldownSkill(SkillEnum skill) {
    spellCaster->CooldownSkill(skill);
}

// Completes the running rests early, so each spell becomes available through its own completion
// callback.
void GameController::ResetCooldowns() {
    spellCaster->ResetCooldowns();
}

void GameController::ShowSelectionHint() {
    spellCaster->ShowSelectionHint();
}

void GameController::OnPointerDown(const engine::PointerEventData& data) {
    spellCaster->OnPointerDown(data);
}

void GameController::OnPointerUp(const engine::PointerEventData& data) {
    spellCaster->OnPointerUp(data);
}

void GameController::CancelAim(int pointerId) {
    spellCaster->CancelAim(pointerId);
}

void GameController::OnGrabbed(const engine::PointerEventData& data) {
    spellCaster->OnGrabbed(data);
}

void GameController::FixedUpdate() {
    spellCaster->FixedUpdate();
}

void GameController::FireBallUpdate() {
    spellCaster->FireBallUpdate();
}

void GameController::MagicSpearUpdate() {
    spellCaster->MagicSpearUpdate();
}

// Flight time is distance / 25, capped at 3 s. A level throw over 50 units takes 2 s: 25 per
// second forward and, under a gravity of -10, 10 upward.
glm::vec3 GameController::CalculateTargetVector(glm::vec3 source, glm::vec3 target) const {
    return spellCaster->CalculateTargetVector(source, target);
}

void GameController::LaunchMagicMissile(const engine::PointerEventData& data) {
    spellCaster->LaunchMagicMissile(data);
}

void GameController::AssignProjectileParameters(ProjectileScript& projectile, SkillEnum skill) {
    spellCaster->AssignProjectileParameters(projectile, skill);
}

void GameController::CreateNewFireBall() {
    spellCaster->CreateNewFireBall();
}

// Throws at the last aimed point, so the aim must be updated before this call.
void GameController::LaunchFireball() {
    spellCaster->LaunchFireball();
}

void GameController::PickupFireBall(const engine::PointerEventData& data) {
    spellCaster->PickupFireBall(data);
}

void GameController::LaunchSpearhead(const engine::PointerEventData& data) {
    spellCaster->LaunchSpearhead(data);
}

void GameController::LaunchBoltFall() {
    spellCaster->LaunchBoltFall();
}

}  // namespace velmora
