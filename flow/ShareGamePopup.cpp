#include "flow/ShareGamePopup.h"

#include <glm/vec2.hpp>

#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"

namespace velmora {

namespace {

// A relative, blendable move of the icon's anchored y: it adds to whatever else moves the icon.
engine::Tween MoveIconBy(engine::TweenManager& tweens, engine::RectTransform& icon, float dy) {
    engine::Handle<engine::RectTransform> ref(&icon);
    return tweens
        .To<float>([ref] { return ref ? ref->AnchoredPosition().y : 0.f; },
                   [ref](float y) {
                       if (ref) ref->SetAnchoredPosition({ref->AnchoredPosition().x, y});
                   },
                   dy, ShareGamePopup::BOB_SECONDS)
        .SetRelative()
        .SetBlendable()
        .SetEase(engine::Ease::InOutCubic);
}

}  // namespace

void ShareGamePopup::OnEnable() {
    if (mageIconSequence.IsActive()) return;  // started at the first activation, loops for ever
    engine::RectTransform* icon = MageIcon.Get();
    if (!icon) return;
    engine::TweenManager& tweens = GetTweens();
    mageIconSequence = tweens.CreateSequence();
    mageIconSequence.Append(MoveIconBy(tweens, *icon, -BOB_DISTANCE))
        .Append(MoveIconBy(tweens, *icon, BOB_DISTANCE));
    mageIconSequence.SetLoops(-1).SetLink(icon);
}

}  // namespace velmora
