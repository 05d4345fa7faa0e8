#pragma once
// The hub crystal's slow idle turn about its vertical axis; the shatter stops it.
#include "engine/scene/Component.h"

namespace velmora {

class CrystalIdleRotation : public engine::Component {
public:
    float DegreesPerSecond = 12.f;
    void Update() override;
};

}  // namespace velmora
