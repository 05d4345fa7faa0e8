/*
 * Presents one spell of the upgrade menu. FillView turns price, level, fragments and bonus from
 * the profile into texts, visibility and materials, while two real-time sequences animate the
 * reveal and the level-up. Show begins with Hide, because its pops grow the controls from the zero
 * scale that Hide leaves. PlayUpgradeEffect looks up the level of the skill FillView stored, so a
 * card should be filled before it is played. Inject has to run before FillView, which uses both
 * services unchecked.
 */
#include "menus/SpellCard.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Container.h"
#include "engine/ui/Button.h"
#include "engine/util/Log.h"
#include "profile/PlayerService.h"
#include "profile/SkillRepository.h"

namespace velmora {

namespace {

constexpr float DISSOLVE_SECONDS = 0.5f;
constexpr float POP_SECONDS = 0.25f;
constexpr float POP_OVERSHOOT = 1.5f;
constexpr glm::vec4 WHITE{1.f, 1.f, 1.f, 1.f};

template <class T>
void SetShown(const engine::Handle<T>& handle, bool shown) {
    if (T* item = handle.Get()) item->GetGameObject().SetActive(shown);
}

void StopAndClear(const engine::Handle<engine::ParticleSystem>& particles) {
    if (engine::ParticleSystem* p = particles.Get())
        p->Stop(true, engine::StopBehaviorEnum::StopEmittingAndClear);
}

void Play(const engine::Handle<engine::ParticleSystem>& particles) {
    if (engine::ParticleSystem* p = particles.Get()) p->Play();
}

// Out-back easing with a chosen overshoot (the engine's curve has the usual 1.70158).
float OutBack(float t, float overshoot) {
    // At t = 0, u is -1 and the terms cancel to 0; at t = 1, u is 0 and the result is exactly 1.
    // In between it passes 1: with an overshoot of 1.5 the peak is at t = 0.6, where u = -0.4
    // gives 1 - 0.16 + 0.24 = 1.08.
    float u = t - 1.f;
    return 1.f + (overshoot + 1.f) * u * u * u + overshoot * u * u;
}

}  // namespace

void SpellCard::Inject(engine::Container& c) {
    _playerService = &c.Resolve<PlayerService>();
    _skillRepository = &c.Resolve<SkillRepository>();
}

std::string SpellCard::FormatNumber(int value) {
    // Widening to long long first keeps the most negative int in range, whose absolute value does
    // not fit an int.
    std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A space goes in where the digits still to come are a multiple of three: for 12345 that
        // is i = 2, with 5 - 2 = 3 left, giving "12 345". The test i > 0 keeps 123 from starting
        // with a space.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

engine::Tween SpellCard::ScaleTo(engine::TweenManager& tweens, engine::GameObject* object, glm::vec3 scale,
                                 float duration, engine::Ease ease) {
    // The lambdas hold a handle and check it, since they run long after this call and the object
    // may be gone by then.
    engine::Handle<engine::GameObject> target(object);
    return tweens
        .To<glm::vec3>([target] { return target ? target->GetTransform().LocalScale() : glm::vec3(0.f); },
                       [target](glm::vec3 s) {
                           if (target) target->GetTransform().SetLocalScale(s);
                       },
                       scale, duration)
        .SetEase(ease)
        .SetUpdate(true)
        .SetLink(object);
}

engine::Tween SpellCard::PopIn(engine::TweenManager& tweens, engine::GameObject* object, float duration) {
    engine::Handle<engine::GameObject> target(object);
    // Time runs linearly because OutBack already shapes the curve in the setter; another ease
    // would bend it twice.
    return tweens
        .Float(0.f, 1.f, duration,
               [target](float t) {
                   if (target) target->GetTransform().SetLocalScale(glm::vec3(OutBack(t, POP_OVERSHOOT)));
               })
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .SetLink(object);
}

engine::GameObject* SpellCard::CardPicture() const {
    engine::Image* card = Card.Get();
    return card ? card->GetGameObject().Child(0) : nullptr;
}

void SpellCard::FillView(SkillEnum skill) {
    Skill = skill;
    int level = _playerService->GetSkillDamageLevel(skill);
    int fragments = _playerService->GetSpellFragments(skill);
    int bonus = _playerService->GetSpellBonusUnlock(skill);
    int cost = _skillRepository->GetDamageUpgradeCost(skill, level + 1);
    if (engine::Text* text = CostText.Get()) text->Value = FormatNumber(cost);

    // A bonus already won replaces the count, the button and the instructions. Without one, either
    // the button or the instructions show, depending on whether the fragments reach the threshold.
    if (bonus <= 0) {
        bool ready = fragments >= PlayerService::FRAGMENTS_TO_COMBINE;
        SetShown(CombineCount, true);
        SetShown(CombineBonus, false);
        if (engine::Text* count = CombineCount.Get()) {
            // The 100 is written into the text while the test uses FRAGMENTS_TO_COMBINE, so the
            // two have to be kept in step.
            count->Value = std::to_string(fragments) + "/100";
            count->Color = ready ? COMBINE_READY_COLOR : WHITE;
        }
        SetShown(CombineButton, ready);
        SetShown(CombineInstructions, !ready);
    } else {
        SetShown(CombineCount, false);
        SetShown(CombineButton, false);
        SetShown(CombineInstructions, false);
        SetShown(CombineBonus, true);
    }

    engine::GameObject* picture = CardPicture();
    engine::Image* pictureImage = picture ? picture->GetComponent<engine::Image>() : nullptr;
    if (level >= 1) {
        SetShown(LevelHolder, true);
        if (engine::Text* text = LevelText.Get()) text->Value = std::to_string(level);
        if (engine::Text* text = UpgradeButtonText.Get()) text->Value = "Upgrade";
        if (engine::Image* frame = CardFrame.Get()) frame->Material = engine::UIMaterialEnum::Normal;
    } else {
        if (engine::Text* text = UpgradeButtonText.Get()) text->Value = "Unlock";
        SetShown(LevelHolder, false);
        if (engine::Image* frame = CardFrame.Get()) frame->Material = DeactivatedMaterial;
        if (pictureImage) {
            pictureImage->Material = DeactivatedMaterial;
            pictureImage->Shine = false;
        }
    }

    if (engine::Image* button = UpgradeButton.Get())
        button->Material = _playerService->Gold < cost ? DeactivatedMaterial : engine::UIMaterialEnum::Normal;
}

void SpellCard::Show(float delay) {
    engine::Log::Info("Showing card!");
    // Sets the start pose, fully dissolved with the controls at scale 0; otherwise the pops would
    // begin on controls already visible at full size.
    Hide();
    engine::TweenManager& tweens = GetTweens();
    ShowSequence = tweens.CreateSequence();
    ShowSequence.SetUpdate(true).SetLink(this);
    if (delay > 0.f) ShowSequence.AppendInterval(delay);
    engine::Handle<engine::ParticleSystem> shine = UpgradeShine;
    ShowSequence.AppendCallback([shine] { Play(shine); });
    if (engine::Image* card = Card.Get()) {
        engine::Handle<engine::Image> image(card);
        card->Dissolve = 1.f;
        ShowSequence.Append(tweens
                                .Float(1.f, 0.f, DISSOLVE_SECONDS,
                                       [image](float d) {
                                           if (image) image->Dissolve = d;
                                       })
                                .SetEase(engine::Ease::OutQuad)
                                .SetLink(card));
    }
    engine::GameObject* button = UpgradeButton ? &UpgradeButton->GetGameObject() : nullptr;
    // Appended steps follow one another, so with the card and all three parts present the reveal
    // takes 0.5 + 3 x 0.25 = 1.25 seconds after the delay. A missing part leaves no gap.
    for (engine::GameObject* part : {button, CardCount.Get(), CombineHolder.Get()})
        if (part) ShowSequence.Append(PopIn(tweens, part, POP_SECONDS));
}

void SpellCard::Hide() {
    // The running reveal is ended before the pose is set, or its remaining tweens would go on
    // writing dissolve and scale over it.
    if (ShowSequence.IsActive()) ShowSequence.Complete(false);
    if (engine::Image* card = Card.Get()) card->Dissolve = 1.f;
    engine::GameObject* button = UpgradeButton ? &UpgradeButton->GetGameObject() : nullptr;
    for (engine::GameObject* part : {button, CardCount.Get(), CombineHolder.Get()})
        if (part) part->GetTransform().SetLocalScale(glm::vec3(0.f));
}

// The steps sit at fixed times: growth until 0.5, the shines at 0.5, the unlocked look at 0.6, the
// badge at 0.7, the shrink from 1.35 to 1.45, a shake until 1.65 and then the callback. Without a
// card the callback still waits that long.
void SpellCard::PlayUpgradeEffect(std::function<void()> callback) {
    StopUpgradeEffect();
    engine::TweenManager& tweens = GetTweens();
    engine::Handle<SpellCard> self(this);
    UpgradeSequence = tweens.CreateSequence();
    UpgradeSequence.SetUpdate(true).SetLink(this);
    engine::Log::Info("Playing upgrade effect");

    engine::GameObject* card = Card ? &Card->GetGameObject() : nullptr;
    if (card)
        UpgradeSequence.Insert(0.f,
                               ScaleTo(tweens, card, glm::vec3(UPGRADE_SCALE), 0.5f, engine::Ease::OutCubic));
    UpgradeSequence.InsertCallback(0.5f, [self] {
        if (!self) return;
        Play(self->UpgradeShine);
        Play(self->LevelChangeShine);
    });
    UpgradeSequence.InsertCallback(0.6f, [self] {
        if (!self) return;
        if (engine::Image* frame = self->CardFrame.Get()) frame->Material = engine::UIMaterialEnum::Normal;
        // The shine brings the picture its unlocked look: the grey of a locked
        // card goes with it, for good (a refill leaves an unlocked picture alone).
        if (engine::GameObject* picture = self->CardPicture())
            if (auto* image = picture->GetComponent<engine::Image>()) {
                image->Shine = true;
                image->Material = engine::UIMaterialEnum::Normal;
            }
    });
    UpgradeSequence.InsertCallback(0.7f, [self] {
        if (!self) return;
        // The level is read when this step runs, so the purchase has to be in the profile before
        // then.
        if (engine::Text* text = self->LevelText.Get())
            text->Value = std::to_string(self->_playerService->GetSkillDamageLevel(self->Skill));
        SetShown(self->LevelHolder, true);
    });
    if (card) {
        UpgradeSequence.Insert(1.35f, ScaleTo(tweens, card, glm::vec3(1.f), 0.1f, engine::Ease::OutCubic));
        engine::Transform* t = &card->GetTransform();
        engine::Handle<engine::GameObject> target(card);
        UpgradeSequence.Insert(
            1.45f, tweens
                       .Shake([target, t] { return target ? t->LocalEulerAngles() : glm::vec3(0.f); },
                              [target, t](glm::vec3 e) {
                                  if (target) t->SetLocalEulerAngles(e);
                              },
                              0.2f, glm::vec3(5.f), 0, 90.f, false, true)
                       .SetLink(card));
    }
    if (callback) {
        engine::Log::Info("Attaching callback");
        UpgradeSequence.InsertCallback(1.65f, [callback = std::move(callback)] {
            engine::Log::Info("Invoking spell callback");
            callback();
        });
    } else {
        engine::Log::Info("No callback to attach");
    }
}

void SpellCard::StopUpgradeEffect() {
    if (UpgradeSequence.IsActive()) {
        engine::Log::Info("Completing spell sequence");
        UpgradeSequence.Complete(true);
    }
    // Clearing comes after the completion, because the callbacks it runs can start these same
    // shines.
    StopAndClear(UpgradeShine);
    StopAndClear(LevelChangeShine);
}

}  // namespace velmora
