// GameController: injection, the fourteen event handlers and their teardown,
// and the refresh operations the handlers and the boot call. The menus, HUD
// animations, outcome, chests and spells join in files of their own.
#include "flow/GameController.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include <glm/gtx/color_space.hpp>

#include "core/GameEventBus.h"
#include "core/GameEvents.h"
#include "core/ObjectPool.h"
#include "engine/scene/Container.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "flow/UIHolder.h"
#include "profile/PlayerService.h"
#include "profile/SkinStore.h"

namespace velmora {

namespace {

// The HUD's punch: +0.5 on each axis of the scale, springing back over 0.5 s on real time.
constexpr float PUNCH_SCALE = 0.5f;
constexpr float PUNCH_DURATION = 0.5f;
constexpr float MANA_PER_POINT = 0.125f;
constexpr float KILL_REWARD_DELAY = 4.f;

int SaturatingAdd(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

}  // namespace

void GameController::Inject(engine::Container& container) {
    _container = &container;
    _eventBus = &container.Resolve<GameEventBus>();
    _playerService = &container.Resolve<PlayerService>();
    _pool = &container.Resolve<ObjectPool>();
    _skinStore = &container.Resolve<SkinStore>();
}

// ---- subscriptions ---------------------------------------------------------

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

// ---- event handlers ----------------------------------------------------------

void GameController::OnPlayerDamaged(PlayerDamagedEvent&) {
    UpdatePlayerHealth(true);
}
void GameController::OnPlayerHealed(PlayerHealedEvent&) {
    UpdatePlayerHealth(true);
}
void GameController::OnMaxHpUpgraded(MaxHpUpgradedEvent&) {
    UpdatePlayerHealth(true);
}
void GameController::OnManaChanged(ManaChangedEvent&) {
    UpdatePlayerMana(true);
}

void GameController::OnGoldGained(GoldGainedEvent& e) {
    GoldGainedInStage = SaturatingAdd(GoldGainedInStage, e.Amount);
    UpdateGold(true);
}

void GameController::OnGoldSpent(GoldSpentEvent&) {
    UpdateGold(true);
}

void GameController::OnSkillUnlocked(SkillUnlockedEvent&) {
    UpdateSkillLocks();
}

void GameController::OnWaveCommenced(WaveCommencedEvent& e) {
    UpdateWave(e.Wave, e.MaxWaves);
}

void GameController::OnPlayerWon(StageDefeatedEvent&) {
    if (GameOvered || _playerService->Hp <= 0.f) return;
    _playerService->SaveGold();
    AwardPlayerMana();
    _playerService->SaveMana();
    _playerService->SaveTopGold(GoldGainedInStage);
    _playerService->Indestructible = true;
    _playerService->AdvanceStage();
}

void GameController::AwardPlayerMana() {
    PlayerService& p = *_playerService;
    int amount = p.Hp == p.MaxHp ? 6 : static_cast<int>(std::ceil(p.Hp * 5.f / p.MaxHp));
    ManaGainedInStage = amount;
    p.GainManaPoints(amount);
}

void GameController::OnPlayerDefeated(PlayerDefeatedEvent&) {
    _playerService->SaveGold();
    _playerService->SaveMana();
    _playerService->SaveTopGold(GoldGainedInStage);
}

void GameController::OnCreatureKilled(CreatureKilledEvent& e) {
    CreaturesKilledInStage += 1;
    if (e.GoldReward <= 0) return;
    // The kill's gold is credited a few game seconds later, as its coins arrive.
    int reward = e.GoldReward;
    engine::Sequence credit = GetTweens().CreateSequence();
    credit.AppendInterval(KILL_REWARD_DELAY);
    credit.AppendCallback([this, reward] { _playerService->ReceiveGold(reward); });
    credit.SetLink(this);
}

void GameController::OnChestOpened(ChestOpenedEvent&) {}

void GameController::OnChestGained(ChestGainedEvent&) {}

void GameController::OnMagicMissileSkinChanged(MagicMissileSkinChangedEvent&) {
    ReinitializeMagicMissiles();
}

// ---- refresh operations --------------------------------------------------------

void GameController::ShowMenu() {
    if (UIHolder* ui = UI.Get())
        if (engine::GameObject* menu = ui->MainMenu.Get()) menu->SetActive(true);
}

std::string GameController::FormatGold(int gold) {
    std::string digits = std::to_string(gold);
    std::string grouped;
    size_t first = digits[0] == '-' ? 1 : 0;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A space before every group of three counted from the right.
        if (i > first && (digits.size() - i) % 3 == 0) grouped += ' ';
        grouped += digits[i];
    }
    return grouped;
}

void GameController::UpdateGold(bool animate) {
    UIHolder* ui = UI.Get();
    if (!ui) return;
    if (engine::Text* text = ui->GoldText.Get()) text->Value = FormatGold(GoldGainedInStage);
    if (GoldHolderTween.IsActive()) GoldHolderTween.Complete();
    engine::GameObject* holder = ui->GoldHolder.Get();
    if (!animate || !holder) return;
    engine::Transform* t = &holder->GetTransform();
    GoldHolderTween = GetTweens()
                          .Punch([t] { return t->LocalScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); },
                                 glm::vec3(PUNCH_SCALE), PUNCH_DURATION, 1, 1.f)
                          .SetUpdate(true)
                          .SetLink(holder);
}

