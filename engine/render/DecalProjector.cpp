/*
 * Lists the projector in the world's render registry from OnEnable to OnDisable; the destructor
 * removes one that is still listed.
 */
#include "engine/render/DecalProjector.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

DecalProjector::~DecalProjector() {
    if (registered) GetRenderRegistry(GetWorld()).Remove(this);
}

void DecalProjector::OnEnable() {
    GetRenderRegistry(GetWorld()).Add(this);
    registered = true;
}

void DecalProjector::OnDisable() {
    GetRenderRegistry(GetWorld()).Remove(this);
    registered = false;
}

}  // namespace engine
