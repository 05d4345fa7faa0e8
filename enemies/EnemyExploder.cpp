/*
 * Moves the creature in arcs along its path and ends with one leap onto the crystal. The end of a
 * hop calls StepCompleted, which starts the next hop or the pause before Attack; the end of the
 * leap calls Land, which does the damage. Both callbacks hold a handle, so neither acts on a
 * creature that is gone.
 */
#include "enemies/EnemyExploder.h"

#include <algorithm>

#include "crystal/Barrier.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "profile/PlayerService.h"

namespace velmora {

namespace {
engine::Tween JumpTo(engine::TweenManager& tweens, engine::Transform& body, glm::vec3 target,
                     float duration) {
    engine::Transform* t = &body;
    return tweens.Jump([t] { return t->Position(); }, [t](glm::vec3 p) { t->SetPosition(p); }, target,
                       EnemyExploder::JUMP_HEIGHT, 1, duration);
}
}  // namespace

void EnemyExploder::Move(glm::vec3 waypointPos) {
    Enemy::Move(waypointPos);
    engine::Handle<EnemyExploder> self(this);
    MoveTween = JumpTo(GetTweens(), GetTransform(), waypointPos, StepDuration())
                    .SetEase(engine::Ease::Linear)
                    .SetDelay(HOP_DELAY)
                    .SetLink(&GetGameObject())
                    .OnComplete([self] {
                        if (self) self->StepCompleted();
                    });
}

void EnemyExploder::StepCompleted() {
    // With five waypoints the walk ends at index 3, and the leap covers the rest.
    ContinueWalk(WaypointCount() - 2);
}

void EnemyExploder::Attack() {
    // FinishPath's second has already passed: the leap comes at the attack interval.
    engine::Handle<EnemyExploder> self(this);
    engine::Sequence leap = GetTweens().CreateSequence();
    // An AttackInterval of 2 leaves 1 second to wait; one below a second gives 0, not a negative
    // wait.
    leap.AppendInterval(std::max(0.f, AttackInterval - FINISH_PATH_ATTACK_DELAY))
        .Append(JumpTo(GetTweens(), GetTransform(), CrystalPos + glm::vec3(0.f, 1.f, 0.f), StepDuration())
                    .SetEase(engine::Ease::Linear))
        .AppendCallback([self] {
            if (self) self->Land();
        });
    leap.SetLink(&GetGameObject());
    AttackTween = leap;
}

void EnemyExploder::Land() {
    // Set before the health check, so HasLanded is true even when a dead creature lands without a
    // blast.
    landed = true;
    if (CurrentHealth <= 0.f) return;
    engine::GameObject* blast = SpawnEffect(impactTemplate, GetTransform().Position());
    if (_playerService) _playerService->TakeDamage(AttackDmg);
    if (CrystalBarrier) CrystalBarrier->HitBarrier(CrystalPos + glm::vec3(0.f, 1.f, 0.f), false);
    DestroyLater(blast, BLAST_LIFETIME);
}

}  // namespace velmora
