#pragma once
// Lets code without a reference to the audio controller play a UI sound. Holds
// one registration; it reads as empty once the registering object is destroyed,
// so a sound played after the controller went with its scene is simply dropped.
#include "core/IUISoundPlayer.h"
#include "core/UIClipsEnum.h"

namespace engine {
class Object;
}

namespace velmora {

class AudioRouter {
public:
    // Makes `player` the target of every UI sound. `owner` is the scene object whose
    // destruction ends the registration; with no owner it lasts until replaced.
    // A null player clears the registration.
    static void Register(IUISoundPlayer* player, const engine::Object* owner);
    // Clears the registration when `player` is the one registered.
    static void Unregister(const IUISoundPlayer* player);
    // The registered player, or nullptr when there is none or its owner is gone.
    static IUISoundPlayer* Player();

    // Forwards to the player's PlayUISound(uiClip, volume, delay); note the order.
    // Does nothing while no player is registered.
    static void PlayUISound(UIClipsEnum uiClip, float delay = 0.f, float volume = 1.f);
};

}  // namespace velmora
