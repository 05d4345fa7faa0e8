#pragma once
// Turns a stage number into a stage: how many enemies of which kind march in
// each wave, spawning them along the scene's spawn paths at a measured pace,
// the count of living enemies, the stage's gold shared out among the kills,
// which kills drop a chest, and the wave and stage announcements on the bus.
// The counts and gold come from StageBalance; randomness only picks the boss,
// the kind of shooter and whether a conqueror comes, and shuffles the order.
//
// The scene sets (content builds it):
//   gameController   the game flow, whose hub crystal this is; the crystal's child at
//                    index 6 carries the Barrier
//   spawnsParent     children are spawn paths, each a node whose children are
//                    its waypoints in order. Child 1 is the boss's path; child 3
//                    is the conquerors' group, whose children are their paths.
//                    Ordinary enemies take any child but the last. Renderers
//                    under it are switched off at start (path markers).
//   the four roots   parents of the spawned runners, shooters, bosses, conquerors
//   the races        runners: 0 spearman, 1 swordsman, 2 grunt; shooters:
//                    0 archer, 1 mage; bosses: two races, race 1 with two
//                    variants; conquerors: race 0 (its template carries
//                    EnemyConqueror)
//   DropChests, healthBarsCanvas, healthBarTemplate, hitMaterial
// The scene holds one EnemyTower (found by type at every wave start).
//
// A scene that lacks a part gets a log line naming it and goes on without it: no
// crystal means the stage does not begin; a missing path, race or root skips
// that spawn; no tower or no chest templates skip the restore or the chest.
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "enemies/Race.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"

namespace engine {
class Container;
class Material;
class Transform;
}  // namespace engine

namespace velmora {

class Barrier;
class Enemy;
class EnemyTower;
class GameEventBus;
class PlayerService;
struct PlayerDefeatedEvent;

class EnemyManager : public engine::Component {
public:
    static constexpr float WAVE_POLL_SECONDS = 0.25f;
    static constexpr float STAGE_END_POLL_SECONDS = 0.5f;
    static constexpr float STAGE_END_DELAY = 2.f;
    static constexpr float SPAWN_LIMIT_POLL_SECONDS = 0.1f;
    static constexpr float TOWER_RESTORE_SECONDS = 1.f;
    static constexpr int BARRIER_CHILD_INDEX = 6;
    static constexpr int BOSS_PATH_INDEX = 1;
    static constexpr int CONQUEROR_PATHS_INDEX = 3;

    // Scene settings.
    engine::Handle<engine::Component> gameController;  // the game flow (IGameFlow)
    engine::Handle<engine::GameObject> spawnsParent;
    engine::Handle<engine::GameObject> runnersRoot;
    std::vector<Race> runnerRacesToSpawn;
    engine::Handle<engine::GameObject> shootersRoot;
    std::vector<Race> shooterRacesToSpawn;
    engine::Handle<engine::GameObject> bossesRoot;
    std::vector<Race> bossRacesToSpawn;
    engine::Handle<engine::GameObject> conquerorsRoot;
    std::vector<Race> conquerorRacesToSpawn;
    float NextWaveDelay = 5.f;
    int CreatureOnScreenSpawnLimit = 25;
    float RunnerSpawnInterval = 0.5f;
    float ShooterSpawnInterval = 0.7f;
    float BossSpawnInterval = 2.f;
    float ConquerorSpawnInterval = 3.f;
    int baseGoldPerStage = 70;
    std::vector<engine::Template> DropChests;
    engine::Handle<engine::GameObject> healthBarsCanvas;
    engine::Template healthBarTemplate;
    std::shared_ptr<engine::Material> hitMaterial;

    // Run-time state.
    int StageIndex = 1;
    int WaveIndex = 1;
    int WaveSpawnsInProgress = 0;
    int CreatureCount = 0;
    int TotalSpawned = 0;
    int TotalKilled = 0;
    std::vector<int> ChestDropsPending;
    int GoldForStage = 0;

    void Inject(engine::Container& container) override;
    void Start() override;
    void OnDestroy() override;

