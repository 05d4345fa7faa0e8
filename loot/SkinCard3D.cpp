/*
 * Shows a won skin's name and icon on its card, then plays a rise with spin and growth, followed
 * by a bob that the rise's completion starts.
 */
#include "loot/SkinCard3D.h"

#include "engine/ui/Graphic.h"
#include "loot/LootTweens.h"

namespace velmora {

void SkinCard3D::FillView() {
    if (engine::Text* name = NameText.Get()) name->Value = Skin.DisplayName;
    // A skin without an icon name keeps the sprite the image already had.
    if (engine::Image* icon = SkinIcon.Get(); icon && !Skin.IconImage.empty())
        icon->Sprite = ICON_PATH + Skin.IconImage;
}

void SkinCard3D::Launch() {
    // Stops both motions first, as two sequences moving one object would fight over its position.
    if (ShowSequence.IsActive()) ShowSequence.Kill();
    if (idleSequence.IsActive()) idleSequence.Kill();
    RiseMotion motion;
    // High enough to stand clear of the chest's front, its name in view.
    motion.Rise = CLEAR_RISE;
    motion.Settle = 0.1f;
    motion.Forward = 0.3f;
    motion.Right = 0.1f;
    motion.Turn = TURN_DEGREES;
    motion.Scale = glm::vec3(FINAL_SCALE);
    ShowSequence = LootTweens::RiseAndSpin(GetTweens(), GetGameObject(), motion);
    engine::Handle<SkinCard3D> self(this);
    ShowSequence.OnComplete([self] {
        if (self)
            self->idleSequence =
                LootTweens::Bob(self->GetTweens(), self->GetGameObject(), BOB_HEIGHT, BOB_SECONDS);
    });
}

}  // namespace velmora
