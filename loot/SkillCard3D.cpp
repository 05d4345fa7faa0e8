/*
 * Dresses a spell's reward card and runs its motion. FillView looks the spell up in a sprite table
 * and writes title, frame and icon; Launch starts the rise and lets its completion start the bob,
 * so the two sequences run one after the other.
 */
#include "loot/SkillCard3D.h"

#include <iterator>

#include "engine/ui/Graphic.h"
#include "loot/LootTweens.h"

namespace velmora {

namespace {

struct CardSprites {
    const char* Frame;
    const char* Icon;
};

// Indexed by SkillEnum; chests never hold bolt-fall fragments, so it has none.
constexpr CardSprites SPRITES[] = {
    {"UI/UpgradeStore/upgrade_card_magic_missile", "UI/UpgradeStore/upgrade_skill_image_crystal"},
    {"UI/UpgradeStore/upgrade_card_fireball", "UI/UpgradeStore/upgrade_skill_image_fireball"},
    {"UI/UpgradeStore/upgrade_card_ice_spearhead", "UI/UpgradeStore/upgrade_skill_image_ice_spear"},
};

}  // namespace

void SkillCard3D::FillView() {
    if (engine::Text* name = NameText.Get()) name->Value = NAME;
    auto index = static_cast<size_t>(Skill);
    // A spell past the table's three rows returns here with its title set and its sprites
    // untouched.
    if (index >= std::size(SPRITES)) return;
    if (engine::Image* frame = SkillFrame.Get()) frame->Sprite = SPRITES[index].Frame;
    if (engine::Image* icon = SkillIcon.Get()) icon->Sprite = SPRITES[index].Icon;
}

void SkillCard3D::Launch() {
    // Rise and bob both move this object, so a repeated Launch must stop whichever is running
    // before it starts anew.
    if (ShowSequence.IsActive()) ShowSequence.Kill();
    if (idleSequence.IsActive()) idleSequence.Kill();
    RiseMotion motion;
    // High enough to stand clear of the chest's front, its name in view.
    motion.Rise = CLEAR_RISE;
    motion.Turn = TURN_DEGREES;
    ShowSequence = LootTweens::RiseAndSpin(GetTweens(), GetGameObject(), motion);
    engine::Handle<SkillCard3D> self(this);
    // The rise can end after the card is destroyed; the handle then tests false and no bob starts.
    ShowSequence.OnComplete([self] {
        if (self)
            self->idleSequence =
                LootTweens::Bob(self->GetTweens(), self->GetGameObject(), BOB_HEIGHT, BOB_SECONDS);
    });
}

}  // namespace velmora
