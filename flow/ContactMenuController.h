#pragma once
// The options panel: its four link buttons open the game's and the studio's
// web pages in the system browser. The addresses are deployment settings; the
// panel itself is opened and closed by the game flow.
#include <string>

#include "engine/scene/Component.h"

namespace velmora {

class ContactMenuController : public engine::Component {
public:
    static constexpr const char* TERMS_OF_SERVICE_PATH = "/terms-of-service";
    static constexpr const char* SUPPORT_PATH = "/support";

    std::string GameSiteUrl = "https://www.velmora-game.com";  // no trailing slash
    std::string StudioSiteUrl = "https://www.tolvane-studio.com";

    void OpenToS();
    void OpenSite();
    void OpenTolvane();
    void OpenSupport();
};

}  // namespace velmora
