#pragma once
// The ears of the scene (on the main camera). It also keeps the world's audio
// running: each frame it asks the audio system to render the frame, which does
// nothing when the world's loop has done so already.
#include "engine/scene/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    void LateUpdate() override;
};

}  // namespace engine
