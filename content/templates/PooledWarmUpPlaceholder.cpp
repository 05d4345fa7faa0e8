/*
 * Deactivating switches the object off before marking it available; activating switches it on and
 * marks it taken.
 */
#include "content/templates/PooledWarmUpPlaceholder.h"

#include "engine/scene/GameObject.h"

namespace velmora {

void PooledWarmUpPlaceholder::Deactivate() {
    GetGameObject().SetActive(false);
    Recycle();
}

void PooledWarmUpPlaceholder::Activate() {
    GetGameObject().SetActive(true);
    IsAvailableForPool = false;
}

}  // namespace velmora
