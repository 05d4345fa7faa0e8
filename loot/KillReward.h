#pragma once
// What a kill pays: its coins, thrown out of the body to fly to the gold
// counter; its gold, credited to the profile 4 game seconds later (the coins
// themselves credit nothing); and, one kill in twenty, a mana ball that flies
// to the mana orb and credits its point on arrival. The game controller owns
// one, hands it every kill and lends it its tweens, its random numbers and
// its lifetime: every sequence here is linked to the controller.
//
//   OnCreatureKilled       the coin count (a handful of 6 to 10 above 6), the
//                          throws, the delayed credit, the mana ball roll
//   DropSequences          throws still to come (the controller adds its chest
//                          openings), finished with their callbacks by a clean-up
//   GoldCreditSequences    credits still to come, paid at once by a stage's end
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"

namespace engine {
class Component;
class Container;
}  // namespace engine

namespace velmora {

struct CreatureKilledEvent;
class ObjectPool;
class PlayerService;

class KillReward {
public:
    // A kill worth more coins than this throws a handful instead.
    static constexpr int MOST_COINS_SHOWN = 6;
    static constexpr int HANDFUL_MIN = 6;
    static constexpr int HANDFUL_MAX = 10;
    // Game seconds between a kill and its gold.
    static constexpr float CREDIT_DELAY = 4.f;
    // Percent of kills that drop a mana ball.
    static constexpr float MANA_DROP_CHANCE = 5.f;

    explicit KillReward(engine::Component& host) : host(host) {}
    KillReward(const KillReward&) = delete;
    KillReward& operator=(const KillReward&) = delete;
    // The object pool the coins and balls come from, the profile the gold goes to.
    void Inject(engine::Container& container);

    // The pieces' templates, from the scene.
    engine::Template CoinTemplate, ManaBallTemplate;
    // Where coins and mana balls fly: the anchors under the HUD's gold and mana counters.
    engine::Handle<engine::GameObject> CameraCoinHolder, CameraManaHolder;
    std::vector<engine::Sequence> DropSequences;
    std::vector<engine::Sequence> GoldCreditSequences;

    void OnCreatureKilled(const CreatureKilledEvent& e);
    // Throws now the coins not yet thrown, and runs whatever else waits in DropSequences.
    void FinishDrops();
    // Credits now the gold of every kill still waiting for it.
    void PayPendingGold();

private:
    void ThrowCoin(glm::vec3 position);
    void ThrowManaBall(glm::vec3 position);

    engine::Component& host;
    ObjectPool* _pool = nullptr;
    PlayerService* _playerService = nullptr;
};

}  // namespace velmora
