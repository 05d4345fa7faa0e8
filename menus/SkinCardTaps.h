#pragma once
// Under the skin menu's cards: a tap that lands on a card but on none of its
// buttons goes to that card, so that a locked one can say what it needs.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace velmora {

class SkinMenuController;

class SkinCardTaps : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Handle<SkinMenuController> Menu;

    void OnPointerClick(const engine::PointerEventData& data) override;
};

}  // namespace velmora