void GameController::UpdatePlayerHealth(bool) {
    if (GameOvered) return;
    UIHolder* ui = UI.Get();
    const PlayerService& p = *_playerService;
    float ratio = p.MaxHp > 0.f ? p.Hp / p.MaxHp : 0.f;
    if (engine::Image* bar = ui ? ui->HealthBar.Get() : nullptr) {
        // Green at full health through yellow at half to red at none.
        float hue = std::clamp(ratio, 0.f, 1.f) * 120.f;
        bar->FillAmount = ratio;
        bar->Color = glm::vec4(glm::rgbColor(glm::vec3(hue, 1.f, 1.f)), 1.f);
    }
    if (p.Hp <= 0.f) GameOvered = true;
}

void GameController::UpdatePlayerMana(bool) {
    UIHolder* ui = UI.Get();
    if (!ui) return;
    float level = static_cast<float>(_playerService->Mana) * MANA_PER_POINT;
    if (engine::Image* bar = ui->ManaBar.Get()) bar->FillAmount = level;
    if (engine::Image* orb = ui->ManaBall.Get()) orb->GetTransform().SetLocalScale(glm::vec3(level));
}

void GameController::UpdateWave(int wave, int maxWaves) {
    UIHolder* ui = UI.Get();
    if (engine::Text* text = ui ? ui->WaveText.Get() : nullptr)
        text->Value = std::to_string(wave) + "/" + std::to_string(maxWaves);
}

void GameController::UpdateSkillLocks() {
    UIHolder* ui = UI.Get();
    for (int s = 0; s < SKILL_COUNT; ++s) {
        auto skill = static_cast<SkillEnum>(s);
        engine::Image* lock = ui ? ui->SkillLocks[static_cast<size_t>(s)].Get() : nullptr;
        int level = _playerService->GetSkillDamageLevel(skill);
        if (level == 0) {
            SkillsAvailable[static_cast<size_t>(s)] = false;
            if (lock) lock->GetGameObject().SetActive(true);
        } else if (skill != SkillEnum::MagicMissile) {
            // The missile starts bought, so its lock stays as the scene placed it.
            SkillsAvailable[static_cast<size_t>(s)] = true;
            if (lock) lock->GetGameObject().SetActive(false);
        }
    }
}

void GameController::ReinitializeMagicMissiles() {
    for (IPoolable* missile : _pool->GetAll(PoolTypeEnum::Projectile_MagicMissile)) {
        missile->Deactivate();
        if (auto* component = dynamic_cast<engine::Component*>(missile))
            GetWorld().Destroy(&component->GetGameObject());
    }
    _pool->ClearType(PoolTypeEnum::Projectile_MagicMissile);
}

// ---- pointer input ---------------------------------------------------------------

void GameController::OnPointerDown(const engine::PointerEventData&) {}
void GameController::OnPointerUp(const engine::PointerEventData&) {}
void GameController::OnGrabbed(const engine::PointerEventData&) {}

}  // namespace velmora
