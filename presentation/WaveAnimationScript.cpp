/*
 * Plays a wave banner as one tween sequence. PlayAnimation first calls Init, which ends an
 * unfinished run and sets the hidden start pose, then chains the slide in, caption reveal, number,
 * hold and slide out. Init builds the digits with their images disabled, and ShowNumber later
 * enables them under the same NumberHolder. Inject has to come first, because without a container
 * no digits are built.
 */
#include "presentation/WaveAnimationScript.h"

#include "core/AudioRouter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Container.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "presentation/DigitRow.h"
#include "presentation/PresentationTweens.h"
#include "presentation/UIDissolve.h"

namespace velmora {

using engine::Ease;
using PT = PresentationTweens;

void WaveAnimationScript::Inject(engine::Container& container) {
    _container = &container;
}

void WaveAnimationScript::Init(int wave) {
    // Must precede the pose reset below: a sequence still running would go on moving the same
    // holder and caption.
    if (sequence.IsActive() && !sequence.IsComplete()) sequence.Complete(false);

    GetGameObject().SetActive(true);
    if (engine::RectTransform* holder = MainHolder.Get()) {
        glm::vec2 at = holder->AnchoredPosition();
        // Only x changes, so the height set in the scene is kept. With the default XDisplacement
        // the banner travels from -2000 through 0 to 2000.
        holder->SetAnchoredPosition({-XDisplacement, at.y});
    }
    if (engine::ParticleSystem* trail = TrailParticles.Get())
        trail->Stop(true, engine::StopBehaviorEnum::StopEmittingAndClear);
    if (UIDissolve* dissolve = WaveTextDissolve.Get()) dissolve->SetDissolveAmount(1.f);

    if (engine::GameObject* numbers = NumberHolder.Get(); numbers && _container)
        for (engine::GameObject* digit : DigitRow::Build(*_container, *numbers, NumberTemplates, wave))
            for (engine::Image* image : digit->GetComponentsInChildren<engine::Image>(true))
                image->SetEnabled(false);
}

void WaveAnimationScript::ShowNumber() {
    AudioRouter::PlayUISound(UIClipsEnum::WaveNumberShow, 0.f, UI_VOLUME);
    if (engine::ParticleSystem* burst = NumberAppearenceParticleEffect.Get()) burst->Play();
    engine::GameObject* numbers = NumberHolder.Get();
    if (!numbers) return;
    // Digits of an earlier banner may still be waiting for the end of the frame.
    for (engine::Image* image : numbers->GetComponentsInChildren<engine::Image>(true))
        if (!image->GetGameObject().IsDestroyRequested()) image->SetEnabled(true);
}

void WaveAnimationScript::PlayAnimation(int wave) {
    Init(wave);
    engine::TweenManager& tweens = GetTweens();
    engine::GameObject* holder = PT::ObjectOf(MainHolder);
    // The callbacks run after this method has returned, so they hold handles by value and test
    // them before use.
    engine::Handle<WaveAnimationScript> self(this);
    engine::Handle<engine::ParticleSystem> trail = TrailParticles;
    engine::Handle<UIDissolve> dissolve = WaveTextDissolve;

    engine::Sequence s = tweens.CreateSequence();
    // Without a holder the banner keeps its timing, so what follows it does too.
    auto slide = [&](float x, Ease ease) {
        // The lambda captures locals by reference, so it may only be called inside this method.
        if (holder)
            s.Append(PT::LocalX(tweens, holder, x, SLIDE_SECONDS, ease, true));
        else
            s.AppendInterval(SLIDE_SECONDS);
    };
    s.AppendCallback([trail] {
        if (trail) trail->Play(true);
        AudioRouter::PlayUISound(UIClipsEnum::WaveIn, 0.f, UI_VOLUME);
    });
    slide(0.f, Ease::OutCubic);
    s.AppendCallback([] { AudioRouter::PlayUISound(UIClipsEnum::WaveTextShow, 0.f, TEXT_SHOW_VOLUME); });
    if (UIDissolve* caption = dissolve.Get())
        s.Append(tweens
                     .To<float>([dissolve] { return dissolve ? dissolve->DissolveAmount() : 0.f; },
                                [dissolve](float v) {
                                    if (dissolve) dissolve->SetDissolveAmount(v);
                                },
                                0.f, REVEAL_SECONDS)
                     .SetEase(Ease::InOutCubic)
                     .SetLink(caption));
    else
        s.AppendInterval(REVEAL_SECONDS);
    // Fires 1.5 s in: 0.5 s of slide plus 1 s of reveal, which is an empty interval of equal
    // length when there is no caption.
    s.AppendCallback([self] {
        if (self) self->ShowNumber();
    });
    s.AppendInterval(HOLD_SECONDS);
    s.AppendCallback([] { AudioRouter::PlayUISound(UIClipsEnum::WaveOut, 0.f, UI_VOLUME); });
    slide(XDisplacement, Ease::InCubic);
    s.SetUpdate(true).SetLink(this);
    // Kept so that the next Init can complete this run if it is unfinished.
    sequence = s;
}

}  // namespace velmora
