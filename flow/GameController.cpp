// GameController: its parts, injection, the fourteen event subscriptions and
// their teardown, and the missile skin handler. The menus, the HUD and its
// handlers, the stage outcome and the chests live in files of their own.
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
#include "flow/UIHolder.h"
#include "loot/KillReward.h"
#include "loot/StageGoldCounter.h"
#include "profile/PlayerService.h"
#include "profile/SkinStore.h"

namespace velmora {

// The reference fields are bound here, once and for good, to fields inside the three parts:
// GoldGainedInStage, for instance, is the counter's own integer, so a change through either name
// shows in both. This works because the three pointers are declared first in the class and so are
// built first. The parts receive the controller while its other fields do not exist yet, so their
// constructors may keep the reference but must not read those fields.
GameController::GameController()
    : spellCaster(std::make_unique<SpellCaster>(*this)),
      killReward(std::make_unique<KillReward>(*this)),
      goldCounter(std::make_unique<StageGoldCounter>(*this)),
      CurrentFireball(spellCaster->CurrentFireball),
      GrabberId(spellCaster->GrabberId),
      LastGrabberPosition(spellCaster->LastGrabberPosition),
      HoldingProjectile(spellCaster->HoldingProjectile),
      CameraCoinHolder(killReward->CameraCoinHolder),
      CameraManaHolder(killReward->CameraManaHolder),
      GoldHolderTween(goldCounter->GoldHolderTween),
      LightningSequence(spellCaster->LightningSequence),
      SkillsAvailable(spellCaster->SkillsAvailable),
      DropSequences(killReward->DropSequences),
      GoldGainedInStage(goldCounter->GoldGainedInStage),
      GoldCreditSequences(killReward->GoldCreditSequences) {}

// Defined here, where the three parts are complete types; the header merely declares them, and
// unique_ptr needs the full type to delete them.
GameController::~GameController() = default;

// Has to run before SubscribeEvents and ReinitializeMagicMissiles, which use these pointers
// unchecked. The gold counter is not injected; it gets the bus in SubscribeEvents.
void GameController::Inject(engine::Container& container) {
    _container = &container;
    _eventBus = &container.Resolve<GameEventBus>();
    _playerService = &container.Resolve<PlayerService>();
    _pool = &container.Resolve<ObjectPool>();
    _skinStore = &container.Resolve<SkinStore>();
    spellCaster->Inject(container);
    killReward->Inject(container);
}

// Copies the handles as they are now, so a later change of these UIHolder fields needs another
// call. Without a UIHolder the parts keep what they had.
void GameController::WireStageParts() {
    UIHolder* ui = UI.Get();
    if (!ui) return;
    killReward->CoinTemplate = ui->CoinTemplate;
    killReward->ManaBallTemplate = ui->ManaBallTemplate;
    goldCounter->GoldText = ui->GoldText;
    goldCounter->GoldHolder = ui->GoldHolder;
}

// ---- subscriptions -----------------------------------------------------------

void GameController::SubscribeEvents() {
    // Twelve handlers of the controller and the gold counter's two make up the fourteen. A
    // subscription added here needs its match in UnsubscribeEvents, or the bus would keep a
    // listener for a destroyed controller.
    _eventBus->On(this, &GameController::OnPlayerDamaged);
    _eventBus->On(this, &GameController::OnPlayerHealed);
    goldCounter->Listen(*_eventBus);  // gains, then spends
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
    goldCounter->StopListening(*_eventBus);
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

// The bus pointer is null when the controller goes away without having been injected, and then
// there is nothing to remove.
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
        // IPoolable is not itself a component, so the cast finds the component side of the same
        // object, through which its game object is reached. A missile without one is deactivated
        // but has no game object to destroy.
        if (auto* component = dynamic_cast<engine::Component*>(missile))
            GetWorld().Destroy(&component->GetGameObject());
    }
    // Comes after the loop, which still needs the pool's entries. Left out, the pool would go on
    // holding missiles whose objects have been destroyed.
    _pool->ClearType(PoolTypeEnum::Projectile_MagicMissile);
}

// Gives nullptr until the crystal has been found at boot, and again once it is gone, so callers
// must check.
engine::GameObject* GameController::HubCrystal() const {
    CrystalController* crystal = Crystal.Get();
    return crystal ? &crystal->GetGameObject() : nullptr;
}

int GameController::StageEnemyTotal() const {
    // The class name is qualified because the field EnemyManager hides it inside this class.
    // Without a wave manager the total is 0, which callers should not use as a divisor.
    velmora::EnemyManager* waves = EnemyManager.Get();
    return waves ? waves->GetTotalForStage() : 0;
}

}  // namespace velmora
