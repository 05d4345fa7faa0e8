#include "menus/SkinCard.h"

#include <functional>
#include <string>

#include "engine/render/SpriteRegistry.h"
#include "engine/scene/Container.h"
#include "engine/scene/Transform.h"
#include "menus/SkinMenuController.h"
#include "profile/PlayerService.h"
#include "profile/SkinStore.h"

namespace velmora {

namespace {

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

// The component form switches the component's whole object, not the component alone.
template <class T>
void SetActive(const engine::Handle<T>& component, bool active) {
    if (T* c = component.Get()) c->GetGameObject().SetActive(active);
}

}  // namespace

void SkinCard::Inject(engine::Container& c) {
    _playerService = &c.Resolve<PlayerService>();
    _skinStore = &c.Resolve<SkinStore>();
}

std::string SkinCard::IconSprite(const std::string& iconImage) {
    if (iconImage.empty()) return {};
    std::string path = ICON_PATH + iconImage;
    // An unregistered path becomes an empty string, which FillView takes as a sign to leave the
    // icon alone.
    return engine::SpriteRegistry::Default().Contains(path) ? path : std::string();
}

std::string SkinCard::FormatProgress(int cards, int cardsRequired) {
    return std::to_string(cards) + " / " + std::to_string(cardsRequired);
}

void SkinCard::FillView() {
    const velmora::MagicMissileSkin& record = _skinStore->GetSkin(MagicMissileSkin);
    if (engine::Text* name = Description.Get()) name->Value = record.DisplayName;
    // A missing sprite keeps the template's icon.
    if (engine::Image* icon = Icon.Get())
        if (std::string sprite = IconSprite(record.IconImage); !sprite.empty()) icon->Sprite = sprite;

    engine::Image* button = SelectButton.Get();
    engine::Text* label = SelectButtonText.Get();
    // Unlocked is tested before the card count, so leftover or missing cards cannot turn an owned
    // skin back into a claimable or locked one.
    if (_playerService->GetSkinCardUnlock(MagicMissileSkin)) {
        // An unlocked skin never keeps the grey of its locked days (a claim leaves it).
        if (engine::Image* icon = Icon.Get()) {
            icon->Shine = true;
            icon->Material = engine::UIMaterialEnum::Normal;
        }
        if (engine::Image* frame = Frame.Get()) frame->Material = engine::UIMaterialEnum::Normal;
        SetActive(SelectButtonGlow, false);
        SetActive(SelectButton, true);
        SetActive(UnlockProgressBarHolder, false);
        bool selected = _playerService->MagicMissileSkinSelected == MagicMissileSkin;
        if (label) label->Value = selected ? SELECTED_TEXT : SELECT_TEXT;
        if (button) button->Material = selected ? DisabledMaterial : engine::UIMaterialEnum::Normal;
        return;
    }

    if (engine::Image* icon = Icon.Get()) {
        icon->Shine = false;
        icon->Material = DisabledMaterial;
    }
    if (engine::Image* frame = Frame.Get()) frame->Material = DisabledMaterial;
    int cards = _playerService->GetSkinCardFragments(MagicMissileSkin);
    // At or above the requirement the set can be claimed: 5 of 5 and 6 of 5 both show the button,
    // 4 of 5 shows the bar.
    if (cards >= record.CardsRequired) {
        SetActive(SelectButtonGlow, true);
        SetActive(SelectButton, true);
        if (label) label->Value = CLAIM_TEXT;
        if (button) button->Material = engine::UIMaterialEnum::Normal;
        SetActive(UnlockProgressBarHolder, false);
    } else {
        SetActive(SelectButtonGlow, false);
        SetActive(SelectButton, false);
        SetActive(UnlockProgressBarHolder, true);
        if (engine::Text* text = UnlockProgressBarText.Get())
            text->Value = FormatProgress(cards, record.CardsRequired);
        // The casts keep the fraction: 3 of 5 fills 0.6 of the bar, where integer division would
        // give 0. CardsRequired exceeds the count in this branch, so it is not zero for a count of
        // zero or more.
        if (engine::Image* bar = UnlockProgressBar.Get())
            bar->FillAmount = static_cast<float>(cards) / static_cast<float>(record.CardsRequired);
    }
}

void SkinCard::Select() {
    if (_playerService->GetSkinCardUnlock(MagicMissileSkin)) {
        // The skin-changed event refills every card.
        _playerService->SetMagicMissileSkin(MagicMissileSkin);
        return;
    }
    velmora::SkinMenuController* menu = SkinMenuController.Get();
    if (!menu) return;
    // The callback can run long after this press, so it holds a handle and does nothing if the
    // card is gone by then.
    engine::Handle<SkinCard> self(this);
    bool claimed = menu->Claim(MagicMissileSkin, [self] {
        if (self) self->ShowUnlocked();
    });
    if (claimed) ShowContents(false);  // the claim card stands in for this one
}

void SkinCard::SayWhatUnlocks() {
    if (_playerService->GetSkinCardUnlock(MagicMissileSkin)) return;
    const velmora::MagicMissileSkin& record = _skinStore->GetSkin(MagicMissileSkin);
    // Needing 5 with 4 held gives 1 and the singular "card"; zero or less means the set is
    // complete.
    const int missing = record.CardsRequired - _playerService->GetSkinCardFragments(MagicMissileSkin);
    if (missing <= 0) return;  // its button claims it
    if (velmora::SkinMenuController* menu = SkinMenuController.Get())
        menu->ShowHint("Collect " + std::to_string(missing) + (missing == 1 ? " more card" : " more cards") +
                       " to unlock " + record.DisplayName);
}

// Touches just the icon and frame; the button and bar were already redrawn by the FillView that
// the menu's Claim makes when the claim card lights up.
void SkinCard::ShowUnlocked() {
    if (engine::Image* icon = Icon.Get()) {
        icon->Shine = true;
        icon->Material = engine::UIMaterialEnum::Normal;
    }
    if (engine::Image* frame = Frame.Get()) frame->Material = engine::UIMaterialEnum::Normal;
    ShowContents(true);
}

void SkinCard::ShowContents(bool shown) {
    engine::Transform& t = GetTransform();
    // Relies on the visible contents being the first children; the ChildCount test guards against
    // a shorter list.
    for (int i = 0; i < CONTENT_CHILDREN && i < t.ChildCount(); ++i)
        t.GetChild(i)->GetGameObject().SetActive(shown);
}

}  // namespace velmora
