/*
 * Builds each address from the two site settings and passes it to the platform; the paths bring
 * their own leading slash, so the settings must not end in one.
 */
#include "flow/ContactMenuController.h"

#include "engine/platform/Platform.h"
#include "engine/scene/World.h"

namespace velmora {

void ContactMenuController::OpenToS() {
    GetWorld().GetPlatform().OpenURL(GameSiteUrl + TERMS_OF_SERVICE_PATH);
}

void ContactMenuController::OpenSite() {
    GetWorld().GetPlatform().OpenURL(GameSiteUrl);
}

void ContactMenuController::OpenTolvane() {
    GetWorld().GetPlatform().OpenURL(StudioSiteUrl);
}

void ContactMenuController::OpenSupport() {
    GetWorld().GetPlatform().OpenURL(GameSiteUrl + SUPPORT_PATH);
}

}  // namespace velmora
