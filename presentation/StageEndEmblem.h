#pragma once
// What the two stage-end emblems share: a ribbon and its caption, a crystal and
// the particles of the assembly (each emblem adds parts of its own), the
// callback once the assembly has ended, the assembly itself and the crystal's
// float after it. Each emblem's assembly is a table of EmblemTimeline steps.
//
// The flow switches the emblem's object on, calls PlayAnimation and sets
// Callback right after; Callback is read only when the assembly ends.
#include <functional>
#include <initializer_list>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class ParticleSystem;
}  // namespace engine

namespace velmora {

class StageEndEmblem : public engine::Component {
public:
    // Once the emblem stands its crystal floats up and down, this long each way.
    static constexpr float CRYSTAL_FLOAT_SECONDS = 5.f;

    // Scene settings.
    engine::Handle<engine::Image> Ribbon, RibbonText, Crystal;
    engine::Handle<engine::ParticleSystem> Particles;
    // Called when the idle loop starts; set by the caller.
    std::function<void()> Callback;

    // Run-time state.
    engine::Sequence CrystalSequence;

    const engine::Sequence& AssemblySequence() const { return assembly; }

protected:
    // The hidden start pose: the assembly is finished without its sounds and its
    // ending (an interrupted assembly never starts the idle loop or calls back),
    // the crystal's float is stopped, the emblem and its parts (the shared ones
    // and `own`) are shrunk to nothing and the particles stopped.
    void ResetPose(std::initializer_list<engine::Handle<engine::Image>*> own);
    // The crystal floats up to `high` and down to `low` for ever: on real time,
    // or on the game's (standing still while it is frozen).
    void FloatCrystal(float high, float low, bool realTime);

    engine::Sequence assembly;
};

}  // namespace velmora
