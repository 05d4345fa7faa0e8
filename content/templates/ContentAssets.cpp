/*
 * Shares one material set between both template collections; Materials must stay declared first.
 */
#include "content/templates/ContentAssets.h"

namespace velmora {

ContentAssets::ContentAssets()
    : Materials(std::make_shared<ContentMaterials>()), Enemies(Materials), Projectiles(Materials) {}

}  // namespace velmora
