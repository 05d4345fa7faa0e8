// GameController: what happens while a stage is won or lost and afterwards.
//
//   OnCreatureKilled      counts the kill; its coins, gold and mana ball are the kill reward's
//   OnPlayerWon           mana award, stage advance, DisplayVictory (slow motion, emblem, summary)
//   OnPlayerDefeated      pays the last kills' gold, saves, DisplayGameOver (emblem, summary)
//   Restart               back to the menu after a victory (VictoryRestart...), a reload after a defeat
//   BetweenGameCleanup    pays and clears whatever the stage left in play
//   CollectRemaining...   the collections the scene may bind
#include <cmath>
#include <vector>

#include "core/GameEvents.h"
#include "core/ObjectPool.h"
#include "core/SpellTable.h"
#include "enemies/EnemyManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "flow/AudioController.h"
#include "flow/GameController.h"
#include "flow/UIHolder.h"
#include "loot/CoinScript.h"
#include "loot/GameOverSummaryScript.h"
#include "loot/KillReward.h"
#include "loot/LootTweens.h"
#include "loot/ManaBallScript.h"
#include "presentation/DefeatAnimationScript.h"
#include "presentation/VictoryAnimationScript.h"
#include "profile/PlayerService.h"

namespace velmora {

namespace {

static_assert(GameController::MANA_DROP_CHANCE == KillReward::MANA_DROP_CHANCE);

constexpr float FULL_HEALTH_MANA = 6.f;
constexpr float MANA_PER_HEALTH_SHARE = 5.f;
constexpr float VICTORY_TIME_SCALE = 0.1f;
constexpr float VICTORY_SLOW_SECONDS = 0.5f;
constexpr float OVERLAY_ALPHA = 0.75f;
constexpr float OVERLAY_SECONDS = 1.f;
constexpr float STING_VOLUME = 0.5f;

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

void SetObjectActive(engine::Component* component, bool active) {
    if (component) component->GetGameObject().SetActive(active);
}

}  // namespace

// ---- kills ---------------------------------------------------------------------

void GameController::OnCreatureKilled(CreatureKilledEvent& e) {
    CreaturesKilledInStage += 1;
    killReward->OnCreatureKilled(e);
}

// ---- victory -------------------------------------------------------------------

void GameController::OnPlayerWon(StageDefeatedEvent&) {
    // After the health reached 0 the defeat follows instead; a second report of
    // the same victory must not pay or advance twice.
    if (GameOvered || _playerService->Hp <= 0.f || AwaitingRestart) return;
    PlayerService& profile = *_playerService;
    profile.SaveGold();
    AwardPlayerMana();
    profile.SaveMana();
    profile.SaveTopGold(GoldGainedInStage);
    profile.Indestructible = true;
    profile.AdvanceStage();
    DisplayVictory();
}

void GameController::AwardPlayerMana() {
    PlayerService& p = *_playerService;
    int amount = p.Hp == p.MaxHp || p.MaxHp <= 0.f
                     ? static_cast<int>(FULL_HEALTH_MANA)
                     : static_cast<int>(std::ceil(p.Hp * MANA_PER_HEALTH_SHARE / p.MaxHp));
    ManaGainedInStage = amount;
    p.GainManaPoints(amount);
}

void GameController::DisplayVictory() {
    AwaitingRestart = true;
    if (TimeTween.IsActive() && !TimeTween.IsComplete()) TimeTween.Complete();
    ChangeTimeScale(VICTORY_TIME_SCALE, VICTORY_SLOW_SECONDS, 1.f);
    HideInGameUIElementsOnEnd();
    if (velmora::AudioController* audio = AudioController.Get()) audio->StopMusic();
    SwitchOffPlayElements();

    PresentOutcome(&UIHolder::VictoryAnimation, UIClipsEnum::StageEndVictorySting, true);
}

// ---- defeat --------------------------------------------------------------------

void GameController::OnPlayerDefeated(PlayerDefeatedEvent&) {
    if (AwaitingRestart) return;
    // The gold of the last kills is the player's all the same (the reload would
    // pay it anyway): paid now, it is in the stage's tally that the summary
    // counts and that the best stage gold is measured by.
    killReward->PayPendingGold();
    _playerService->SaveGold();
    _playerService->SaveMana();
    _playerService->SaveTopGold(GoldGainedInStage);
    DisplayGameOver();
}

void GameController::DisplayGameOver() {
    AwaitingRestart = true;
    // The time scale stays as the crystal's shatter left it.
    if (velmora::AudioController* audio = AudioController.Get()) audio->StopMusic();
    SwitchOffPlayElements();

    PresentOutcome(&UIHolder::DefeatAnimation, UIClipsEnum::StageEndDefeatSting, false);
}

// ---- shared by both outcomes ------------------------------------------------------

template <class Emblem>
void GameController::PresentOutcome(engine::Handle<Emblem> UIHolder::*emblemField, UIClipsEnum sting,
                                    bool won) {
    engine::Handle<GameController> self(this);
    FadeOutcomeOverlay([self, emblemField, sting, won] {
        GameController* flow = self.Get();
        UIHolder* ui = flow ? flow->UI.Get() : nullptr;
        if (!ui) return;
        auto showSummary = [self, sting, won] {
            GameController* controller = self.Get();
            if (!controller) return;
            if (velmora::AudioController* audio = controller->AudioController.Get())
                audio->PlayUISound(sting, STING_VOLUME, 0.f);
            controller->ShowOutcomeSummary(won);
        };
        if (Emblem* emblem = (ui->*emblemField).Get()) {
            emblem->GetGameObject().SetActive(true);
            emblem->PlayAnimation();
            emblem->Callback = showSummary;
        } else {
            showSummary();
        }
    });
}

void GameController::SwitchOffPlayElements() {
    UIHolder* ui = UI.Get();
    if (!ui) return;
    for (const auto& object : ui->ActivateOnGameStart)
        SetActive(object, false);
    for (const auto& object : ui->DeactivateOnPause)
        SetActive(object, false);
}

void GameController::FadeOutcomeOverlay(std::function<void()> whenDone) {
    UIHolder* ui = UI.Get();
    engine::Image* overlay = ui ? ui->PauseOverlay.Get() : nullptr;
    if (!overlay) {
        if (whenDone) whenDone();
        return;
    }
    // One fade at a time on the overlay: a pause's fade-out still running must
    // not switch it off under this one.
    if (pauseOverlayTween.IsActive()) pauseOverlayTween.Kill();
    overlay->GetGameObject().SetActive(true);
    overlay->Color.a = 0.f;
    engine::Handle<engine::Image> image(overlay);
    pauseOverlayTween = GetTweens()
                            .To<float>([image] { return image ? image->Color.a : 0.f; },
                                       [image](float a) {
                                           if (image) image->Color.a = a;
                                       },
                                       OVERLAY_ALPHA, OVERLAY_SECONDS)
                            .SetEase(engine::Ease::OutCubic)
                            .SetUpdate(true)
                            .SetLink(overlay)
                            .OnComplete(std::move(whenDone));
}

void GameController::ShowOutcomeSummary(bool won) {
    UIHolder* ui = UI.Get();
    velmora::GameOverSummaryScript* summary = ui ? ui->GameOverSummaryScript.Get() : nullptr;
    if (!summary) return;
    summary->Show(CreaturesKilledInStage, GoldGainedInStage, ManaGainedInStage, won);
    summary->Callback = [] {};
}

// ---- restarts ---------------------------------------------------------------------

void GameController::Restart() {
    if (GameOvered)
        DefeatRestart();
    else
        VictoryRestart();
}

void GameController::DefeatRestart() {
    // Once per outcome: a second press while the restart is under way does nothing.
    if (!AwaitingRestart) return;
    AwaitingRestart = false;
    DefeatRestartComplete();
}

void GameController::VictoryRestart() {
    if (!AwaitingRestart) return;
    AwaitingRestart = false;
    VictoryRestartComplete();
}

void GameController::DefeatRestartComplete() {
    if (velmora::AudioController* audio = AudioController.Get()) audio->SetInGameVolume();
    ChangeTimeScale(1.f, 0.f, -1.f);
    // The reload throws away every tween: the gold of the last kills and the
    // mana balls still flying are paid now, and the save holds them.
    killReward->PayPendingGold();
    for (IPoolable* ball : _pool->GetAllActive(PoolTypeEnum::ManaBall))
        if (auto* mana = dynamic_cast<ManaBallScript*>(ball)) mana->RewardPlayer();
    _playerService->SaveGold();
    _playerService->SaveMana();
    _playerService->SaveTopGold(GoldGainedInStage);  // a kill made after the defeat counts too

    // The environment goes first: its objects hold services of the gameplay
    // scene's container, which must outlive them.
    engine::SceneManager& scenes = GetWorld().GetScenes();
    for (const auto& scene : scenes.LoadedScenes())
        if (scene.get() != GetGameObject().GetScene()) scenes.UnloadScene(scene.get());
    scenes.LoadScene(GAMEPLAY_SCENE, engine::LoadSceneMode::Single);
}

void GameController::VictoryRestartComplete() {
    UIHolder* ui = UI.Get();
    SetObjectActive(UI3DCamera.Get(), false);
    if (velmora::GameOverSummaryScript* summary = ui ? ui->GameOverSummaryScript.Get() : nullptr) {
        SetObjectActive(summary->OverOverUICanvas.Get(), false);
        SetActive(summary->ChestSummary, false);
    }
    StartCoroutine(VictoryRestartRoutine());
}

engine::Routine GameController::VictoryRestartRoutine() {
    co_await engine::NextFrame();
    if (velmora::AudioController* audio = AudioController.Get()) audio->SetInGameVolume();
    ChangeTimeScale(1.f, 0.f, -1.f);
    BetweenGameCleanup();
    _playerService->SaveGold();
    _playerService->SaveMana();

    UIHolder* ui = UI.Get();
    if (!ui) co_return;
    // Closing finishes the result box a chest opening cut short by the clean-up has begun.
    if (velmora::GameOverSummaryScript* summary = ui->GameOverSummaryScript.Get()) summary->Close();
    SetObjectActive(ui->VictoryAnimation.Get(), false);
    SetActive(ui->VictoryRestartButton, false);

    engine::Handle<GameController> self(this);
    if (engine::Image* overlay = ui->PauseOverlay.Get()) {
        if (pauseOverlayTween.IsActive()) pauseOverlayTween.Kill();
        engine::Handle<engine::Image> image(overlay);
        pauseOverlayTween = GetTweens()
                                .To<float>([image] { return image ? image->Color.a : 0.f; },
                                           [image](float a) {
                                               if (image) image->Color.a = a;
                                           },
                                           0.f, OVERLAY_SECONDS)
                                .SetEase(engine::Ease::InOutCubic)
                                .SetUpdate(true)
                                .SetLink(overlay)
                                .OnComplete([self, image] {
                                    GameController* flow = self.Get();
                                    UIHolder* holder = flow ? flow->UI.Get() : nullptr;
                                    if (!holder) return;
                                    SetActive(holder->InGameUI, false);
                                    if (image) image->GetGameObject().SetActive(false);
                                    SetObjectActive(holder->PauseButton.Get(), true);
                                });
    }
    if (velmora::AudioController* audio = AudioController.Get()) audio->PlayMenuMusic();
    ReshowMenu();
}

// ---- clean-up and collections ---------------------------------------------------

void GameController::BetweenGameCleanup() {
    // Coins not yet thrown are thrown now and pending chest rewards are paid;
    // so is the gold of the last kills, before the save that follows.
    killReward->FinishDrops();
    killReward->PayPendingGold();
    for (IPoolable* coin : _pool->GetAllActive(PoolTypeEnum::Coin))
        if (auto* c = dynamic_cast<CoinScript*>(coin)) {
            c->RewardPlayer();
            c->Deactivate();
        }
    for (IPoolable* ball : _pool->GetAllActive(PoolTypeEnum::ManaBall))
        if (auto* m = dynamic_cast<ManaBallScript*>(ball)) {
            m->RewardPlayer();
            m->Deactivate();
        }
    if (LightningSequence.IsActive() && !LightningSequence.IsComplete()) LightningSequence.Kill();
    for (const SpellRow& spell : SPELLS)
        for (IPoolable* projectile : _pool->GetAllActive(spell.Pool))
            projectile->Deactivate();
    if (UIHolder* ui = UI.Get()) SetActive(ui->CollisionPredictorTarget, false);
    if (velmora::EnemyManager* waves = EnemyManager.Get()) waves->ClearRemainingEnemies();
}

void GameController::CollectRemainingCoins() {
    killReward->FinishDrops();
    for (IPoolable* coin : _pool->GetAllActive(PoolTypeEnum::Coin))
        if (auto* c = dynamic_cast<CoinScript*>(coin)) c->RewardPlayer();
    _playerService->SaveGold();
}

void GameController::CollectRemainingMana() {
    for (IPoolable* ball : _pool->GetAllActive(PoolTypeEnum::ManaBall))
        if (auto* m = dynamic_cast<ManaBallScript*>(ball)) m->RewardPlayer();
    _playerService->SaveMana();
}

void GameController::CollectRemainingChests() {
    LootTweens::FinishAll(ChestSequences);
}

}  // namespace velmora
