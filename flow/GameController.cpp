// GameController: injection, the fourteen event subscriptions and their
// teardown, and the missile skin handler. The menus, the HUD and its handlers,
// the stage outcome and the chests live in files of their own.
#include "flow/GameController.h"

#include "core/GameEventBus.h"
#include "core/GameEvents.h"
#include "core/ObjectPool.h"
#include "crystal/CrystalController.h"
#include "enemies/EnemyManager.h"
#include "engine/scene/Container.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "flow/SpellCaster.h"
#include "profile/PlayerService.h"
#include "profile/SkinStore.h"

namespace velmora {

void GameController::Inject(engine::Container& container) {
    _container = &container;
    _eventBus = &container.Resolve<GameEventBus>();
    _playerService = &container.Resolve<PlayerService>();
    _pool = &container.Resolve<ObjectPool>();
    _skinStore = &container.Resolve<SkinStore>();
    spellCaster->Inject(container);
}

// ---- subscriptions -----------------------------------------------------------

void GameController::SubscribeEvents() {
    _eventBus->On(this, &GameController::OnPlayerDamaged);
    _eventBus->On(this, &GameController::OnPlayerHealed);
    _eventBus->On(this, &GameController::OnGoldGained);
    _eventBus->On(this, &GameController::OnGoldSpent);
    _eventBus->On(this, &GameController::OnSkillUnlocked);
    _eventBus->On(this, &GameController::OnPlayerDefeated);
    _eventBus->On(this, &GameController::OnMaxHpUpgraded);
    _eventBus->On(this, &GameController::OnWaveCommenced);
    _eventBus->On(this, &GameController::OnPlayerWon);
    _eventBus->On(this, &GameController::OnCreatureKilled);
    _eventBus->On(this, &GameController::OnChestOpened);
    _eventBus->On(this, &GameController::OnMagicMissileSkinChanged);
    _eventBus->On(this, &GameController::OnManaChanged);
    _eventBus->On(this, &GameController::OnChestGained);
}

void GameController::UnsubscribeEvents() {
    _eventBus->Off(this, &GameController::OnPlayerDamaged);
    _eventBus->Off(this, &GameController::OnPlayerHealed);
    _eventBus->Off(this, &GameController::OnGoldGained);
    _eventBus->Off(this, &GameController::OnGoldSpent);
    _eventBus->Off(this, &GameController::OnSkillUnlocked);
    _eventBus->Off(this, &GameController::OnPlayerDefeated);
    _eventBus->Off(this, &GameController::OnMaxHpUpgraded);
    _eventBus->Off(this, &GameController::OnWaveCommenced);
    _eventBus->Off(this, &GameController::OnPlayerWon);
    _eventBus->Off(this, &GameController::OnCreatureKilled);
    _eventBus->Off(this, &GameController::OnChestOpened);
    _eventBus->Off(this, &GameController::OnMagicMissileSkinChanged);
    _eventBus->Off(this, &GameController::OnManaChanged);
    _eventBus->Off(this, &GameController::OnChestGained);
}

void GameController::OnDestroy() {
    // The bus outlives a controller only when the container does (a test's);
    // a scene reload takes both together.
    if (_eventBus) UnsubscribeEvents();
}

// ---- spells ----------------------------------------------------------------------

void GameController::OnMagicMissileSkinChanged(MagicMissileSkinChangedEvent&) {
    ReinitializeMagicMissiles();
}

void GameController::ReinitializeMagicMissiles() {
    for (IPoolable* missile : _pool->GetAll(PoolTypeEnum::Projectile_MagicMissile)) {
        missile->Deactivate();
        if (auto* component = dynamic_cast<engine::Component*>(missile))
            GetWorld().Destroy(&component->GetGameObject());
    }
    _pool->ClearType(PoolTypeEnum::Projectile_MagicMissile);
}

engine::GameObject* GameController::HubCrystal() const {
    CrystalController* crystal = Crystal.Get();
    return crystal ? &crystal->GetGameObject() : nullptr;
}

int GameController::StageEnemyTotal() const {
    velmora::EnemyManager* waves = EnemyManager.Get();
    return waves ? waves->GetTotalForStage() : 0;
}

}  // namespace velmora
