#pragma once
// The presentation copy of a captured chest. It waits, switched off, in the
// profile's list of chests gained; on the summary's 3D stage it drops in, and
// the player opens one (its animation, then its content) while the others
// disappear. Everything runs on real time: the world behind is in slow motion.
#include <string>

#include "core/ChestDropTypeEnum.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class AudioSource;
class Container;
class ParticleSystem;
}  // namespace engine

namespace velmora {

class GameEventBus;

class UIChest : public engine::Component {
public:
    static constexpr const char* OPEN_TRIGGER = "Open";
    static constexpr float OPEN_SECONDS = 2.4f;  // the opening animation
    static constexpr float DISAPPEAR_SECONDS = 0.5f;

    // Sprite shown in the HUD chest slot for this kind of chest.
    std::string Icon;
    // Not read by the opening, which draws its own content.
    ChestDropTypeEnum DropType = ChestDropTypeEnum::Gold;
    engine::Handle<engine::GameObject> Chest;
    engine::Handle<engine::ParticleSystem> OpenEffect, WaveEffect, DisappearCloud;
    engine::Handle<engine::AudioSource> AudioSource;
    engine::AudioClipPtr DropClip, OpenClip, DisappearClip;

    void Inject(engine::Container& container) override;

    // Plays the opening animation, then Drop.
    void Open();
    // The chest opens: its effects, and ChestOpenedEvent with a drawn content
    // (gold or a skin card, even odds) for the flow to settle and pay.
    void Drop();
    // Puffs away (the chests not chosen).
    void Disappear();

private:
    void PlayOnce(const engine::AudioClipPtr& clip);

    GameEventBus* _eventBus = nullptr;
    engine::Sequence MovementSequence;
};

}  // namespace velmora
