#pragma once
// Caps the frame rate: vertical sync off and a target frame rate instead.
#include "engine/scene/Component.h"

namespace velmora {

class FrameLimiter : public engine::Component {
public:
    int FrameRate = 60;

    void Start() override { Apply(); }
    // Applies the cap now (again after FrameRate has been changed).
    void Apply();
};

}  // namespace velmora