    // Fixes the coming stage's random choices and lists its distinct enemy
    // templates (runners, the shooter kind, the boss; no conqueror).
    std::vector<engine::Template> GetTypesForStage();
    // Prepares the stage (gold, chest thresholds, counters) and starts the stage routine.
    void Begin();
    engine::Routine StartStage();
    engine::Routine Spawn(std::vector<engine::Template> enemyList,
                          engine::Handle<engine::GameObject> creatureRoot, float spawnInterval, bool isBoss,
                          bool isConqueror);
    void SpawnRunners();
    void SpawnShooters();
    void SpawnBosses();
    void SpawnConquerors();
    // Appends `spawnCount` copies of the race's template (the drawn variant for boss race 1).
    void AddEnemiesToSpawnForWave(int raceIndex, const std::vector<Race>& racesToSpawn, int spawnCount,
                                  std::vector<engine::Template>& listToAddTo);
    void ShuffleEnemyList(std::vector<engine::Template>& listToShuffle);

    // Counts of the current StageIndex (StageBalance).
    int GetSpearmanCountForStage() const;
    int GetSwordsmanCountForStage() const;
    int GetGruntCountForStage() const;
    int GetArcherCountForStage() const;
    int GetMageCountForStage() const;
    int GetWavesPerStage() const;
    int GetTotalForStage() const;
    int GetCountPerWave(int total) const;
    static int DivideRoundUp(int dividend, int divisor);

    // The death report of one enemy: counts, chest, CreatureKilledEvent with its gold.
    void DropEnemyLoot(glm::vec3 dropPos, bool isBoss);
    int GetGoldToDrop(bool isBoss);

    // Removes every active enemy under the four roots (no death reports).
    void ClearRemainingEnemies();
    void ShowEnemyHealthbars(bool show);
    void OnPlayerDefeat(PlayerDefeatedEvent& event);

    // The stage's random choices and gold state, for the flow and tests.
    int SelectedBoss() const { return selectedBoss; }
    int SelectedBossVariant() const { return selectedBossVariant; }
    int SelectedShooter() const { return selectedShooter; }
    int ConquerorCountInStage() const { return conquerorCountInStage; }
    int GoldPool() const { return goldPool; }
    int MaxOneGoldDrop() const { return maxOneGoldDrop; }
    bool StageRunning() const { return stageRoutine.IsRunning(); }

private:
    // The race's template `variant`, or an empty template (logged) when the scene lacks it.
    engine::Template RaceTemplate(const std::vector<Race>& races, int raceIndex, int variant,
                                  const char* group) const;
    // One enemy of a wave on its path (kept out of the Spawn routine, whose
    // frame stays small).
    void SpawnOne(const engine::Template& source, const engine::Handle<engine::GameObject>& creatureRoot,
                  bool isBoss, bool isConqueror);
    // The path a new enemy walks, or nullptr (logged) when the scene has none for it.
    engine::Transform* ChoosePath(bool isBoss, bool isConqueror);
    // Builds, places and injects a copy of `source` under `parent` (the scene root when null).
    engine::GameObject* Create(const engine::Template& source, engine::Transform* parent, glm::vec3 position,
                               glm::quat rotation);
    void SetUpEnemy(Enemy& enemy, engine::Transform& spawnPath, bool isBoss);
    void RestoreTower();
    void DropChest(glm::vec3 position);

    engine::Container* _container = nullptr;
    GameEventBus* _eventBus = nullptr;
    PlayerService* _playerService = nullptr;

    int goldPool = 0;
    int maxOneGoldDrop = 0;
    engine::Handle<engine::GameObject> crystal;
    engine::Handle<Barrier> barrier;
    engine::RoutineHandle stageRoutine;
    int selectedBoss = 0;
    int selectedBossVariant = 0;
    int selectedShooter = 0;
    int conquerorCountInStage = 0;
    int spawnConquerorAfterSpawned = 0;
    bool conqSpawned = false;
    bool canGoToNextStage = false;
    bool subscribed = false;
};

}  // namespace velmora
