#pragma once
// The banner that sweeps across the screen as each wave after the first
// begins: it slides in from the left with a trail, reveals its caption out of
// a dissolve, shows the wave number, waits, and slides out to the right, where
// it stays. 3.5 s in all, on real time.
#include <array>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"

namespace engine {
class Container;
class ParticleSystem;
class RectTransform;
}  // namespace engine

namespace velmora {

class UIDissolve;

class WaveAnimationScript : public engine::Component {
public:
    static constexpr float SLIDE_SECONDS = 0.5f;
    static constexpr float REVEAL_SECONDS = 1.f;
    static constexpr float HOLD_SECONDS = 1.5f;
    static constexpr float UI_VOLUME = 0.5f;
    static constexpr float TEXT_SHOW_VOLUME = 0.25f;

    // Scene settings.
    engine::Handle<engine::RectTransform> MainHolder;
    std::array<engine::Template, 10> NumberTemplates;  // each with an image
    engine::Handle<UIDissolve> WaveTextDissolve;
    engine::Handle<engine::GameObject> NumberHolder;
    engine::Handle<engine::ParticleSystem> NumberAppearenceParticleEffect;
    engine::Handle<engine::ParticleSystem> TrailParticles;

    // How far off screen the banner waits, in interface units.
    float XDisplacement = 2000.f;

    void Inject(engine::Container& container) override;

    // Sets the banner up for `wave` and plays it.
    void PlayAnimation(int wave);
    // Finishes a banner still running, puts this one off screen to the left,
    // dissolved, with the wave's digits built but not yet shown.
    void Init(int wave);

    const engine::Sequence& CurrentSequence() const { return sequence; }

private:
    void ShowNumber();

    engine::Container* _container = nullptr;
    engine::Sequence sequence;
};

}  // namespace velmora
