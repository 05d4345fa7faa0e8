/*
 * Plays the stage's opening and its exit. PlayAnimation calls Init, which rebuilds the stage
 * number and the creature previews and puts everything in its hidden start pose, then builds a
 * timed sequence that brings the parts in. PlayAfterAnimation cuts that short if needed and sends
 * the previews away. Both keep their sequence in PrimarySequence, so whichever comes next can
 * finish the one before. Both run on unscaled time, and their callbacks hold handles that are
 * checked before use.
 */
#include "presentation/StageStartAnimationScript.h"

#include <algorithm>

#include "core/AudioRouter.h"
#include "core/Hider.h"
#include "enemies/CreatureDissolver.h"
#include "enemies/EnemyManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Container.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "presentation/DigitRow.h"
#include "presentation/PresentationTweens.h"
#include "profile/PlayerService.h"

namespace velmora {

using engine::Ease;
using PT = PresentationTweens;

// Init and CreatePreview test these pointers: without a container neither digits nor previews are
// created.
void StageStartAnimationScript::Inject(engine::Container& container) {
    _container = &container;
    _playerService = &container.Resolve<PlayerService>();
}

// Centres the row on x = 0. Two stands sit half a spacing either side of it; three sit at minus
// one spacing, 0 and plus one spacing.
glm::vec3 StageStartAnimationScript::PreviewRestingPosition(int index, int count) {
    // n x 0.5 is not rounded: an odd count puts the middle stand at 0.
    float x = (static_cast<float>(index) - static_cast<float>(count) * 0.5f) * PREVIEW_SPACING +
              PREVIEW_SPACING * 0.5f;
    return {x, 0.f, 0.f};
}

void StageStartAnimationScript::FitPreviewsToView(int count) {
    engine::GameObject* holder = CreaturePreviewHolder.Get();
    engine::Camera* camera = UI3DCamera.Get();
    if (!holder) return;
    engine::Transform& row = holder->GetTransform();
    // Back to full size before measuring, or the shrink from an earlier stage would distort the
    // reach. It also leaves the row unscaled when the checks below return early.
    row.SetLocalScale(glm::vec3(1.f));
    if (!camera || count < 1) return;
    // At one depth the screen's x is linear in the row's x: the outer stand's
    // body, a little room included, must reach no further than the screen's edge.
    const float outer = PreviewRestingPosition(count - 1, count).x + PREVIEW_ROOM;
    const float centre = camera->WorldToScreenPoint(row.Position()).x;
    const float reach = camera->WorldToScreenPoint(row.TransformPoint({outer, 0.f, 0.f})).x - centre;
    // The nearer screen edge sets the limit, because the row may not be centred on the screen.
    const float room = std::min(centre, static_cast<float>(GetWorld().ScreenWidth()) - centre);
    // The row is only ever shrunk. With 500 pixels of room and a reach of 625 the scale becomes
    // 0.8; a reach of 400 leaves it at 1.
    if (reach > room && reach > 0.f && room > 0.f) row.SetLocalScale(glm::vec3(room / reach));
}

void StageStartAnimationScript::SetCameraShown(bool shown) {
    if (engine::Camera* camera = UI3DCamera.Get()) camera->GetGameObject().SetActive(shown);
}

engine::GameObject* StageStartAnimationScript::CreatePreview(const engine::Template& enemy, int index,
                                                             int count) {
    engine::GameObject* holder = CreaturePreviewHolder.Get();
    if (!holder || !_container) return nullptr;
    engine::GameObject* stand = _container->Instantiate(CreaturePreviewTemplate, &holder->GetTransform());
    if (!stand) return nullptr;
    engine::GameObject* creature = _container->Instantiate(enemy, &stand->GetTransform());
    if (!creature) {
        // A stand without its creature is removed, so CreaturePreviews holds only stands that have
        // one.
        GetWorld().Destroy(stand);
        return nullptr;
    }
    // The stand waits PREVIEW_RAISE away from its resting height; PlayAnimation brings it to y = 0
    // and PlayAfterAnimation sends it back.
    stand->GetTransform().SetLocalPosition(PreviewRestingPosition(index, count) +
                                           glm::vec3(0.f, PREVIEW_RAISE, 0.f));
    auto* dissolver = creature->AddComponent<CreatureDissolver>();
    dissolver->SwitchMaterials();
    dissolver->InstantDissolve();
    dissolver->SetColor(PREVIEW_EDGE_COLOR);
    // Only the camera that draws over the interface sees the previews; set after
    // the dissolver, whose smoke puff joins the creature's hierarchy.
    creature->SetLayerRecursively(engine::Layers::OverUI);
    // Only the creature is switched off. Its stand stays active and moves in empty, until
    // Materialise switches the creature on.
    creature->SetActive(false);
    return stand;
}

void StageStartAnimationScript::Init() {
    // Finishes an interrupted sequence before anything is reset, so that its end values are
    // overwritten by the start pose below and not the other way round.
    if (PrimarySequence.IsActive() && !PrimarySequence.IsComplete()) PrimarySequence.Complete(false);

    if (engine::GameObject* numbers = StageNumberHolder.Get(); numbers && _container)
        DigitRow::Build(*_container, *numbers, StageDigitTemplates,
                        _playerService ? _playerService->Stage : 1);

    if (engine::GameObject* holder = CreaturePreviewHolder.Get()) {
        engine::Transform& previews = holder->GetTransform();
        for (int i = 0; i < previews.ChildCount(); ++i)
            GetWorld().Destroy(&previews.GetChild(i)->GetGameObject());
    }
    // The old stands live until the frame ends, but no new sequence may pick them up.
    CreaturePreviews.clear();

    if (velmora::EnemyManager* manager = EnemyManager.Get()) {
        std::vector<engine::Template> types = manager->GetTypesForStage();
        int count = static_cast<int>(types.size());
        for (int i = 0; i < count; ++i)
            if (engine::GameObject* stand = CreatePreview(types[static_cast<size_t>(i)], i, count))
                CreaturePreviews.emplace_back(stand);
    }

    // Build lays the digits out by their own widths, so the holder can be shrunk to zero
    // afterwards; the sequence scales it up again.
    if (engine::GameObject* numbers = StageNumberHolder.Get())
        numbers->GetTransform().SetLocalScale(glm::vec3(0.f));
    if (Hider* container = Container.Get()) {
        container->GetTransform().SetLocalScale(glm::vec3(CONTAINER_START_SCALE));
        container->GetTransform().SetLocalPosition(glm::vec3(0.f));
    }
    if (engine::GameObject* holder = CreaturePreviewHolder.Get()) {
        holder->SetActive(true);
        // The position is reset before the fit, which measures from where the row stands on
        // screen.
        holder->GetTransform().SetLocalPosition(glm::vec3(0.f));
        FitPreviewsToView(static_cast<int>(CreaturePreviews.size()));
    }
    // Undoes the Hide calls of an earlier PlayAfterAnimation; the zero scale set below keeps the
    // button out of sight until its turn.
    if (Hider* container = Container.Get()) container->ShowImmediate();
    if (Hider* ready = ReadyButton.Get()) ready->ShowImmediate();
    if (engine::Image* shield = Shield.Get()) shield->GetTransform().SetLocalScale(glm::vec3(0.f));
    if (engine::GameObject* text = Text.Get()) text->GetTransform().SetLocalScale(glm::vec3(0.f));
    if (engine::Image* glow = TextGlow.Get()) glow->GetTransform().SetLocalScale(glm::vec3(0.f));
    if (Hider* ready = ReadyButton.Get()) ready->GetTransform().SetLocalScale(glm::vec3(0.f));
    if (engine::Image* overlay = PauseOverlay.Get()) {
        // The exit switches this object off when it completes, so it must be switched on again for
        // the fade, starting from alpha 0.
        overlay->GetGameObject().SetActive(true);
        overlay->Color.a = 0.f;
    }
    if (engine::ParticleSystem* particles = Particles.Get()) {
        // Clearing as well as stopping keeps leftover particles of an earlier run from showing
        // when the object is switched on again.
        particles->Stop(true, engine::StopBehaviorEnum::StopEmittingAndClear);
        particles->GetGameObject().SetActive(false);
    }
}

// Takes a handle because the call comes from a timed callback, by which time the stand may have
// been destroyed.
void StageStartAnimationScript::Materialise(engine::Handle<engine::GameObject> standHandle) {
    engine::GameObject* stand = standHandle.Get();
    if (!stand) return;
    // The creature is still inactive here, so the search has to include inactive children.
    if (auto* dissolver = stand->GetComponentInChildren<CreatureDissolver>(true)) {
        // Switched on while still fully dissolved, so it appears gradually and not whole at once.
        dissolver->GetGameObject().SetActive(true);
        dissolver->Undisolve(UNDISSOLVE_SECONDS);
    }
    if (auto* sparkle = stand->GetComponentInChildren<engine::ParticleSystem>(true)) sparkle->Play();
    if (auto* sound = stand->GetComponent<engine::AudioSource>()) sound->Play();
}

void StageStartAnimationScript::PlayAnimation() {
    Init();
    engine::TweenManager& tweens = GetTweens();
    engine::Sequence s = tweens.CreateSequence();
    engine::Handle<StageStartAnimationScript> self(this);

    s.InsertCallback(0.f, [self] {
        if (self) self->SetCameraShown(true);
    });
    s.Insert(0.f, PT::Alpha(tweens, PauseOverlay.Get(), OVERLAY_ALPHA, 0.5f, Ease::InOutCubic));
    s.InsertCallback(0.5f,
                     [] { AudioRouter::PlayUISound(UIClipsEnum::StageEndWhoosh1, WHOOSH_DELAY, UI_VOLUME); });
    s.Insert(0.5f, PT::Scale(tweens, PT::ObjectOf(Shield), glm::vec3(1.f), 0.25f, Ease::OutBounce));
    s.Insert(0.75f, PT::Scale(tweens, Text.Get(), glm::vec3(TEXT_SCALE), 0.25f, Ease::InOutCubic));
    s.Insert(1.f,
             PT::Scale(tweens, StageNumberHolder.Get(), glm::vec3(NUMBER_SCALE), 0.25f, Ease::InOutCubic));
    // The stands start 0.1 seconds apart and take 0.5 each: the third starts at 1.2 and lands at
    // 1.7.
    for (size_t i = 0; i < CreaturePreviews.size(); ++i)
        s.Insert(1.f + 0.1f * static_cast<float>(i),
                 PT::LocalYOutBack(tweens, CreaturePreviews[i].Get(), 0.f, 0.5f, PREVIEW_OVERSHOOT));
    engine::Handle<engine::ParticleSystem> particles = Particles;
    s.InsertCallback(1.25f, [particles] {
        if (!particles) return;
        particles->GetGameObject().SetActive(true);
        particles->Play();
    });
    s.Insert(1.25f, PT::Scale(tweens, PT::ObjectOf(TextGlow), glm::vec3(1.f), 0.25f, Ease::InOutCubic));
    engine::GameObject* container = PT::ObjectOf(Container);
    s.Insert(1.5f, PT::LocalY(tweens, container, CONTAINER_END_Y, 0.5f, Ease::InOutCubic));
    s.Insert(1.5f, PT::Scale(tweens, container, glm::vec3(CONTAINER_END_SCALE), 0.5f, Ease::InOutCubic));
    // Stand i lands at 1.5 + 0.1i and its creature appears at 1.5 + 0.2i, so none appears before
    // its stand is down. The third appears at 1.9, 0.2 seconds after landing. Changing either
    // interval alone can break this.
    for (size_t i = 0; i < CreaturePreviews.size(); ++i) {
        engine::Handle<engine::GameObject> stand = CreaturePreviews[i];
        s.InsertCallback(1.5f + 0.2f * static_cast<float>(i), [self, stand] {
            if (self) self->Materialise(stand);
        });
    }
    s.Insert(2.f, PT::Scale(tweens, PT::ObjectOf(ReadyButton), glm::vec3(1.f), 0.25f, Ease::OutBounce));
    // Holds the finished picture for a moment. With up to four previews the button is last to
    // settle, at 2.25, and the sequence ends at 2.75.
    s.AppendInterval(0.5f);
    s.SetUpdate(true).SetLink(this);
    PrimarySequence = s;
}

// May be called while the opening is still running. Completing that sequence puts its tweens at
// their end values, so the previews leave from their resting height and no old tween competes with
// the new ones.
void StageStartAnimationScript::PlayAfterAnimation() {
    AudioRouter::PlayUISound(UIClipsEnum::StageStart, 0.f, UI_VOLUME);
    if (Hider* container = Container.Get()) container->Hide();
    if (Hider* ready = ReadyButton.Get()) ready->Hide();
    // Previews that have not appeared yet stay invisible: the callbacks are skipped.
    if (PrimarySequence.IsActive() && !PrimarySequence.IsComplete()) PrimarySequence.Complete(false);

    engine::TweenManager& tweens = GetTweens();
    engine::Sequence s = tweens.CreateSequence();
    for (size_t i = 0; i < CreaturePreviews.size(); ++i)
        s.Insert(0.1f * static_cast<float>(i),
                 PT::LocalY(tweens, CreaturePreviews[i].Get(), PREVIEW_RAISE, 0.5f, Ease::InCubic));
    // The overlay clears in 0.25 seconds while the previews are still leaving; with three of them
    // the last is away at 0.7.
    s.Insert(0.f, PT::Alpha(tweens, PauseOverlay.Get(), 0.f, 0.25f, Ease::InOutCubic));
    engine::Handle<StageStartAnimationScript> self(this);
    // Overlay and camera are switched off only after the last preview has left, since the previews
    // would vanish in mid-move without their camera.
    s.OnComplete([self] {
        if (!self) return;
        if (engine::Image* overlay = self->PauseOverlay.Get()) overlay->GetGameObject().SetActive(false);
        self->SetCameraShown(false);
    });
    s.SetUpdate(true).SetLink(this);
    PrimarySequence = s;
}

}  // namespace velmora
