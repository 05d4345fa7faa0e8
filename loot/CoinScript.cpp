/*
 * Supplies the coin's own part of a pickup: the spin, the bounce sound, the credit and the look.
 * The hooks hide the mesh on arrival and show it again on recycling, so a reused coin is visible.
 */
#include "loot/CoinScript.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/util/Random.h"
#include "profile/PlayerService.h"

namespace velmora {

void CoinScript::Start() {
    // The tween's setter tests this handle on every step, because the coin may be destroyed while
    // the tween exists.
    engine::Handle<engine::GameObject> self(&GetGameObject());
    // Standing on its edge (90 about z), a full turn about the vertical, for ever.
    RotationTween = GetTweens()
                        .Float(0.f, 360.f, SPIN_SECONDS,
                               [self](float degrees) {
                                   if (self) self->GetTransform().SetLocalEulerAngles({0.f, degrees, 90.f});
                               })
                        .SetEase(engine::Ease::Linear)
                        .SetLoops(-1, engine::LoopType::Restart)
                        .SetLink(&GetGameObject());
}

void CoinScript::OnCollisionEnter(const engine::Collision&) {
    PlayWithRandomPitch(BounceClip, BOUNCE_VOLUME);
}

void CoinScript::OnLaunched() {
    GetTransform().SetLocalEulerAngles({0.f, static_cast<float>(GetRandom().Range(0, 360)), 0.f});
}

void CoinScript::Credit() {
    // Without a player service the credit is skipped.
    if (_playerService) _playerService->ReceiveGold(1);
}

void CoinScript::OnArrived() {
    ShowLook(false);
}

void CoinScript::OnRecycled() {
    ShowLook(true);
}

void CoinScript::ShowLook(bool shown) {
    // Only the renderer is switched; the object itself stays active.
    if (auto* renderer = GetGameObject().GetComponentInChildren<engine::MeshRenderer>(true))
        renderer->SetEnabled(shown);
}

}  // namespace velmora
