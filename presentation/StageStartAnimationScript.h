#pragma once
// The stage's title card. Over a darkening screen it pops the shield emblem,
// the stage caption and the stage number, raises a small 3D preview of every
// enemy kind the stage brings (drawn over the interface by the UI 3D camera,
// on the "OverUI" layer), lets each materialise out of a dissolve and offers
// the ready button. PlayAfterAnimation sends the previews away and clears the
// screen. Everything runs on real time, so it plays at full speed whatever the
// game's time scale.
//
// The flow switches the card's object on and calls PlayAnimation when a stage
// is started; the ready button's handler calls PlayAfterAnimation.
#include <array>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class Container;
class Image;
class ParticleSystem;
}  // namespace engine

namespace velmora {

class EnemyManager;
class Hider;
class PlayerService;

class StageStartAnimationScript : public engine::Component {
public:
    // Stands are this far apart, centred, and wait this far above their resting height.
    static constexpr float PREVIEW_SPACING = 5.5f;
    static constexpr float PREVIEW_RAISE = 50.f;
    // Beyond the outer stands' centres to the screen's edge: a body and some air.
    static constexpr float PREVIEW_ROOM = 2.2f;
    // The pale blue edge the previews materialise with.
    static constexpr glm::vec4 PREVIEW_EDGE_COLOR{0.58f, 0.85f, 1.f, 1.f};
    static constexpr float OVERLAY_ALPHA = 0.85f;
    static constexpr float CONTAINER_START_SCALE = 1.5f;
    static constexpr float CONTAINER_END_SCALE = 0.75f;
    static constexpr float CONTAINER_END_Y = -230.f;
    static constexpr float TEXT_SCALE = 0.65f;
    static constexpr float NUMBER_SCALE = 0.5f;
    static constexpr float PREVIEW_OVERSHOOT = 1.2f;
    static constexpr float UNDISSOLVE_SECONDS = 1.f;
    static constexpr float UI_VOLUME = 0.5f;
    static constexpr float WHOOSH_DELAY = 0.15f;

    // Scene settings.
    engine::Handle<velmora::EnemyManager> EnemyManager;
    engine::Handle<Hider> Container;  // holds the emblem, texts and number
    engine::Handle<engine::Image> Shield;
    engine::Handle<engine::GameObject> Text;
    engine::Handle<engine::Image> TextGlow;
    engine::Handle<engine::ParticleSystem> Particles;
    engine::Handle<engine::Image> PauseOverlay;
    std::array<engine::Template, 10> StageDigitTemplates;
    engine::Handle<engine::GameObject> StageNumberHolder;
    engine::Handle<engine::GameObject> CreaturePreviewHolder;
    // A stand for one preview: a sound source on itself, a particle effect below it.
    engine::Template CreaturePreviewTemplate;
    engine::Handle<engine::Camera> UI3DCamera;
    engine::Handle<Hider> ReadyButton;

    // Run-time state.
    engine::Sequence PrimarySequence;
    std::vector<engine::Handle<engine::GameObject>> CreaturePreviews;

    void Inject(engine::Container& container) override;

    // Builds and plays the title card.
    void PlayAnimation();
    // Resets the card and rebuilds its number and previews for the profile's stage.
    void Init();
    // Sends the card away (the ready button).
    void PlayAfterAnimation();

    // Resting local position of stand `index` of `count`: 5.5 apart, centred.
    static glm::vec3 PreviewRestingPosition(int index, int count);

private:
    // The preview's creature appears out of its dissolve, with its stand's sparkle and sound.
    void Materialise(engine::Handle<engine::GameObject> stand);
    // A creature's stand and preview, raised out of view and invisible.
    engine::GameObject* CreatePreview(const engine::Template& enemy, int index, int count);
    void SetCameraShown(bool shown);
    // Shrinks the row of previews, when it is wider than the screen, to fit it.
    void FitPreviewsToView(int count);

    engine::Container* _container = nullptr;
    PlayerService* _playerService = nullptr;
};

}  // namespace velmora
