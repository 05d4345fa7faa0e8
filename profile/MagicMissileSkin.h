#pragma once
// One skin of the catalogue.
#include <string>
#include <utility>

namespace velmora {

struct MagicMissileSkin {
    explicit MagicMissileSkin(std::string displayName) : DisplayName(std::move(displayName)) {}

    int CardsRequired = 20;   // skin cards needed to unlock it
    std::string DisplayName;  // shown in the skin menu
    std::string IconImage;    // icon sprite under "UI/Skins/Icons/"; empty for none
    int DropsAfterStage = 0;  // its cards drop once the profile's Stage is at least this
};

}  // namespace velmora
