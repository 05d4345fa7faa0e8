/*
 * Plays a chest's two endings, opening or vanishing, as sequences kept in one member, so each
 * start first completes whatever still runs. Open triggers the animation and waits, then Drop
 * plays the effects, draws the content and announces it on the event bus; paying it out is left to
 * the listeners.
 */
#include "loot/UIChest.h"

#include "core/GameEventBus.h"
#include "core/GameEvents.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Container.h"
#include "engine/util/Random.h"
#include "loot/LootTweens.h"

namespace velmora {

void UIChest::Inject(engine::Container& container) {
    _eventBus = &container.Resolve<GameEventBus>();
}

void UIChest::PlayOnce(const engine::AudioClipPtr& clip) {
    if (engine::AudioSource* source = AudioSource.Get(); source && clip) source->PlayOneShot(clip);
}

void UIChest::Open() {
    if (MovementSequence.IsActive()) MovementSequence.Complete();
    if (auto* animator = GetGameObject().GetComponentInChildren<engine::Animator>(true))
        animator->SetTrigger(OPEN_TRIGGER);
    engine::Handle<UIChest> self(this);
    MovementSequence = GetTweens().CreateSequence();
    // The sequence does not watch the animation, it just waits; a longer or shorter clip needs
    // OPEN_SECONDS changed with it.
    MovementSequence.AppendInterval(OPEN_SECONDS);
    MovementSequence.AppendCallback([self] {
        if (self) self->Drop();
    });
    MovementSequence.SetUpdate(true);
    MovementSequence.SetLink(this);
}

void UIChest::Drop() {
    if (engine::ParticleSystem* wave = WaveEffect.Get()) wave->Stop(true);
    if (engine::ParticleSystem* open = OpenEffect.Get()) open->Play(true);
    PlayOnce(OpenClip);

    ChestOpenedEvent opened;
    opened.DropType = GetRandom().Range(0, 2) == 0 ? ChestDropTypeEnum::Gold : ChestDropTypeEnum::SkinCard;
    // The pointer owns nothing and holds only as long as this chest lives.
    opened.ChestTrans = &GetTransform();
    if (_eventBus) _eventBus->Trigger(opened);
}

void UIChest::Disappear() {
    if (MovementSequence.IsActive()) MovementSequence.Complete();
    engine::Handle<engine::ParticleSystem> cloud = DisappearCloud;
    MovementSequence = GetTweens().CreateSequence();
    MovementSequence.AppendCallback([cloud] {
        if (cloud) cloud->Play(true);
    });
    // Without a chest object the sequence consists of the cloud's callback alone.
    if (engine::GameObject* chest = Chest.Get())
        MovementSequence.Append(LootTweens::ScaleTo(GetTweens(), *chest, glm::vec3(0.f), DISAPPEAR_SECONDS,
                                                    engine::Ease::InCubic));
    MovementSequence.SetUpdate(true);
    MovementSequence.SetLink(this);
    PlayOnce(DisappearClip);
}

}  // namespace velmora
