#pragma once
// Plays a UI sound when its button is clicked or each time it is shown, through
// AudioRouter (volume 1, no delay).
#include "core/UIClipsEnum.h"
#include "engine/scene/Component.h"

namespace velmora {

class UIAudioPlayer : public engine::Component {
public:
    // Settings, named as the scene data names them.
    bool playOnClick = false;
    UIClipsEnum clickClip = UIClipsEnum::Click;
    bool playOnEnable = false;
    UIClipsEnum enableClip = UIClipsEnum::Click;

    // Adds the click listener to the object's button, if it has one.
    void Awake() override;
    void OnEnable() override;
};

}  // namespace velmora
