#pragma once
// The defeat emblem: a ribbon and its caption, a crystal and two shines fly
// together with whooshes and a burst of sparkles (2.5 s, real time); then the
// crystal floats for as long as the emblem shows, on game time (it stands
// still while the game is frozen), and Callback is called once.
#include "presentation/StageEndEmblem.h"

namespace velmora {

class DefeatAnimationScript : public StageEndEmblem {
public:
    static constexpr float ASSEMBLY_SECONDS = 2.5f;
    // The idle loop: the crystal floats between these local heights.
    static constexpr float CRYSTAL_LOW = 190.f;
    static constexpr float CRYSTAL_HIGH = 205.f;

    // Scene settings (the ribbon, its caption, the crystal and the particles are shared).
    engine::Handle<engine::Image> Shine, Shine2;

    // Resets the emblem and plays the assembly; PlayAfterAnimation follows by itself.
    void PlayAnimation();
    // The hidden start pose; running sequences are stopped.
    void Init();
    // Starts the idle loop and calls Callback if set.
    void PlayAfterAnimation();
};

}  // namespace velmora
