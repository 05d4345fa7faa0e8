#pragma once
// A dissolve effect on a piece of the interface: one dissolve amount, from 0
// (fully shown) to 1 (fully dissolved), written into every image of the
// object's hierarchy (the interface draws an image's Dissolve as noise eating
// it away). Texts cannot dissolve, so they fade with the amount instead.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Text;
}

namespace velmora {

class UIDissolve : public engine::Component {
public:
    float DissolveAmount() const { return amount; }
    // Clamped to [0, 1].
    void SetDissolveAmount(float value);

    void Awake() override;

private:
    void Apply();

    struct FadingText {
        engine::Handle<engine::Text> Text;
        float Alpha = 1.f;  // its own alpha when fully shown
    };
    std::vector<FadingText> texts;
    bool textsFound = false;
    float amount = 0.f;
};

}  // namespace velmora
