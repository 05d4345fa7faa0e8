/*
 * Finds which skin card lies under a click by testing the screen rectangles of the menu's cards in
 * list order, and asks the first one hit to say what it still needs.
 */
#include "menus/SkinCardTaps.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "menus/SkinCard.h"
#include "menus/SkinMenuController.h"

namespace velmora {

void SkinCardTaps::OnPointerClick(const engine::PointerEventData& data) {
    SkinMenuController* menu = Menu.Get();
    if (!menu) return;
    for (const auto& [skin, handle] : menu->MagicMissileSkinCards) {
        SkinCard* card = handle.Get();
        auto* rect = card ? card->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
        // Cards that are gone or switched off are passed over, so a hidden card cannot take the
        // tap.
        if (!rect || !card->GetGameObject().ActiveInHierarchy()) continue;
        const engine::Rect area = rect->ScreenRect();
        if (data.position.x >= area.min.x && data.position.x <= area.max.x && data.position.y >= area.min.y &&
            data.position.y <= area.max.y) {
            card->SayWhatUnlocks();
            return;
        }
    }
}

}  // namespace velmora
