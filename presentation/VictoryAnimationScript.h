#pragma once
// The victory emblem: a ribbon and its caption, a crystal, a pair of wings, a
// pair of trumpets and two shines fly together with whooshes and sparkles
// (3 s, real time); then the crystal floats and the wings and trumpets sway
// for as long as the emblem shows, and Callback is called once.
#include "presentation/StageEndEmblem.h"

namespace velmora {

class VictoryAnimationScript : public StageEndEmblem {
public:
    static constexpr float ASSEMBLY_SECONDS = 3.f;
    // Resting-pose turns about the screen's depth axis, undone by the assembly.
    static constexpr float WING_LEFT_REST = 66.f;
    static constexpr float WING_RIGHT_REST = -66.f;
    static constexpr float TRUMPETS_LEFT_REST = -45.f;
    static constexpr float TRUMPETS_RIGHT_REST = 45.f;
    // The idle loop: the crystal floats between these local heights; the wings and trumpets sway this far.
    static constexpr float CRYSTAL_LOW = 15.f;
    static constexpr float CRYSTAL_HIGH = 30.f;
    static constexpr float WING_SWAY = 15.f;
    static constexpr float TRUMPET_SWAY = 10.f;
    static constexpr float SWAY_SECONDS = 4.f;

    // Scene settings (the ribbon, its caption, the crystal and the particles are shared).
    engine::Handle<engine::Image> WingLeft, WingRight, TrumpetsLeft, TrumpetsRight, Shine1, Shine2;

    // Run-time state (the crystal's float is shared).
    engine::Sequence WingSequence, TrumpetSequence;

    // Resets the emblem and plays the assembly; PlayAfterAnimation follows by itself.
    void PlayAnimation();
    // The hidden start pose; running sequences are stopped.
    void Init();
    // Starts the idle loops and calls Callback if set.
    void PlayAfterAnimation();
};

}  // namespace velmora
