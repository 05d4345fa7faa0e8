// GameController: the in-game HUD (crystal health, mana, stage gold, wave
// counter, spell locks) and the menu's stage number, with the handlers of the
// profile's events that drive them. The stage gold and its counter are the
// StageGoldCounter's, which listens to the profile's gold itself; its members
// here are forwards.
//
//   handlers            health, mana, gold, spell unlocks, waves
//   texts and colours   FormatGold, FormatWave, HealthBarColor (pure)
//   refreshes           UpdatePlayerHealth, UpdatePlayerMana, UpdateGold, UpdateWave,
//                       UpdateSkillLocks, UpdateStageNumber, NoManaShake
//
// Punches run on real time, so the HUD answers at normal speed in slow motion;
// bar fills, the orb's scale and the no-mana shake run on game time.
#include <algorithm>
#include <string>
#include <vector>

#include <glm/gtx/color_space.hpp>

#include "core/AudioRouter.h"
#include "core/GameEvents.h"
#include "core/Hider.h"
#include "core/HudPunch.h"
#include "core/SpellTable.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "flow/AudioController.h"
#include "flow/GameController.h"
#include "flow/UIHolder.h"
#include "loot/StageGoldCounter.h"
#include "presentation/DigitRow.h"
#include "presentation/WaveAnimationScript.h"
#include "profile/PlayerService.h"

