#pragma once
// The ad-targeting consent question, asked from the options panel's switch and
// from the summary's video button. The flow binds its buttons each time it asks,
// since the two askers go on differently after the answer.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
}

namespace velmora {

class Hider;

class AdsTargetingConsentPopup : public engine::Component {
public:
    engine::Handle<engine::Button> AcceptButton, DeclineButton;
    engine::Handle<velmora::Hider> Hider;  // slides the popup in and out
};

}  // namespace velmora
