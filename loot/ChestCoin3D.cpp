/*
 * Runs the gold piece's rise, then starts its idle bob from the rise's completion callback.
 */
#include "loot/ChestCoin3D.h"

#include "engine/render/ParticleSystem.h"
#include "loot/LootTweens.h"

namespace velmora {

void ChestCoin3D::Launch() {
    if (engine::ParticleSystem* effect = CoinFlyEffect.Get()) effect->Play(true);
    // Both are stopped first, so a repeated launch doesn't leave older sequences moving the same
    // piece.
    if (ShowSequence.IsActive()) ShowSequence.Kill();
    if (idleSequence.IsActive()) idleSequence.Kill();
    RiseMotion motion;
    motion.Turn = TURN_DEGREES;
    ShowSequence = LootTweens::RiseAndSpin(GetTweens(), GetGameObject(), motion);
    engine::Handle<ChestCoin3D> self(this);
    ShowSequence.OnComplete([self] {
        if (self)
            self->idleSequence =
                LootTweens::Bob(self->GetTweens(), self->GetGameObject(), BOB_HEIGHT, BOB_SECONDS);
    });
}

}  // namespace velmora