namespace velmora {

namespace {

constexpr float BAR_SECONDS = 0.5f;
// Turns mana points into a fill share: eight points make a full bar (8 * 0.125 = 1), and six give
// 0.75.
constexpr float MANA_PER_POINT = 0.125f;
// In degrees on the colour wheel, where 120 is green, 60 yellow and 0 red.
constexpr float FULL_HEALTH_HUE = 120.f;
constexpr float NO_MANA_VOLUME = 0.25f;
constexpr float NO_MANA_SHAKE_SECONDS = 0.5f;
constexpr float NO_MANA_SHAKE_STRENGTH = 10.f;
constexpr int NO_MANA_SHAKE_VIBRATO = 10;
constexpr float NO_MANA_SHAKE_RANDOMNESS = 90.f;

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

// Jumps a running tween to its end instead of stopping it midway, which leaves a punched object at
// its resting scale before the next punch reads it.
void CompleteIfActive(engine::Tween& tween) {
    if (tween.IsActive()) tween.Complete();
}

}  // namespace

// ---- handlers -------------------------------------------------------------------------

void GameController::OnPlayerDamaged(PlayerDamagedEvent&) {
    UpdatePlayerHealth(true);
    // The player feels the blow on the crystal as well as seeing it.
    if (velmora::AudioController* audio = AudioController.Get())
        audio->Vibrate(velmora::AudioController::CRYSTAL_HIT_VIBRATION);
}

void GameController::OnPlayerHealed(PlayerHealedEvent&) {
    UpdatePlayerHealth(true);
}

void GameController::OnMaxHpUpgraded(MaxHpUpgradedEvent&) {
    // A higher maximum changes the ratio even when the health itself does not: 50 of 100 fills
    // half the bar, 50 of 200 a quarter.
    UpdatePlayerHealth(true);
}

void GameController::OnManaChanged(ManaChangedEvent&) {
    UpdatePlayerMana(true);
}

void GameController::OnGoldGained(GoldGainedEvent& e) {
    goldCounter->OnGoldGained(e);
}

void GameController::OnGoldSpent(GoldSpentEvent& e) {
    goldCounter->OnGoldSpent(e);
}

void GameController::OnSkillUnlocked(SkillUnlockedEvent&) {
    UpdateSkillLocks();
}

void GameController::OnWaveCommenced(WaveCommencedEvent& e) {
    UpdateWave(e.Wave, e.MaxWaves);
    if (e.Wave == 1) return;  // the title card announced the first wave
    UIHolder* ui = UI.Get();
    if (WaveAnimationScript* banner = ui ? ui->WaveAnimation.Get() : nullptr) banner->PlayAnimation(e.Wave);
}

// ---- texts and colours ------------------------------------------------------------------

std::string GameController::FormatGold(int gold) {
    return StageGoldCounter::FormatGold(gold);
}

std::string GameController::FormatWave(int wave, int maxWaves) {
    return std::to_string(wave) + "/" + std::to_string(maxWaves);
}

glm::vec4 GameController::HealthBarColor(float ratio) {
    // Green at full health through yellow at half to red at none.
    float hue = std::clamp(ratio, 0.f, 1.f) * FULL_HEALTH_HUE;
    // A ratio of 0.25 gives hue 30, which at full saturation and value is orange (1, 0.5, 0).
    // Alpha is fixed at 1.
    return {glm::rgbColor(glm::vec3(hue, 1.f, 1.f)), 1.f};
}

// ---- health ---------------------------------------------------------------------------------

void GameController::UpdatePlayerHealth(bool animate) {
    if (GameOvered) return;  // frozen once the crystal's health has run out
    CompleteIfActive(HealthHolderTween);
    CompleteIfActive(HealthBarTween);
    CompleteIfActive(HealthBarColorTween);

    const PlayerService& p = *_playerService;
    float ratio = p.MaxHp > 0.f ? p.Hp / p.MaxHp : 0.f;
    glm::vec4 color = HealthBarColor(ratio);
    UIHolder* ui = UI.Get();
    engine::Image* bar = ui ? ui->HealthBar.Get() : nullptr;
    if (animate) {
        if (engine::GameObject* icon = ui ? ui->CrystalIcon.Get() : nullptr)
            HealthHolderTween = HudPunch::Play(GetTweens(), *icon);
        if (bar) {
            engine::Handle<engine::Image> image(bar);
            HealthBarTween = GetTweens()
                                 .To<float>([image] { return image ? image->FillAmount : 0.f; },
                                            [image](float v) {
                                                if (image) image->FillAmount = v;
                                            },
                                            ratio, BAR_SECONDS)
                                 .SetLink(bar);
            HealthBarColorTween =
                GetTweens()
                    .To<glm::vec4>([image] { return image ? image->Color : glm::vec4(0.f); },
                                   [image](glm::vec4 c) {
                                       if (image) image->Color = c;
                                   },
                                   color, BAR_SECONDS)
                    .SetLink(bar);
        }
    } else if (bar) {
        bar->FillAmount = ratio;
        bar->Color = color;
    }

    if (p.Hp <= 0.f) {
        GameOvered = true;
        HideInGameUIElementsOnEnd();
    }
}

// Widgets with a Hider leave through its own Hide, while the aiming marker and the spear preview
// are switched off at once. Each of these objects may be missing without stopping the others.
void GameController::HideInGameUIElementsOnEnd() {
    UIHolder* ui = UI.Get();
    if (!ui) return;
    if (engine::GameObject* hud = ui->InGameUI.Get())
        for (Hider* hider : hud->GetComponentsInChildren<Hider>(false))
            hider->Hide();
    if (engine::GameObject* marker = ui->CollisionPredictorTarget.Get()) marker->SetActive(false);
    if (engine::ParticleSystem* preview = ui->MagicSpearShotPreviewParticles.Get())
        preview->GetGameObject().SetActive(false);
}

// ---- mana -----------------------------------------------------------------------------------

void GameController::UpdatePlayerMana(bool animate) {
    // The fill and the no-mana shake share ManaBarTween, so whichever is running has to go first.
    // It is killed and not completed: a new fill then carries on from the width now on screen
    // instead of jumping to the old target.
    StopManaBarTween();
    UIHolder* ui = UI.Get();
    if (!ui) return;
    float level = static_cast<float>(_playerService->Mana) * MANA_PER_POINT;

    // The orb eases to its new size even when animate is false; the flag only concerns the bar.
    // Its scale is the same level on all three axes, so no mana shrinks it to nothing.
    if (engine::Image* orb = ui->ManaBall.Get()) {
        engine::Transform* t = &orb->GetTransform();
        GetTweens()
            .To<glm::vec3>([t] { return t->LocalScale(); }, [t](glm::vec3 s) { t->SetLocalScale(s); },
                           glm::vec3(level), BAR_SECONDS)
            .SetLink(orb);
    }

    engine::Image* bar = ui->ManaBar.Get();
    if (!bar) return;
    // Assigning directly works here because the old tween was stopped above and cannot write over
    // the value.
    if (!animate) {
        bar->FillAmount = level;
        return;
    }
    engine::Handle<engine::Image> image(bar);
    ManaBarTween = GetTweens()
                       .To<float>([image] { return image ? image->FillAmount : 0.f; },
                                  [image](float v) {
                                      if (image) image->FillAmount = v;
                                  },
                                  level, BAR_SECONDS)
                       .SetLink(bar);
}

// Ends whatever holds ManaBarTween and, if that was a shake, returns the holder to its place. A
// shake that runs out by itself leaves manaBarShaking set, so the flag means something only while
// the tween is active; it is read and cleared before the early return for that reason.
void GameController::StopManaBarTween() {
    bool wasShaking = manaBarShaking;
    manaBarShaking = false;
    if (!ManaBarTween.IsActive()) return;
    ManaBarTween.Kill();
    // A shake cut short would leave the bar off its place, and every later shake
    // would start (and end) from there: put it back.
    if (!wasShaking) return;
    UIHolder* ui = UI.Get();
    if (engine::GameObject* holder = ui ? ui->ManaBarHolder.Get() : nullptr)
        holder->GetTransform().SetLocalPosition(manaBarRestPosition);
}

// Completing the shared tween brings a running fill to its final level and ends an earlier shake
// before a new one begins. The sound plays even when there is no holder to shake.
void GameController::NoManaShake() {
    CompleteIfActive(ManaBarTween);
    manaBarShaking = false;
    AudioRouter::PlayUISound(UIClipsEnum::ManaDepleted, 0.f, NO_MANA_VOLUME);

    UIHolder* ui = UI.Get();
    engine::GameObject* holder = ui ? ui->ManaBarHolder.Get() : nullptr;
    if (!holder) return;
    engine::Transform* t = &holder->GetTransform();
    // Read only after the previous tween was completed, so that this is the true resting place.
    // StopManaBarTween puts the holder back here if a mana change interrupts the shake.
    manaBarRestPosition = t->LocalPosition();
    manaBarShaking = true;
    ManaBarTween =
        GetTweens()
            .Shake([t] { return t->LocalPosition(); }, [t](glm::vec3 p) { t->SetLocalPosition(p); },
                   NO_MANA_SHAKE_SECONDS, glm::vec3(NO_MANA_SHAKE_STRENGTH), NO_MANA_SHAKE_VIBRATO,
                   NO_MANA_SHAKE_RANDOMNESS, false, true)
            .SetLink(holder);
}

// ---- gold and waves ---------------------------------------------------------------------------

void GameController::UpdateGold(bool animate) {
    goldCounter->UpdateGold(animate);
}

void GameController::UpdateWave(int wave, int maxWaves) {
    UIHolder* ui = UI.Get();
    engine::Text* text = ui ? ui->WaveText.Get() : nullptr;
    if (!text) return;
    text->Value = FormatWave(wave, maxWaves);
    if (WaveTextTween.IsActive() && !WaveTextTween.IsComplete()) WaveTextTween.Complete();
    WaveTextTween = HudPunch::Play(GetTweens(), text->GetGameObject());
}

// ---- spell locks and the stage number -------------------------------------------------------------

void GameController::UpdateSkillLocks() {
    UIHolder* ui = UI.Get();
    for (const SpellRow& spell : SPELLS) {
        auto i = static_cast<size_t>(spell.Skill);
        engine::Image* lock = ui ? ui->SkillLocks[i].Get() : nullptr;
        int level = _playerService->GetSkillDamageLevel(spell.Skill);
        if (level == 0) {
            SkillsAvailable[i] = false;
            if (lock) lock->GetGameObject().SetActive(true);
        } else if (spell.StartLevel == 0) {
            // The missile starts bought, so its lock stays as the scene placed it.
            SkillsAvailable[i] = true;
            if (lock) lock->GetGameObject().SetActive(false);
        }
    }
}

void GameController::UpdateStageNumber() {
    UIHolder* ui = UI.Get();
    if (!ui) return;
    int stage = _playerService->Stage;
    if (stage < 2) {
        SetActive(ui->StageHolder, false);
        return;
    }
    SetActive(ui->StageHolder, true);
    engine::GameObject* holder = ui->StageNumberHolder.Get();
    if (!holder) return;
    // The digits shown before go (the holder itself stays, whatever it shows).
    for (engine::Image* image : holder->GetComponentsInChildren<engine::Image>(false))
        if (&image->GetGameObject() != holder) GetWorld().Destroy(&image->GetGameObject());
    std::vector<engine::GameObject*> digits;
    for (char c : std::to_string(stage)) {
        const engine::Template& digit = ui->StageNumbers[static_cast<size_t>(c - '0')];
        if (!digit) continue;
        if (engine::GameObject* copy = _container->Instantiate(digit, &holder->GetTransform()))
            digits.push_back(copy);
    }
    // Side by side, not stacked on the holder's centre.
    DigitRow::LayOut(digits, *holder);
}

}  // namespace velmora
