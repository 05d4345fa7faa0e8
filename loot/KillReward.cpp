/*
 * Turns a kill into thrown coins, a delayed credit of gold and sometimes a mana ball.
 * OnCreatureKilled copies what it needs out of the event, since its callbacks run later, and
 * queues two independent sequences, so the coins can be hurried without paying the gold and the
 * other way round. Each sequence stays in its list until its completion callback removes it;
 * FinishDrops and PayPendingGold complete what is still listed. Inject has to run before the first
 * kill, because the pool and profile pointers are used unchecked.
 */
#include "loot/KillReward.h"

#include "core/ObjectPool.h"
#include "core/PoolTypeEnum.h"
#include "core/events/CreatureKilledEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Container.h"
#include "engine/scene/Transform.h"
#include "engine/util/Random.h"
#include "loot/CoinScript.h"
#include "loot/LootTweens.h"
#include "loot/ManaBallScript.h"
#include "profile/PlayerService.h"

namespace velmora {

void KillReward::Inject(engine::Container& container) {
    _pool = &container.Resolve<ObjectPool>();
    _playerService = &container.Resolve<PlayerService>();
}

void KillReward::OnCreatureKilled(const CreatureKilledEvent& e) {
    const int reward = e.GoldReward;
    const glm::vec3 position = e.Position;
    // The handful is drawn only for a rich kill: the draws that follow depend on it.
    const int coins =
        reward > MOST_COINS_SHOWN ? host.GetRandom().Range(HANDFUL_MIN, HANDFUL_MAX + 1) : reward;

    // The sequences are the host's: they stop with it, and so do their callbacks here.
    engine::Handle<engine::Component> alive(&host);
    // A reward of 0 or less throws and credits nothing, but the mana roll at the end still takes
    // place.
    if (coins > 0) {
        // Callbacks only: every coin comes out on the sequence's first update.
        engine::Sequence throwCoins = host.GetTweens().CreateSequence();
        for (int i = 0; i < coins; ++i)
            throwCoins.AppendCallback([this, alive, position] {
                // The host owns this object, so the handle is tested before any member is touched.
                if (alive) ThrowCoin(position);
            });
        throwCoins.SetLink(&host);
        DropSequences.push_back(throwCoins);
        throwCoins.OnComplete([this, alive, throwCoins] {
            if (alive) LootTweens::Forget(DropSequences, throwCoins);
        });
    }

    if (reward > 0) {
        engine::Sequence credit = host.GetTweens().CreateSequence();
        credit.AppendInterval(CREDIT_DELAY);
        credit.AppendCallback([this, alive, reward] {
            if (alive) _playerService->ReceiveGold(reward);
        });
        credit.SetLink(&host);
        GoldCreditSequences.push_back(credit);
        credit.OnComplete([this, alive, credit] {
            if (alive) LootTweens::Forget(GoldCreditSequences, credit);
        });
    }

    // The draw gives 0 to 99, so 0 to 4 pass: 5 in 100.
    if (static_cast<float>(host.GetRandom().Range(0, 100)) < MANA_DROP_CHANCE) ThrowManaBall(position);
}

void KillReward::FinishDrops() {
    LootTweens::FinishAll(DropSequences);
}

void KillReward::PayPendingGold() {
    LootTweens::FinishAll(GoldCreditSequences);
}

void KillReward::ThrowCoin(glm::vec3 position) {
    // A failed fetch or cast costs only the visible coin; the gold comes from the credit sequence.
    auto* coin = dynamic_cast<CoinScript*>(_pool->Fetch(PoolTypeEnum::Coin, CoinTemplate));
    if (!coin) return;
    coin->GetTransform().SetPosition(position);
    coin->CameraCoinHolder = CameraCoinHolder;
    coin->Launch();
}

void KillReward::ThrowManaBall(glm::vec3 position) {
    auto* ball = dynamic_cast<ManaBallScript*>(_pool->Fetch(PoolTypeEnum::ManaBall, ManaBallTemplate));
    if (!ball) return;
    ball->GetTransform().SetPosition(position);
    ball->CameraHolder = CameraManaHolder;
    ball->Launch();
}

}  // namespace velmora
