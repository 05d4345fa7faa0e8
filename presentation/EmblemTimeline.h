#pragma once
// The assemblies of the stage-end emblems as tables: a step scales one part of
// the emblem to its pose (and turns it upright) from its start time, and may
// play a UI sound and the emblem's particles as it starts. Both emblems open
// with the same three steps (EMBLEM_OPENING: the ribbon, its caption and the
// crystal); each adds its own after them.
//
// An emblem type is a StageEndEmblem (Ribbon, RibbonText, Crystal, Particles)
// with parts of its own and PlayAfterAnimation, which the assembly calls at its end.
#include <functional>
#include <optional>
#include <span>

#include <glm/vec3.hpp>

#include "core/AudioRouter.h"
#include "core/UIClipsEnum.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "presentation/PresentationTweens.h"

namespace velmora {

struct EmblemSound {
    UIClipsEnum Clip;
    float Delay;
    float Volume;
};

template <class Emblem>
struct EmblemStep {
    float Start;
    float Duration;
    engine::Handle<engine::Image> Emblem::*Part;  // null: a moment without a move
    glm::vec3 Scale;
    engine::Ease Ease;
    bool TurnUpright = false;  // also turn it to 0 degrees about the screen's depth axis
    std::optional<EmblemSound> Sound = std::nullopt;
    bool PlayParticles = false;
};

inline constexpr glm::vec3 EMBLEM_POSE{1.f};
inline constexpr glm::vec3 EMBLEM_POSE_MIRRORED{-1.f, 1.f, 1.f};

template <class Emblem>
inline constexpr EmblemStep<Emblem> EMBLEM_OPENING[] = {
    {0.f, 0.5f, &Emblem::Ribbon, EMBLEM_POSE, engine::Ease::InCubic, false,
     EmblemSound{UIClipsEnum::StageEndWhoosh1, 0.15f, 0.5f}},
    {0.5f, 0.5f, &Emblem::RibbonText, EMBLEM_POSE, engine::Ease::InCubic, false,
     EmblemSound{UIClipsEnum::StageEndWhoosh2, 0.35f, 0.5f}},
    {1.f, 0.5f, &Emblem::Crystal, EMBLEM_POSE, engine::Ease::OutBounce, false,
     EmblemSound{UIClipsEnum::StageEndDefeatCrystal, 0.f, 0.5f}},
};

class EmblemTimeline {
public:
    // The emblem's assembly on unscaled time: the opening, then `steps`, then at
    // `seconds` the emblem's PlayAfterAnimation. The ending is a callback rather
    // than the sequence's completion, so that an interrupted assembly can be
    // finished without its sounds and without reaching it.
    template <class Emblem>
    static engine::Sequence Assemble(Emblem& emblem, std::span<const EmblemStep<Emblem>> steps,
                                     float seconds) {
        engine::TweenManager& tweens = emblem.GetTweens();
        engine::Sequence sequence = tweens.CreateSequence();
        Insert(sequence, tweens, emblem, std::span<const EmblemStep<Emblem>>(EMBLEM_OPENING<Emblem>));
        Insert(sequence, tweens, emblem, steps);
        engine::Handle<Emblem> self(&emblem);
        sequence.InsertCallback(seconds, [self] {
            if (self) self->PlayAfterAnimation();
        });
        sequence.SetUpdate(true).SetLink(&emblem);
        return sequence;
    }

    // The crystal's float once an emblem stands: up to `high`, down to `low`,
    // each in `seconds`, in-out quad, for ever. The time base is the caller's.
    static engine::Sequence FloatCrystal(engine::TweenManager& tweens, engine::GameObject* crystal,
                                         float high, float low, float seconds);

private:
    template <class Emblem>
    static void Insert(engine::Sequence& sequence, engine::TweenManager& tweens, Emblem& emblem,
                       std::span<const EmblemStep<Emblem>> steps) {
        using PT = PresentationTweens;
        for (const EmblemStep<Emblem>& step : steps) {
            if (step.Sound || step.PlayParticles) {
                engine::Handle<engine::ParticleSystem> particles;
                if (step.PlayParticles) particles = emblem.Particles;
                sequence.InsertCallback(step.Start, [sound = step.Sound, particles] {
                    if (sound) AudioRouter::PlayUISound(sound->Clip, sound->Delay, sound->Volume);
                    if (particles) particles->Play();
                });
            }
            if (!step.Part) continue;
            engine::GameObject* part = PT::ObjectOf(emblem.*step.Part);
            sequence.Insert(step.Start, PT::Scale(tweens, part, step.Scale, step.Duration, step.Ease));
            if (step.TurnUpright)
                sequence.Insert(step.Start, PT::RotateZ(tweens, part, 0.f, step.Duration, step.Ease));
        }
    }
};

}  // namespace velmora
