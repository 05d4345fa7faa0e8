// GameController: the chests of a stage. A dropped chest flies up in front of
// the camera, spins, and settles into one of the HUD's three slots, while its
// summary counterpart (a UIChest) joins the profile's chests gained. After a
// victory the summary opens one of them; this file settles what it holds and
// pays it.
#include <cmath>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/SpellTable.h"
#include "enemies/EnemyManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Container.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Random.h"
#include "flow/AudioController.h"
#include "flow/GameController.h"
#include "flow/UIHolder.h"
#include "loot/ChestCoin3D.h"
#include "loot/ChestMana3D.h"
#include "loot/DropChest.h"
#include "loot/GameOverSummaryScript.h"
#include "loot/LootTweens.h"
#include "loot/SkillCard3D.h"
#include "loot/SkinCard3D.h"
#include "loot/UIChest.h"
#include "loot/UIChestSlot.h"
#include "profile/PlayerService.h"
#include "profile/SkinStore.h"

namespace velmora {

namespace {

constexpr float CAPTURE_DELAY = 0.5f;
constexpr float FLY_UP_SECONDS = 0.5f;
constexpr float FLY_UP_DEPTH = 5.f;  // in front of the camera
// The spin starts 1 second into the capture and the chest is destroyed 1.25 seconds later, before
// the full 1.5 have passed. With the cubic ease-out it has covered about 99.5 percent of the turn
// by then.
constexpr float SPIN_SECONDS = 1.5f;
constexpr glm::vec3 SPIN_TO{0.f, 900.f, 0.f};
constexpr float SHOWN_SECONDS = 1.f;
constexpr float INTO_SLOT_SECONDS = 0.25f;
constexpr float OPENING_RESULT_DELAY = 2.f;
constexpr float PIECE_LIFT = 0.1f;  // above the opened chest, along its up
constexpr float CHEST_GOLD_SHARE = 0.1f;
constexpr int MANA_CHEST_LIMIT = 7;  // a mana chest while holding more becomes gold

// Accepts null, so the result of CreateChestPiece can be passed straight in. The result is null
// both for a missing piece and for one without the component.
template <class T>
T* PieceOf(engine::GameObject* piece) {
    return piece ? piece->GetComponent<T>() : nullptr;
}

}  // namespace

// The share is rounded down before it is multiplied: 57 gold gives 5.7, then 5, and doubled 10
// instead of 11. A stage worth less than 10 gold pays nothing.
int GameController::ChestGold(int goldForStage, int multiplier) {
    return multiplier * static_cast<int>(std::floor(static_cast<float>(goldForStage) * CHEST_GOLD_SHARE));
}

// ---- a chest dropped in the world ---------------------------------------------------

void GameController::OnChestGained(ChestGainedEvent& e) {
    DropChest* dropped = e.Chest.Get();
    UIHolder* ui = UI.Get();
    if (!dropped || !ui) return;
    // The number of chests already listed is the index of the next free slot. With three anchors,
    // a chest that arrives when three are listed is destroyed and gives nothing.
    const size_t slot = _playerService->ChestsGained.size();
    if (slot >= ui->ChestSlots.size() || slot >= CameraChestHolders.size()) {
        GetWorld().Destroy(&dropped->GetGameObject());
        return;
    }

    // The counterpart is listed at once, so a chest dropped a moment later takes the next slot.
    engine::GameObject* counterpart =
        dropped->UIChest ? _container->Instantiate(dropped->UIChest, nullptr) : nullptr;
    UIChest* uiChest = counterpart ? counterpart->GetComponent<UIChest>() : nullptr;
    // Without a usable counterpart the chest is dropped altogether. Nothing has been listed yet,
    // so the slot stays free for the next one.
    if (!uiChest) {
        if (counterpart) GetWorld().Destroy(counterpart);
        GetWorld().Destroy(&dropped->GetGameObject());
        return;
    }
    counterpart->SetActive(false);
    _playerService->ChestsGained.emplace_back(uiChest);
    // Copied now because the slot is filled more than two seconds later, and ResetChests may have
    // destroyed the counterpart by then.
    const std::string icon = uiChest->Icon;

    glm::vec3 target(0.f);
    // The middle of the screen, 5 units in front of the camera; at 1920 by 1080 that is the point
    // (960, 540). It is worked out once, here, and not again when the flight begins.
    if (engine::Camera* camera = MainCamera.Get())
        target =
            camera->ScreenToWorldPoint({static_cast<float>(GetWorld().ScreenWidth() / 2),
                                        static_cast<float>(GetWorld().ScreenHeight() / 2), FLY_UP_DEPTH});

    engine::TweenManager& tweens = GetTweens();
    engine::GameObject& chest = dropped->GetGameObject();
    // The callbacks below run later, so they hold handles and check them each time instead of
    // keeping the references.
    engine::Handle<engine::GameObject> chestRef(&chest);
    engine::Handle<engine::GameObject> anchor = CameraChestHolders[slot];
    engine::Handle<UIChestSlot> slotRef = ui->ChestSlots[slot];

    // Linked to the controller, not the chest: the slot fills even if the chest
    // vanished on the way (a stage won meanwhile shrinks it away).
    engine::Sequence capture = tweens.CreateSequence();
    capture.AppendInterval(CAPTURE_DELAY);
    // Stops the chest's own motion so that physics does not carry it on during the flight, then
    // hangs it under the slot's anchor with its world position kept. The last move relies on this
    // parent.
    capture.AppendCallback([chestRef, anchor] {
        engine::GameObject* c = chestRef.Get();
        if (!c) return;
        if (auto* body = c->GetComponent<engine::Rigidbody>()) body->SetVelocity(glm::vec3(0.f));
        if (engine::GameObject* a = anchor.Get()) c->GetTransform().SetParent(&a->GetTransform(), true);
    });
    capture.Append(LootTweens::MoveTo(tweens, chest, target, FLY_UP_SECONDS, engine::Ease::InCubic));
    // The spin is started from a callback as a tween of its own. Appended to the sequence, it
    // would hold back the steps after it until it had finished.
    capture.AppendCallback([chestRef, &tweens] {
        engine::GameObject* c = chestRef.Get();
        if (!c) return;
        // The full turn, two and a half times round, alongside what follows.
        tweens
            .To<glm::vec3>(
                [chestRef] {
                    // The chest can vanish while the tween still runs, so both the reading and the
                    // writing function check the handle.
                    return chestRef ? chestRef->GetTransform().LocalEulerAngles() : glm::vec3(0.f);
                },
                [chestRef](glm::vec3 degrees) {
                    if (chestRef) chestRef->GetTransform().SetLocalEulerAngles(degrees);
                },
                SPIN_TO, SPIN_SECONDS)
            .SetEase(engine::Ease::OutCubic)
            .SetLink(c);
    });
    capture.AppendInterval(SHOWN_SECONDS);
    // Local zero is the anchor itself, since the chest was put under it earlier. The chest
    // therefore ends at the HUD slot even if the camera has moved meanwhile.
    capture.Append(
        LootTweens::MoveLocalTo(tweens, chest, glm::vec3(0.f), INTO_SLOT_SECONDS, engine::Ease::InCubic));
    capture.AppendCallback([chestRef, slotRef, icon] {
        // The icon is set before the slot is shown, and the world chest goes last, so the slot
        // takes over from it without a gap.
        if (UIChestSlot* s = slotRef.Get()) {
            if (engine::Image* image = s->ChestIcon.Get()) image->Sprite = icon;
            s->Show();
        }
        if (engine::GameObject* c = chestRef.Get()) c->GetWorld().Destroy(c);
    });
    capture.SetLink(this);
}

// Destroys the summary counterparts before the list that leads to them is emptied. With an empty
// list the next chest takes slot 0 again.
void GameController::ResetChests() {
    for (const auto& chest : _playerService->ChestsGained)
        if (UIChest* c = chest.Get()) GetWorld().Destroy(&c->GetGameObject());
    _playerService->ChestsGained = {};
    if (UIHolder* ui = UI.Get())
        for (const auto& slot : ui->ChestSlots)
            if (UIChestSlot* s = slot.Get()) s->Hide();
}

void GameController::ClaimChests() {
    // Only the outcome's summary claims; a press at any other moment does nothing.
    if (!AwaitingRestart) return;
    UIHolder* ui = UI.Get();
    velmora::GameOverSummaryScript* summary = ui ? ui->GameOverSummaryScript.Get() : nullptr;
    // Without chests, with GameOvered set or without a summary there is nothing to open, so the
    // claim goes straight on to Restart.
    if (_playerService->ChestsGained.empty() || GameOvered || !summary) {
        Restart();
        return;
    }
    summary->ShowChests();
}

// ---- a chest opened on the summary ----------------------------------------------------

void GameController::OnChestOpened(ChestOpenedEvent& e) {
    if (velmora::AudioController* audio = AudioController.Get())
        audio->Vibrate(velmora::AudioController::CHEST_OPEN_VIBRATION);
    PlayerService& profile = *_playerService;
    // Both lists are read once, before the kind is settled. The tests for emptiness and the picks
    // below use the same lists, so an index cannot fall outside them.
    std::vector<MagicMissileSkinsEnum> skins = profile.GetGatherableMagicMissileSkins();
    std::vector<SkillEnum> skills = profile.GetGatherableSkillUpgrades();

    int multiplier = 1;
    // The only substitution outside the first stage that pays double. Mana and skill cards that
    // turn into gold pay the single amount.
    if (e.DropType == ChestDropTypeEnum::SkinCard && skins.empty()) {
        e.DropType = ChestDropTypeEnum::Gold;
        multiplier = 2;
    }
    if (e.DropType == ChestDropTypeEnum::Mana && profile.Mana > MANA_CHEST_LIMIT)
        e.DropType = ChestDropTypeEnum::Gold;
    if (e.DropType == ChestDropTypeEnum::SkillCard && skills.empty()) e.DropType = ChestDropTypeEnum::Gold;
    // Comes after the other substitutions and overrides them: even a drop that has just become
    // gold turns into a skin card on stage 1, as long as a skin is left.
    if (profile.Stage == 1) {
        e.DropType = ChestDropTypeEnum::SkinCard;
        // Nothing to pick: the first stage's skin card then pays as a skin card with no skin left.
        if (skins.empty()) {
            e.DropType = ChestDropTypeEnum::Gold;
            multiplier = 2;
        }
    }
    velmora::EnemyManager* waves = EnemyManager.Get();
    // Worked out for every kind, but paid only for gold. A stage worth 250 pays 25, or 50 when
    // doubled; without a wave manager the amount is 0.
    const int gold = ChestGold(waves ? waves->GoldForStage : 0, multiplier);

    const ChestDropTypeEnum kind = e.DropType;
    // May be empty when the event brings no transform. CreateChestPiece then returns null, and the
    // reward is still paid without a piece to show.
    engine::Handle<engine::GameObject> opened(e.ChestTrans ? &e.ChestTrans->GetGameObject() : nullptr);
    int manaPoints = 0;
    // The upper bound is exclusive. With 3 mana the call is Range(1, 5), which gives 1 to 4 points
    // and so ends at 7 at most.
    if (kind == ChestDropTypeEnum::Mana)
        manaPoints = GetRandom().Range(1, MANA_CHEST_LIMIT - profile.Mana + 1);
    MagicMissileSkinsEnum skin{};
    // The list cannot be empty here, because a skin card without skins has already become gold
    // above.
    if (kind == ChestDropTypeEnum::SkinCard)
        skin = skins[static_cast<size_t>(GetRandom().Range(0, static_cast<int>(skins.size())))];
    SkillEnum skill{};
    // The same holds for the skills: an empty list has turned this kind into gold.
    if (kind == ChestDropTypeEnum::SkillCard)
        skill = skills[static_cast<size_t>(GetRandom().Range(0, static_cast<int>(skills.size())))];

    engine::Handle<GameController> self(this);
    engine::Sequence opening = GetTweens().CreateSequence();
    // Everything random was rolled before the sequence, and the results are captured by value. The
    // payment here and the summary two seconds later therefore speak of the same reward.
    opening.AppendCallback([self, kind, gold, manaPoints, skin, skill, opened] {
        GameController* flow = self.Get();
        if (!flow) return;
        PlayerService& p = *flow->_playerService;
        UIHolder* ui = flow->UI.Get();
        switch (kind) {
            case ChestDropTypeEnum::Gold:
                // The payment comes first and does not depend on the UI; a missing holder or
                // template costs only the visible piece.
                p.ReceiveGold(gold);
                p.SaveGold();
                if (ui)
                    if (auto* piece =
                            PieceOf<ChestCoin3D>(flow->CreateChestPiece(ui->ChestCoinTemplate, opened)))
                        piece->Launch();
                break;
            case ChestDropTypeEnum::SkinCard:
                p.AddSkinCardFragment(skin, 1);
                if (ui)
                    if (auto* card =
                            PieceOf<SkinCard3D>(flow->CreateChestPiece(ui->SkinCardTemplate, opened))) {
                        // The card is given its skin before Launch, so it already knows what it
                        // stands for when it starts.
                        card->Skin = flow->_skinStore->GetSkin(skin);
                        card->Launch();
                    }
                break;
            case ChestDropTypeEnum::Mana:
                p.GainManaPoints(manaPoints);
                p.SaveMana();
                if (ui)
                    if (auto* piece =
                            PieceOf<ChestMana3D>(flow->CreateChestPiece(ui->ChestManaBallTemplate, opened)))
                        piece->Launch();
                break;
            case ChestDropTypeEnum::SkillCard:
                p.AddSpellCardFragments(skill, 1);
                if (ui)
                    if (auto* card =
                            PieceOf<SkillCard3D>(flow->CreateChestPiece(ui->SkillCardTemplate, opened))) {
                        card->Skill = skill;
                        card->Launch();
                    }
                break;
        }
    });
    // Leaves two seconds for the piece to be seen before the summary text appears.
    opening.AppendInterval(OPENING_RESULT_DELAY);
    // What a card from the chest is, in words, for the chest summary.
    std::string gift;
    // Stays empty for gold and mana, which have summary calls of their own; only the two card
    // kinds reach the call that uses this text.
    if (kind == ChestDropTypeEnum::SkinCard) gift = _skinStore->GetSkin(skin).DisplayName + " skin card";
    if (kind == ChestDropTypeEnum::SkillCard) gift = std::string(Spell(skill).Title) + " card fragment";
    // Looks everything up again, because the controller, the UI or the summary may have gone
    // during the interval. The reward has been paid by then either way.
    opening.AppendCallback([self, kind, gold, manaPoints, gift] {
        GameController* flow = self.Get();
        UIHolder* ui = flow ? flow->UI.Get() : nullptr;
        velmora::GameOverSummaryScript* summary = ui ? ui->GameOverSummaryScript.Get() : nullptr;
        if (!summary) return;
        if (kind == ChestDropTypeEnum::Gold)
            summary->ShowGoldSummary(gold);
        else if (kind == ChestDropTypeEnum::Mana)
            summary->ShowManaSummary(manaPoints);
        else
            summary->ShowContinueButton(gift);
    });
    opening.SetUpdate(true);
    opening.SetLink(this);
    // The sequence is kept in this list while it runs, and its completion callback takes it out
    // again, so finished openings do not pile up.
    DropSequences.push_back(opening);
    opening.OnComplete([self, opening] {
        if (self) LootTweens::Forget(self->DropSequences, opening);
    });
}

// An empty template or a chest that no longer exists gives null, before anything has been
// instantiated.
engine::GameObject* GameController::CreateChestPiece(const engine::Template& source,
                                                     const engine::Handle<engine::GameObject>& chest) {
    engine::GameObject* opened = chest.Get();
    if (!source || !opened) return nullptr;
    engine::GameObject* piece = _container->Instantiate(source, nullptr);
    if (!piece) return nullptr;
    engine::Transform& t = piece->GetTransform();
    t.SetParent(&opened->GetTransform(), true);
    // Set after the parent, in world coordinates, so the chest's own offset and scale do not shift
    // it. The lift follows the chest's up: an upright chest at (2, 1, 0) puts the piece at (2,
    // 1.1, 0), and a tilted one moves it along the tilt.
    t.SetPosition(opened->GetTransform().Position() + opened->GetTransform().Up() * PIECE_LIFT);
    return piece;
}

}  // namespace velmora
