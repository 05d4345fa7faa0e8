/*
 * Reveals a slot's icon with one sequence: the shine's alpha goes to 1, the icon's object is
 * switched on, and the alpha goes back to 0. Show and Hide both complete a running sequence before
 * they touch the slot.
 */
#include "loot/UIChestSlot.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace velmora {

namespace {

engine::Tween FadeAlpha(engine::TweenManager& tweens, engine::Image& image, float alpha, float seconds) {
    // The tween works through a handle: once the image is gone, reads give 0 and writes do
    // nothing.
    engine::Handle<engine::Image> target(&image);
    return tweens
        .To<float>([target] { return target ? target->Color.a : 0.f; },
                   [target](float a) {
                       if (target) target->Color.a = a;
                   },
                   alpha, seconds)
        .SetEase(engine::Ease::InOutCubic)
        .SetLink(&image);
}

}  // namespace

void UIChestSlot::Show() {
    if (ShowSequence.IsActive()) ShowSequence.Complete();
    engine::Handle<engine::Image> icon = ChestIcon;
    engine::Sequence sequence = GetTweens().CreateSequence();
    if (engine::Image* shine = Shine.Get()) {
        sequence.Append(FadeAlpha(GetTweens(), *shine, 1.f, SHINE_IN_SECONDS));
        sequence.AppendCallback([icon] {
            if (icon) icon->GetGameObject().SetActive(true);
        });
        sequence.Append(FadeAlpha(GetTweens(), *shine, 0.f, SHINE_OUT_SECONDS));
    } else {
        // Without a shine the icon still appears, through a sequence that takes no time.
        sequence.AppendCallback([icon] {
            if (icon) icon->GetGameObject().SetActive(true);
        });
    }
    sequence.SetUpdate(true);
    sequence.SetLink(this);
    ShowSequence = sequence;
}

void UIChestSlot::Hide() {
    // Finished first, because a flash still in its first 0.1 s would otherwise switch the icon on
    // again after this hid it.
    if (ShowSequence.IsActive()) ShowSequence.Complete();
    if (engine::Image* icon = ChestIcon.Get()) icon->GetGameObject().SetActive(false);
}

}  // namespace velmora
