#pragma once
// The defeat emblem: a ribbon and its caption, a crystal and two shines fly
// together with whooshes and a burst of sparkles (2.5 s, real time); then the
// crystal floats for as long as the emblem shows, on game time (it stands
// still while the game is frozen), and Callback is called once.
//
// The flow switches the emblem's object on, calls PlayAnimation and sets
// Callback right after; Callback is read only when the assembly ends.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class ParticleSystem;
}  // namespace engine

namespace velmora {

class DefeatAnimationScript : public engine::Component {
public:
    static constexpr float ASSEMBLY_SECONDS = 2.5f;
    // The idle loop: the crystal floats between these local heights.
    static constexpr float CRYSTAL_LOW = 190.f;
    static constexpr float CRYSTAL_HIGH = 205.f;
    static constexpr float CRYSTAL_FLOAT_SECONDS = 5.f;

    // Scene settings.
    engine::Handle<engine::Image> Ribbon, RibbonText, Shine, Shine2, Crystal;
    engine::Handle<engine::ParticleSystem> Particles;
    // Called when the idle loop starts; set by the caller.
    std::function<void()> Callback;

    // Run-time state.
    engine::Sequence CrystalSequence;

    // Resets the emblem and plays the assembly; PlayAfterAnimation follows by itself.
    void PlayAnimation();
    // The hidden start pose; running sequences are stopped.
    void Init();
    // Starts the idle loop and calls Callback if set.
    void PlayAfterAnimation();

    const engine::Sequence& AssemblySequence() const { return assembly; }

private:
    engine::Sequence assembly;
};

}  // namespace velmora
