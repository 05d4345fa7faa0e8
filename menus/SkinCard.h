#pragma once
// One card of the skin menu: the skin's name and icon, and one button that
// selects an unlocked skin or claims a complete set; an incomplete set shows
// how many of its cards have been found. The card's first two child objects
// are its visible contents, hidden while the menu's claim card stands in for it.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "profile/MagicMissileSkinsEnum.h"

namespace velmora {

class PlayerService;
class SkinStore;
class SkinMenuController;

class SkinCard : public engine::Component {
public:
    static constexpr const char* ICON_PATH = "UI/Skins/Icons/";
    static constexpr const char* SELECT_TEXT = "Select";
    static constexpr const char* SELECTED_TEXT = "Selected";
    static constexpr const char* CLAIM_TEXT = "Claim";
    static constexpr int CONTENT_CHILDREN = 2;

    engine::Handle<engine::Text> Description;
    engine::Handle<engine::Text> SelectButtonText;
    engine::Handle<engine::Image> SelectButton;
    engine::Handle<engine::Image> SelectButtonGlow;
    engine::Handle<engine::Image> Icon;
    engine::Handle<engine::Image> Frame;
    engine::UIMaterialEnum DisabledMaterial = engine::UIMaterialEnum::Disabled;
    engine::Handle<engine::GameObject> UnlockProgressBarHolder;
    engine::Handle<engine::Image> UnlockProgressBar;
    engine::Handle<engine::Text> UnlockProgressBarText;

    // Set by the menu when it creates the card.
    MagicMissileSkinsEnum MagicMissileSkin = MagicMissileSkinsEnum::ArcaneMega;
    engine::Handle<velmora::SkinMenuController> SkinMenuController;

    void Inject(engine::Container& c) override;

    // Name, icon and the state of the skin: selected, selectable, claimable or in progress.
    void FillView();
    // The card's button.
    void Select();
    // A tap on the card itself: an incomplete set says how many cards it lacks.
    void SayWhatUnlocks();
    // The look of a skin just claimed, once the claim card has gone back.
    void ShowUnlocked();
    // The sprite FillView gives the icon: the skin's own when it is registered, else empty.
    static std::string IconSprite(const std::string& iconImage);
    // "3 / 5".
    static std::string FormatProgress(int cards, int cardsRequired);

private:
    void ShowContents(bool shown);

    PlayerService* _playerService = nullptr;
    SkinStore* _skinStore = nullptr;
};

}  // namespace velmora
