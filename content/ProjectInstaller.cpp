/*
 * Binds the service types on whichever container is passed in and keeps no state of its own.
 */
#include "content/ProjectInstaller.h"

#include "core/GameEventBus.h"
#include "core/GameMessageBus.h"
#include "core/ObjectPool.h"
#include "engine/scene/Container.h"
#include "engine/util/Log.h"
#include "profile/PlayerService.h"
#include "profile/SkillRepository.h"
#include "profile/SkinStore.h"

namespace velmora {

void ProjectInstaller::InstallBindings(engine::Container& container) {
    engine::Log::Info("Installing bindings");
    // Only types are named here, no instances, so the order of these lines does not set the order
    // of creation.
    container.BindSingle<SkinStore>();
    container.BindSingle<PlayerService>();
    container.BindSingle<GameEventBus>();
    container.BindSingle<GameMessageBus>();
    container.BindSingle<SkillRepository>();
    container.BindSingle<ObjectPool>();
}

}  // namespace velmora
