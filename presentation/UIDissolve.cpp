/*
 * Applies one amount to a whole hierarchy: images are looked up afresh each time, so ones added
 * later are included, while texts are collected once with their own alpha.
 */
#include "presentation/UIDissolve.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace velmora {

void UIDissolve::Awake() {
    Apply();
}

void UIDissolve::SetDissolveAmount(float value) {
    amount = std::clamp(value, 0.f, 1.f);
    Apply();
}

void UIDissolve::Apply() {
    engine::GameObject& root = GetGameObject();
    if (!textsFound) {
        // The texts' own alphas are taken once, before the first fade touches them.
        for (engine::Text* text : root.GetComponentsInChildren<engine::Text>(true))
            texts.push_back({text, text->Color.a});
        textsFound = true;
    }
    for (engine::Image* image : root.GetComponentsInChildren<engine::Image>(true))
        image->Dissolve = amount;
    // Scales the stored alpha, not the current one, so repeated calls do not add up: 0.8 at amount
    // 0.25 gives 0.6.
    for (FadingText& fading : texts)
        if (engine::Text* text = fading.Text.Get()) text->Color.a = fading.Alpha * (1.f - amount);
}

}  // namespace velmora
