#pragma once
// The two mixer levels the game switches between (the audio controller):
// quieter while a menu, the pause or a video holds the game, full in play.
// The menus below the flow reach it through this.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace velmora {

class IGameVolume {
public:
    virtual ~IGameVolume() = default;
    virtual void SetPauseVolume() = 0;
    virtual void SetInGameVolume() = 0;

    // The volume control behind a scene reference, or nullptr when it is gone or is none.
    static IGameVolume* From(const engine::Handle<engine::Component>& reference) {
        return dynamic_cast<IGameVolume*>(reference.Get());
    }
};

}  // namespace velmora
