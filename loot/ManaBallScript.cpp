/*
 * Arrival switches the ball's particle object off and hands over to the base class's RewardPlayer;
 * recycling switches it on again, so a reused ball flies with its effect.
 */
#include "loot/ManaBallScript.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "profile/PlayerService.h"

namespace velmora {

void ManaBallScript::Credit() {
    if (_playerService) _playerService->GainManaPoints(1);
}

void ManaBallScript::OnArrived() {
    if (engine::GameObject* effect = EffectObject()) effect->SetActive(false);
    RewardPlayer();
}

void ManaBallScript::OnRecycled() {
    if (engine::GameObject* effect = EffectObject()) effect->SetActive(true);
}

engine::GameObject* ManaBallScript::EffectObject() const {
    const engine::Transform& transform = GetTransform();
    // The search takes in inactive objects, because OnRecycled has to find the effect that
    // OnArrived switched off.
    for (int i = 0; i < transform.ChildCount(); ++i)
        if (auto* effect =
                transform.GetChild(i)->GetGameObject().GetComponentInChildren<engine::ParticleSystem>(true))
            return &effect->GetGameObject();
    return nullptr;
}

}  // namespace velmora
